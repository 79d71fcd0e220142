// The windows of a run as the run control sees them: the live test screen, the message window,
// the running-test window and the ratio test. Each is application-modal but shown without a
// nested event loop, so the serial link and the core's calls never wait on a window.
#pragma once

#include "link/run_control.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace qx4 {

class Nucleo;
class frmGauge;
class frmMensaje;
class frmEnsayo;
class frmRatio;

class VentanasRun : public QObject, public VentanasEnsayo {
    Q_OBJECT
public:
    // principal: the window the screens stand over (may be null in tests).
    VentanasRun(Nucleo &n, QWidget *principal);
    ~VentanasRun() override;

    void MostrarPantallaGauge() override;
    bool PantallaGaugeVisible() const override;
    void CerrarPantallaGauge() override;
    void ActualizarPantallaGauge() override;
    void MostrarVentanaEnsayo() override;
    void CerrarVentanaEnsayo() override;
    void MostrarMensaje(int mensaje) override;
    void CerrarMensaje() override;
    void RefrescarMensaje() override;

    // The ratio test: the menu's F7, F7 on the live screen and its "Ensayar relacion".
    void AbrirPruebaRelacion();

    QWidget *principal;
    QPointer<frmGauge> gauge;
    QPointer<frmMensaje> mensaje;
    QPointer<frmEnsayo> ensayo;
    QPointer<frmRatio> ratio;

Q_SIGNALS:
    void PantallaGaugeAbierta();
    void VentanaEnsayoAbierta();
    void PruebaRelacionAbierta();

private:
    Nucleo &n;
};

} // namespace qx4
