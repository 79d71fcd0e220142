#include "ui/simulador.h"

#include "app/core.h"
#include "link/run_control.h"
#include "link/serial_link.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace qx4 {

Simulador::Simulador(QObject *parent) : QObject(parent) {}

Simulador::~Simulador() { Terminar(); }

bool Simulador::Activo() const { return proceso_ && proceso_->state() == QProcess::Running; }

qint64 Simulador::Pid() const { return Activo() ? proceso_->processId() : 0; }

bool Simulador::Iniciar(const QString &carpeta_programa, QString *error)
{
    auto fallo = [&](const QString &texto) {
        Terminar();
        if (error)
            *error = texto;
        return false;
    };
    Terminar();
#if defined(Q_OS_WIN)
    Q_UNUSED(carpeta_programa);
    return fallo(QStringLiteral("The simulated unit needs a pseudo-terminal, which this system does not have."));
#else
    const QString programa = QDir(carpeta_programa).filePath(QStringLiteral("qx4-sim"));
    if (!QFileInfo(programa).isExecutable())
        return fallo(QStringLiteral("The simulated unit %1 was not found.").arg(QDir::toNativeSeparators(programa)));

    proceso_ = new QProcess(this);
    // Its messages go where the program's go; its standard output carries the device path.
    proceso_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The simulator ends when this process does, however it ends.
    QStringList args = argumentos;
    args << QStringLiteral("--exit-with-parent");
    proceso_->start(programa, args);
    if (!proceso_->waitForStarted(kEsperaMs))
        return fallo(QStringLiteral("The simulated unit did not start: %1").arg(proceso_->errorString()));

    // The first line is the device; a bounded wait, the simulator may fail at once.
    QDeadlineTimer plazo(kEsperaMs);
    while (!proceso_->canReadLine() && proceso_->state() == QProcess::Running && !plazo.hasExpired())
        proceso_->waitForReadyRead(int(std::max<qint64>(1, plazo.remainingTime())));
    if (!proceso_->canReadLine())
        return fallo(proceso_->state() == QProcess::Running
                         ? QStringLiteral("The simulated unit did not show its device in time.")
                         : QStringLiteral("The simulated unit ended at start (exit code %1).").arg(proceso_->exitCode()));
    const QString dispositivo = QString::fromLocal8Bit(proceso_->readLine()).trimmed();
    if (dispositivo.isEmpty() || !QFileInfo::exists(dispositivo))
        return fallo(QStringLiteral("The simulated unit named a device that is not there: %1").arg(dispositivo));
    // Later output (answers to control lines, the final report) is not needed.
    connect(proceso_, &QProcess::readyReadStandardOutput, proceso_, [p = proceso_] { p->readAllStandardOutput(); });
    dispositivo_ = dispositivo;
    return true;
#endif
}

bool Simulador::Control(const QByteArray &linea)
{
    if (!Activo())
        return false;
    return proceso_->write(linea + '\n') == linea.size() + 1;
}

void Simulador::Acoplar(Nucleo &n)
{
    // The unit's own button, at the end of its pull, only ends that run. Presses that whoever
    // started the unit scheduled (--press-at, --press-on-stream) are an operator's presses.
    const bool presiones = argumentos.contains(QStringLiteral("--press-at")) ||
                           argumentos.contains(QStringLiteral("--press-on-stream"));
    n.enlace->boton_solo_para = !presiones;
    connect(n.control.get(), &ControlEnsayo::EnsayoIniciado, this, [this] { Control("pull"); });
}

void Simulador::Terminar()
{
    dispositivo_.clear();
    if (!proceso_)
        return;
    if (proceso_->state() != QProcess::NotRunning) {
        proceso_->write("quit\n");
        proceso_->closeWriteChannel();
        if (!proceso_->waitForFinished(2000)) {
            proceso_->kill();
            proceso_->waitForFinished(2000);
        }
    }
    delete proceso_;
    proceso_ = nullptr;
}

} // namespace qx4
