// The serial port as the link sees it: open a device, write, read what has arrived, and hear
// about bytes in and about the device going away. PuertoQt is the real one; tests use a fake.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QSerialPort;

namespace qx4 {

class PuertoSerie : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PuertoSerie() override = default;

    // 115200 baud, 8 data bits, no parity, one stop bit. False when the device cannot be opened.
    virtual bool Abrir(const QString &dispositivo) = 0;
    virtual void Cerrar() = 0;
    virtual bool Abierto() const = 0;
    virtual bool Escribir(const char *datos, qint64 n) = 0;
    // Copies up to max bytes that have arrived into datos; returns how many (0 when none).
    virtual qint64 Leer(char *datos, qint64 max) = 0;
    // Why the last open or the loss failed, for messages.
    virtual QString Error() const { return {}; }

Q_SIGNALS:
    void BytesRecibidos();
    // The device went away (unplugged, the other end hung up): the port is no longer usable.
    void Perdido();
};

// The real port, on QSerialPort.
class PuertoQt : public PuertoSerie {
    Q_OBJECT
public:
    explicit PuertoQt(QObject *parent = nullptr);
    ~PuertoQt() override;
    bool Abrir(const QString &dispositivo) override;
    void Cerrar() override;
    bool Abierto() const override;
    bool Escribir(const char *datos, qint64 n) override;
    qint64 Leer(char *datos, qint64 max) override;
    QString Error() const override;

private:
    void AlError(int codigo);
    std::unique_ptr<QSerialPort> p_;
    QString error_;
};

// The serial devices the system lists, in a stable order: USB adapters (ttyUSB, ttyACM and
// the like) first, then the rest, each group by name with numbers in numeric order.
QStringList DispositivosSerie();

} // namespace qx4
