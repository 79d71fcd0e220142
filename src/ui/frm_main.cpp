#include "ui/frm_main.h"

#include "link/serial_link.h"
#include "ui/frm_avisos.h"
#include "ui/ventanas.h"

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
        statusBar()->addWidget(paneles_[size_t(p)], p == 2 ? 1 : 0);
    }
    CrearMenus();
    resize(1200, 800);
    n.al_estado = [this](int panel, const QString &texto) { MostrarEstado(panel, texto); };
    InstalarVentanasEnsayo(*this);
    InstalarVentanasInforme(*this);
    InstalarVentanasConfiguracion(*this);
}

QAction *frmMain::Accion(const QString &nombre) const { return findChild<QAction *>(nombre); }

void frmMain::RedibujarTodo() {}

void frmMain::RefrescarTextos() { AplicarTextos(n.idioma, this); }

void frmMain::RefrescarTabla() {}

frmMain::~frmMain() { n.al_estado = nullptr; }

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
    for (int p = 1; p <= 4; ++p)
        MostrarEstado(p, n.estado[size_t(p)]);
    // The serial link; "S" stops a unit still streaming from an earlier run of the program.
    n.enlace->AbrirPuerto(n.g.commport);
    if (n.g.puerto_abierto)
        n.enlace->Enviar("S");
    n.enlace->ActivarTmrRun(true);
    n.enlace->mnActualizar_Click();
    return true;
}

void frmMain::MostrarEstado(int panel, const QString &texto)
{
    if (panel >= 1 && panel <= 4)
        paneles_[size_t(panel)]->setText(texto);
}

void frmMain::closeEvent(QCloseEvent *e)
{
    n.GuardarINI();
    if (n.g.puerto_abierto)
        n.enlace->Enviar("S");
    e->accept();
}

} // namespace qx4
