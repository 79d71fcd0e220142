// The manual scale dialog (not modal): the eight scale fields of the curve area.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qx4 {

class Nucleo;

class frmEscalas : public QDialog {
    Q_OBJECT
public:
    frmEscalas(Nucleo &n, QWidget *parent = nullptr);
    ~frmEscalas() override;

    // The fields from the current scale variables.
    void Cargar();
    // "Redibujar": the fields and the Manual box into the scale variables, a redraw, and the
    // fields again as the scale computation corrected them.
    void Redibujar();

    std::array<QLineEdit *, 8> txtCampo{};
    std::array<QLabel *, 8> lblCampo{};
    QCheckBox *chkManual = nullptr;
    QPushButton *cmdRedraw = nullptr;
    QPushButton *cmdAceptar = nullptr;
    bool cambiado = false;

Q_SIGNALS:
    // The scales were accepted and stored in the core: the curve area must be redrawn. Without
    // a receiver the dialog redraws the core's curve area itself.
    void Aplicado();

private:
    Nucleo &n;
};

} // namespace qx4
