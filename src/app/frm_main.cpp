/*
 * Builds the main window with its status panels and menu in the constructor; Arrancar then applies
 * the language texts, so the core's tables must be loaded before it. The exit action calls close,
 * so it too passes through closeEvent, which saves the settings.
 */
#include "app/frm_main.h"

#include "app/frm_avisos.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace qx4 {

frmMain::frmMain(Nucleo &nucleo, QWidget *parent) : QMainWindow(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("VELTRAMOX QX-4 VERSION 3.0"));
    for (int p = 1; p <= 4; ++p) {
        paneles_[size_t(p)] = new QLabel(this);
        paneles_[size_t(p)]->setObjectName(QStringLiteral("estado%1").arg(p));
        // Panel 2 alone has a stretch factor, so it takes the spare width of the bar.
        statusBar()->addWidget(paneles_[size_t(p)], p == 2 ? 1 : 0);
    }
    CrearMenus();
    resize(1200, 800);
}

frmMain::~frmMain() = default;

void frmMain::CrearMenus()
{
    QMenu *mnArchivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    mnArchivo->setObjectName(QStringLiteral("mnArchivo"));
    mnArchivo->setProperty("Tag", 22);
    QAction *mnSalir = mnArchivo->addAction(QStringLiteral("&Salir"));
    mnSalir->setObjectName(QStringLiteral("mnSalir"));
    mnSalir->setProperty("Tag", 30);
    mnSalir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(mnSalir, &QAction::triggered, this, &QWidget::close);
}

bool frmMain::Arrancar(const QString &)
{
    AplicarTextos(n.idioma, this);
    return true;
}

void frmMain::closeEvent(QCloseEvent *e)
{
    // Saved before the close is accepted; closing is not refused here.
    n.GuardarINI();
    e->accept();
}

} // namespace qx4
