// The comment editor: a multi-line box for the comment of the current test.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace qx4 {

class Nucleo;

class frmComment : public QDialog {
    Q_OBJECT
public:
    frmComment(Nucleo &n, QWidget *parent = nullptr);
    // Shows the editor modally on texto; true with the edited text unless it was cancelled.
    static bool Editar(Nucleo &n, QWidget *parent, QString &texto);
    bool cancelar = true;
    QPlainTextEdit *txtComentarios = nullptr;

private:
    Nucleo &n;
};

} // namespace qx4
