// The message window of a run: the warm-up message, which closes itself after 5 s, and the
// automatic-start message with its traffic light and the engine speed the start waits for.
#pragma once

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qx4 {

class Nucleo;

// The traffic light: red until the engine has been below the start speed, then green.
class Semaforo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Verde READ verde WRITE setVerde)
public:
    explicit Semaforo(QWidget *padre);
    bool verde() const { return verde_; }
    void setVerde(bool v);
    QSize sizeHint() const override { return {150, 150}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool verde_ = false;
};

class frmMensaje : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCierreMs = 5000;

    frmMensaje(Nucleo &n, QWidget *padre);
    // Shows message 1 or 2 (a message 2 may replace a message 1 that is still showing).
    void Mostrar(int mensaje);
    // The automatic-start check moved the engine speed or the light; painted at the screen's pace.
    void Refrescar();
    // Closed by the run control: no call back into it.
    void CerrarDesdeNucleo();

    int mensaje = 0;
    QLabel *lblMensaje = nullptr, *lblObjetivo = nullptr, *lblUnidad = nullptr;
    Semaforo *semaforo = nullptr;
    QLineEdit *txtActual = nullptr;
    QCheckBox *chkAutomatico = nullptr, *chkWarmup = nullptr;
    QTimer Timer1;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void Pintar();
    Nucleo &n;
    class Repintado *repintado_ = nullptr;
    bool cerrado_ = false;
};

} // namespace qx4
