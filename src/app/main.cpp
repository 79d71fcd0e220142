// Veltramox QX-4: the dyno program.
#include "app/core.h"
#include "app/frm_avisos.h"
#include "app/frm_main.h"
#include "app/settings_store.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QX4"));
    const QString carpeta = QApplication::applicationDirPath();
    // The program's own folder is the current directory until a test folder is chosen.
    QDir::setCurrent(carpeta);

    qx4::AlmacenAjustes ajustes;
    qx4::Nucleo n(carpeta, ajustes);
    qx4::AvisosVentana avisos(nullptr);
    n.avisos = &avisos;

    if (!n.CargarTablas(QApplication::applicationFilePath()))
        return 1;

    qx4::frmMain w(n);
    avisos.padre_ = &w;
    const QStringList args = QApplication::arguments();
    if (!w.Arrancar(args.size() > 1 ? args.mid(1).join(u' ') : QString()))
        return 1;
    w.show();
    const int rc = app.exec();
    n.avisos = &n.avisos_por_defecto;
    return rc;
}
