// The recording state of the running-test window, readable from the vehicle: a large "REC" with
// the recorded time, and the live power, torque and engine speed.
#pragma once

#include <QFrame>

class QLabel;

namespace qx4 {

class Nucleo;

class IndicadorGrabacion : public QFrame {
    Q_OBJECT
public:
    IndicadorGrabacion(Nucleo &n, QWidget *padre);
    // One refresh (the window's 100 ms timer); the dot blinks at one second.
    void Refrescar(int64_t refresco);

    QLabel *lblREC = nullptr, *lblTiempo = nullptr;
    QLabel *lblPOT = nullptr, *lblPAR = nullptr, *lblRPMmotor = nullptr;

private:
    Nucleo &n;
};

// The running-test window over the main window's left panel (the test table), so that the
// curve growing on the curve area stays in view; beside the window when it has no such panel.
void ColocarSobreTabla(QWidget *ventana, QWidget *principal);

} // namespace qx4
