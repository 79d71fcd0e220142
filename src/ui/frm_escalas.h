// The manual scale dialog (not modal): the eight scale fields of the curve area.
#pragma once

#include <QDialog>

namespace qx4 {

class Nucleo;

class frmEscalas : public QDialog {
    Q_OBJECT
public:
    frmEscalas(Nucleo &n, QWidget *parent = nullptr);

Q_SIGNALS:
    // The scales were accepted and stored in the core: the curve area must be redrawn.
    void Aplicado();

private:
    Nucleo &n;
};

} // namespace qx4
