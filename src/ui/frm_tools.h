// "Tools": the acceleration and speed filters on sliders and the test inertia, each change
// redrawn at once so that the operator sees its effect on the curves.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace qx4 {

class Nucleo;

class frmTools : public QDialog {
    Q_OBJECT
public:
    frmTools(Nucleo &n, QWidget *parent = nullptr);
    ~frmTools() override;

    // The main window's full redraw.
    std::function<void()> redibujar;
    // Form_Load: sliders, labels and the current test's inertia from the settings and the table.
    void Cargar();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Redibujar();
    Nucleo &n;
    QSlider *sFiltroa = nullptr, *sfiltrov = nullptr;
    QLabel *lblFiltroa = nullptr, *lblFiltrov = nullptr;
    QLineEdit *txtInertia = nullptr;
    QPushButton *cmdRedibujar = nullptr;
    bool cargando = false;
};

} // namespace qx4
