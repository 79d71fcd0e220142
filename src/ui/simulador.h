// The simulated unit for a bench without hardware: qx4-sim from the program folder on a
// pseudo-terminal, ended with the program (also when the program itself is killed).
#pragma once

#include <QObject>
#include <QString>

namespace qx4 {

class Simulador : public QObject {
    Q_OBJECT
public:
    explicit Simulador(QObject *parent = nullptr);
    ~Simulador() override; // ends the simulator

    // Starts qx4-sim from carpeta_programa; true with Dispositivo() the device to connect to,
    // false with the reason in error.
    bool Iniciar(const QString &carpeta_programa, QString *error);
    QString Dispositivo() const { return dispositivo_; }

private:
    QString dispositivo_;
};

} // namespace qx4
