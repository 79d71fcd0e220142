// The folder chooser for the test folder; it can create sub-folders.
#pragma once

#include <QDialog>

namespace qx4 {

class Nucleo;

class frmCarpetas : public QDialog {
    Q_OBJECT
public:
    frmCarpetas(Nucleo &n, QWidget *parent = nullptr);
    // Shows the chooser modally, starting at the current test folder; true with the chosen
    // folder unless it was cancelled.
    static bool Elegir(Nucleo &n, QWidget *parent, QString &carpeta);
    bool Cancel = true;

private:
    Nucleo &n;
};

} // namespace qx4
