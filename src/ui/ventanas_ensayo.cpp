#include "ui/ventanas_ensayo.h"

#include "app/core.h"
#include "ui/frm_ensayo.h"
#include "ui/frm_gauge.h"
#include "ui/frm_main.h"
#include "ui/frm_mensaje.h"
#include "ui/frm_ratio.h"
#include "ui/ventanas.h"

#include <QAction>

namespace qx4 {

VentanasRun::VentanasRun(Nucleo &nucleo, QWidget *p) : QObject(p), principal(p), n(nucleo) {}

VentanasRun::~VentanasRun()
{
    if (n.control->ventanas == this)
        n.control->ventanas = &n.control->ventanas_por_defecto;
    for (QWidget *w : {static_cast<QWidget *>(mensaje.data()), static_cast<QWidget *>(gauge.data()),
                       static_cast<QWidget *>(ensayo.data()), static_cast<QWidget *>(ratio.data())})
        delete w;
}

void VentanasRun::MostrarPantallaGauge()
{
    if (gauge)
        return;
    gauge = new frmGauge(n, *this, principal);
    gauge->Cargar();
    gauge->show();
    gauge->activateWindow();
    gauge->Activar();
    Q_EMIT PantallaGaugeAbierta();
}

bool VentanasRun::PantallaGaugeVisible() const { return gauge && gauge->isVisible(); }

void VentanasRun::CerrarPantallaGauge()
{
    if (gauge)
        gauge->CerrarDesdeNucleo();
}

void VentanasRun::ActualizarPantallaGauge()
{
    if (gauge)
        gauge->Actualizar();
}

void VentanasRun::MostrarVentanaEnsayo()
{
    if (!ensayo)
        ensayo = new frmEnsayo(n, principal);
    ensayo->show();
    ensayo->activateWindow();
    Q_EMIT VentanaEnsayoAbierta();
}

void VentanasRun::CerrarVentanaEnsayo()
{
    if (ensayo)
        ensayo->CerrarDesdeNucleo();
}

void VentanasRun::MostrarMensaje(int m)
{
    if (!mensaje) {
        QWidget *padre = gauge ? static_cast<QWidget *>(gauge.data()) : principal;
        mensaje = new frmMensaje(n, padre);
    }
    mensaje->Mostrar(m);
}

void VentanasRun::CerrarMensaje()
{
    if (mensaje)
        mensaje->CerrarDesdeNucleo();
}

void VentanasRun::RefrescarMensaje()
{
    if (mensaje)
        mensaje->Refrescar();
}

void VentanasRun::AbrirPruebaRelacion()
{
    const GlobalState &g = n.g;
    if (ratio || g.grabando || PantallaGaugeVisible())
        return;
    ratio = new frmRatio(n, principal);
    ratio->Cargar();
    ratio->show();
    ratio->activateWindow();
    Q_EMIT PruebaRelacionAbierta();
}

void InstalarVentanasEnsayo(frmMain &w)
{
    Nucleo &n = w.nucleo();
    auto *v = new VentanasRun(n, &w);
    n.control->ventanas = v;
    if (QAction *a = w.Accion(QStringLiteral("mnRatio")))
        QObject::connect(a, &QAction::triggered, v, [v] { v->AbrirPruebaRelacion(); });
}

} // namespace qx4
