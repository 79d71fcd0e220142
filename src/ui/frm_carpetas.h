// The folder chooser for the test folder; it can create sub-folders.
#pragma once

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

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

    // The folder the directory list shows as chosen.
    QString Carpeta() const;
    // Makes the directory list show this folder (and the file list its tests).
    void IrA(const QString &carpeta);
    // "&Crear": the sub-folder named in txtNuevo, inside the listed folder.
    void Crear();

    QComboBox *unidad = nullptr;      // the drive list
    QTreeView *carpetas = nullptr;    // the directory list
    QListWidget *ficheros = nullptr;  // the tests (*.qx4) of the chosen folder
    QLineEdit *txtNuevo = nullptr;
    QPushButton *cmdCrear = nullptr;
    QPushButton *cmdAceptar = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void RefrescarFicheros();
    Nucleo &n;
    QFileSystemModel *modelo_ = nullptr;
    QString carpeta_;
};

} // namespace qx4
