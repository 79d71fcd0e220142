// The difference view: the current test against another drawn one (the reference): the power
// and torque difference curves against X and the table of both tests and their differences at
// the printed table's X steps.
#pragma once

#include "plot/compare.h"

#include <QDialog>

class QComboBox;
class QLabel;

namespace qx4 {

class Nucleo;

class frmComparar : public QDialog {
    Q_OBJECT
public:
    frmComparar(Nucleo &n, QWidget *padre);

    // Opens the view (not modal) on the current test; with fewer than two drawn tests the
    // user is told what to select instead. The window, or null.
    static frmComparar *Mostrar(Nucleo &n, QWidget *padre);

    // The tests again (after a redraw or another current test) and the picture.
    void Actualizar();

    QComboBox *cmbReferencia = nullptr; // the drawn tests but the current one
    QLabel *picComparar = nullptr;
    Comparacion comparacion;
    int fila_a = 0, fila_b = 0;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Dibujar();
    Nucleo &n;
};

} // namespace qx4
