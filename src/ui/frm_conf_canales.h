// The channel editor: the channels of channels.ini in a grid, the selected one in six boxes;
// "Aceptar" writes the file again, Esc closes without writing (validated edits stay in memory
// until the file is read again).
#pragma once

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qx4 {

class Nucleo;

class frmConfCanales : public QDialog {
    Q_OBJECT
public:
    frmConfCanales(Nucleo &n, QWidget *parent = nullptr);
    ~frmConfCanales() override;

    void Cargar();
    int canal() const { return canal_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void SeleccionarFila(int fila);
    void txtDatos_Validate(int campo);
    void cmdAceptar_Click();

    Nucleo &n;
    QTableWidget *grd = nullptr;
    std::array<QLineEdit *, 6> txtDatos{};
    QPushButton *cmdAceptar = nullptr;
    int canal_ = -1; // channel shown in the boxes
};

} // namespace qx4
