// The about box: the version and, when one is configured, the distributor.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace qx4 {

class Nucleo;

class frmAcerca : public QDialog {
    Q_OBJECT
public:
    frmAcerca(Nucleo &n, QWidget *parent = nullptr);
    static void Mostrar(Nucleo &n, QWidget *parent);

    QGroupBox *fraVersion = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblCompilacion = nullptr;
    QLabel *lblTituloDistribuidor = nullptr; // "Authorized distributor:"
    QLabel *lblDistribuidor = nullptr;
    QPushButton *cmdAceptar = nullptr;

private:
    Nucleo &n;
};

} // namespace qx4
