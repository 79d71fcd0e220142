// The running-test window: road speed and engine speed on two dials while a run is recorded.
// Closing it in any way stops the run.
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace qx4 {

class IndicadorGrabacion;
class Nucleo;

class frmEnsayo : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIntervaloMs = 100;

    frmEnsayo(Nucleo &n, QWidget *padre);
    // Closed by the run control (the run stopped): no call back into it.
    void CerrarDesdeNucleo();

    QWidget *relKMH = nullptr, *relRPM = nullptr;
    QLabel *lblMuestras = nullptr;
    IndicadorGrabacion *grabando = nullptr; // "REC", the recorded time, power, torque, rpm
    QTimer tmrRPM;
    int64_t refrescos = 0;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void tmrRPM_Timer();
    Nucleo &n;
    bool cerrado_ = false;
};

} // namespace qx4
