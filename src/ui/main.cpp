// Veltramox QX-4: the dyno program.
//   veltramox [--port DEVICE] [FILE.qx4 ...]   the real bench (the port of the settings, or DEVICE)
//   veltramox --simulate [FILE.qx4 ...]        a simulated unit (qx4-sim beside the program)
//   veltramox --version
#include "app/core.h"
#include "base/data_folders.h"
#include "base/settings_store.h"
#include "base/version.h"
#include "link/serial_link.h"
#include "ui/frm_avisos.h"
#include "ui/frm_main.h"
#include "ui/simulador.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>

#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// SIGTERM or SIGHUP (the session ends, the system shuts down) close the window as a close
// request does, from the event loop: a run in progress is stopped and saved, a run kept only
// in memory goes into the fallback folder.
int senal_fd[2] = {-1, -1};
void AlTerminar(int)
{
    const char c = 1;
    [[maybe_unused]] const auto r = ::write(senal_fd[0], &c, 1);
}
} // namespace
#endif

int main(int argc, char **argv)
{
    // Answered before any window system is asked for, so that it works without a display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("veltramox %s\n", qPrintable(qx4::VersionCompleta()));
            return 0;
        }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QX4"));
    const QString carpeta = QApplication::applicationDirPath();
    // Relative file names on the command line name files of the folder the program started in.
    const QDir inicio = QDir::current();
    // The program's own folder is the current directory until a test folder is chosen.
    QDir::setCurrent(carpeta);

    // --port DEVICE: one serial device for this run, whatever port the settings name.
    QStringList args = QApplication::arguments();
    args.removeFirst();
    bool sin_valor = false;
    QString dispositivo = qx4::ExtraerOpcionPuerto(args, &sin_valor);
    if (sin_valor) {
        std::fprintf(stderr, "veltramox: --port needs a device, e.g. --port /dev/ttyUSB0\n");
        return 2;
    }
    const bool simular = args.removeAll(QStringLiteral("--simulate")) > 0;
    if (simular && !dispositivo.isEmpty()) {
        std::fprintf(stderr, "veltramox: --simulate and --port exclude each other\n");
        return 2;
    }
    // Every other argument is a test file (a file manager passes several at once).
    QStringList ficheros;
    for (const QString &a : std::as_const(args)) {
        if (a.startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "veltramox: unknown option %s\n", qPrintable(a));
            return 2;
        }
        ficheros << inicio.absoluteFilePath(QDir::fromNativeSeparators(a));
    }

    qx4::AlmacenAjustes ajustes;
    qx4::Nucleo n(carpeta, ajustes);
    n.carpetas_datos = qx4::CarpetasDatos(carpeta);
    qx4::AvisosVentana avisos(nullptr);
    n.avisos = &avisos;

    qx4::Simulador simulador;
    if (simular) {
        // QX4_SIM_ARGS: further qx4-sim options for this run (another vehicle, a button press).
        simulador.argumentos << QProcess::splitCommand(qEnvironmentVariable("QX4_SIM_ARGS"));
        QString error;
        if (!simulador.Iniciar(carpeta, &error)) {
            QMessageBox::critical(nullptr, QStringLiteral("Veltramox"),
                                  QStringLiteral("The simulated dyno unit could not be started: ") + error);
            return 1;
        }
        dispositivo = simulador.Dispositivo();
        simulador.Acoplar(n);
    }
    n.enlace->EstablecerDispositivo(dispositivo);

    qx4::frmMain w(n);
    w.unidad_simulada = simular;
    avisos.padre_ = &w;
#ifdef Q_OS_UNIX
    std::unique_ptr<QSocketNotifier> senales;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, senal_fd) == 0) {
        senales = std::make_unique<QSocketNotifier>(senal_fd[1], QSocketNotifier::Read);
        QObject::connect(senales.get(), &QSocketNotifier::activated, &w, [&] {
            char c;
            [[maybe_unused]] const auto r = ::read(senal_fd[1], &c, 1);
            // Nobody is there to answer a box now: messages go to the error output.
            avisos.sin_pantalla = true;
            w.close();
            QApplication::quit();
        });
        struct sigaction sa = {};
        sa.sa_handler = AlTerminar;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGHUP, &sa, nullptr);
    }
#endif
    // Shown first, so that a message of the start-up (a port that does not open) stands over it.
    w.show();
    if (!w.Arrancar(ficheros))
        return 1;
    const int rc = app.exec();
    n.avisos = &n.avisos_por_defecto;
    return rc;
}
