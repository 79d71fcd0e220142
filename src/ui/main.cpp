// Veltramox QX-4: the dyno program.
#include "app/core.h"
#include "base/settings_store.h"
#include "link/serial_link.h"
#include "ui/frm_avisos.h"
#include "ui/frm_main.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QX4"));
    const QString carpeta = QApplication::applicationDirPath();
    // The program's own folder is the current directory until a test folder is chosen.
    QDir::setCurrent(carpeta);

    // --port DEVICE: one serial device for this run, whatever port the settings name.
    QStringList args = QApplication::arguments();
    bool sin_valor = false;
    const QString dispositivo = qx4::ExtraerOpcionPuerto(args, &sin_valor);
    if (sin_valor) {
        std::fprintf(stderr, "veltramox: --port needs a device, e.g. --port /dev/ttyUSB0\n");
        return 2;
    }

    qx4::AlmacenAjustes ajustes;
    qx4::Nucleo n(carpeta, ajustes);
    qx4::AvisosVentana avisos(nullptr);
    n.avisos = &avisos;

    if (!n.Arrancar({QApplication::applicationFilePath(), true}))
        return 1;

    n.enlace->EstablecerDispositivo(dispositivo);

    qx4::frmMain w(n);
    avisos.padre_ = &w;
    // Shown first, so that a message of the start-up (a port that does not open) stands over it.
    w.show();
    if (!w.Arrancar(args.size() > 1 ? args.mid(1).join(u' ') : QString()))
        return 1;
    const int rc = app.exec();
    n.avisos = &n.avisos_por_defecto;
    return rc;
}
