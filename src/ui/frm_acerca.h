// The about box: the version and, when one is configured, the distributor.
#pragma once

#include <QDialog>

namespace qx4 {

class Nucleo;

class frmAcerca : public QDialog {
    Q_OBJECT
public:
    frmAcerca(Nucleo &n, QWidget *parent = nullptr);
    static void Mostrar(Nucleo &n, QWidget *parent);

private:
    Nucleo &n;
};

} // namespace qx4
