// The ratio test: the engine held at a known speed in top gear, the program divides it by the
// road speed it measures. A small calculator gives the same from the gear's turns per wheel
// turn and the wheel's circumference.
#pragma once

#include <QDialog>
#include <QTimer>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qx4 {

class Nucleo;

class frmRatio : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIntervaloMs = 40;
    // Window heights with and without the calculator, twips.
    static constexpr int kAltoConCalculadora = 6300, kAltoSinCalculadora = 4725;

    frmRatio(Nucleo &n, QWidget *padre);
    // Load: the settings into the boxes, measuring on, the stream asked for.
    void Cargar();
    // Continue: the measured ratio is taken and the live screen opens.
    void cmdTerminar_Click();
    void cmdMostrar_Click();

    QWidget *relKMH = nullptr;
    QLineEdit *txtRPM = nullptr, *txtNum = nullptr, *txtLongitud = nullptr;
    QLabel *lblRatio = nullptr, *lblRatio2 = nullptr;
    QPushButton *cmdTerminar = nullptr, *cmdMostrar = nullptr;
    QFrame *Frame2 = nullptr;
    QTimer Timer1;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void Timer1_Timer();
    void Calculadora();
    Nucleo &n;
    bool cerrado_ = false;
};

} // namespace qx4
