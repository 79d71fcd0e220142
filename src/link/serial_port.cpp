#include "link/serial_port.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>

namespace qx4 {

PuertoQt::PuertoQt(QObject *parent) : PuertoSerie(parent), p_(std::make_unique<QSerialPort>())
{
    // Queued: QSerialPort does not report new bytes again while a readyRead handler runs, so a
    // window that the receive path opens modally (the live screen on the unit's button, a
    // question) would starve the link until it closed. A queued call returns at once and the
    // nested event loop keeps hearing the port.
    connect(p_.get(), &QSerialPort::readyRead, this, &PuertoSerie::BytesRecibidos, Qt::QueuedConnection);
    connect(p_.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { AlError(int(e)); });
}

PuertoQt::~PuertoQt() = default;

bool PuertoQt::Abrir(const QString &dispositivo)
{
    if (p_->isOpen())
        p_->close();
    error_.clear();
    p_->setPortName(dispositivo);
    if (!p_->open(QIODevice::ReadWrite)) {
        error_ = p_->errorString();
        return false;
    }
    // Settings after opening: some drivers only take them on an open port.
    const bool ok = p_->setBaudRate(115200) && p_->setDataBits(QSerialPort::Data8) &&
                    p_->setParity(QSerialPort::NoParity) && p_->setStopBits(QSerialPort::OneStop) &&
                    p_->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        error_ = p_->errorString();
        p_->close();
        return false;
    }
    return true;
}

void PuertoQt::Cerrar()
{
    if (!p_->isOpen())
        return;
    // What was written last (the "S" of a close, a programming command) is still in the port's
    // buffer until the event loop runs: closing now would drop it. Bounded, for a dead line.
    for (int i = 0; i < 5 && p_->bytesToWrite() > 0; ++i)
        if (!p_->waitForBytesWritten(100))
            break;
    p_->close();
}

bool PuertoQt::Abierto() const { return p_->isOpen(); }

bool PuertoQt::Escribir(const char *datos, qint64 n)
{
    return p_->isOpen() && p_->write(datos, n) == n;
}

qint64 PuertoQt::Leer(char *datos, qint64 max)
{
    if (!p_->isOpen())
        return 0;
    const qint64 r = p_->read(datos, max);
    return r > 0 ? r : 0;
}

QString PuertoQt::Error() const { return error_; }

void PuertoQt::AlError(int codigo)
{
    // A resource error is the device going away; read and write errors on a pseudo-terminal
    // whose other end closed mean the same. Anything else the port survives.
    const auto e = QSerialPort::SerialPortError(codigo);
    if (e != QSerialPort::ResourceError && e != QSerialPort::ReadError && e != QSerialPort::WriteError)
        return;
    if (!p_->isOpen())
        return;
    error_ = p_->errorString();
    p_->clearError();
    p_->close();
    Q_EMIT Perdido();
}

namespace {

// Names compared with runs of digits by their value, so that ttyUSB2 comes before ttyUSB10.
int CompararNatural(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype fi = i, fj = j;
            while (fi < a.size() && a[fi].isDigit()) ++fi;
            while (fj < b.size() && b[fj].isDigit()) ++fj;
            const qulonglong va = a.mid(i, fi - i).toULongLong(), vb = b.mid(j, fj - j).toULongLong();
            if (va != vb)
                return va < vb ? -1 : 1;
            i = fi;
            j = fj;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j] ? -1 : 1;
            ++i;
            ++j;
        }
    }
    return int(a.size() - i) - int(b.size() - j);
}

} // namespace

QStringList DispositivosSerie()
{
    QStringList usb, otros;
    const auto puertos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &i : puertos) {
        const QString d = i.systemLocation();
        if (d.isEmpty())
            continue;
        const QString nombre = i.portName();
        const bool es_usb = i.hasVendorIdentifier() || nombre.startsWith(QLatin1String("ttyUSB")) ||
                            nombre.startsWith(QLatin1String("ttyACM")) ||
                            nombre.startsWith(QLatin1String("cu.usb"));
        (es_usb ? usb : otros) << d;
    }
    auto menor = [](const QString &a, const QString &b) { return CompararNatural(a, b) < 0; };
    std::sort(usb.begin(), usb.end(), menor);
    std::sort(otros.begin(), otros.end(), menor);
    return usb + otros;
}

} // namespace qx4
