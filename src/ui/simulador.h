// The simulated unit for a bench without hardware: qx4-sim from the program folder on a
// pseudo-terminal, ended with the program (also when the program itself is killed).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace qx4 {

class Nucleo;

class Simulador : public QObject {
    Q_OBJECT
public:
    // How long the unit may take to show its device.
    static constexpr int kEsperaMs = 10000;

    explicit Simulador(QObject *parent = nullptr);
    ~Simulador() override; // ends the simulator

    // Starts qx4-sim from carpeta_programa; true with Dispositivo() the device to connect to,
    // false with the reason in error.
    bool Iniciar(const QString &carpeta_programa, QString *error);
    QString Dispositivo() const { return dispositivo_; }
    bool Activo() const;
    // The simulator's process id while it runs, 0 otherwise.
    qint64 Pid() const;
    // A control line for the simulator ("press", "pull"); false when it does not run.
    bool Control(const QByteArray &linea);
    // Ends the simulator now (asked to quit, then killed if it does not).
    void Terminar();

    // The unit that a new user meets: a type 4 unit that idles until it is told to pull, so a
    // run on it starts from idle however long the live screen stood open before.
    QStringList argumentos{QStringLiteral("--type"), QStringLiteral("4")};

    // Drives the unit from the program's runs: a pull when a recording starts; its button at the
    // end of the pull stops that run and, between runs, opens nothing.
    void Acoplar(Nucleo &n);

private:
    QProcess *proceso_ = nullptr;
    QString dispositivo_;
};

} // namespace qx4
