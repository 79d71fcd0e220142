// The properties of a listed test: every value of its table row, with the column's header,
// in a grid of its own.
#pragma once

#include <QDialog>

class QTableWidget;

namespace qx4 {

class Nucleo;

class frmPropiedades : public QDialog {
    Q_OBJECT
public:
    frmPropiedades(Nucleo &n, int fila, QWidget *parent = nullptr);
    // Shows the properties of the test in table row fila, modally.
    static void Mostrar(Nucleo &n, QWidget *parent, int fila);

    QTableWidget *grd = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Llenar();
    Nucleo &n;
    int fila_;
};

} // namespace qx4
