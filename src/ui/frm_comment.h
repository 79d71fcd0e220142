// The comment editor: a multi-line box for the comment of the current test.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace qx4 {

class Nucleo;

class frmComment : public QDialog {
    Q_OBJECT
public:
    frmComment(Nucleo &n, QWidget *parent = nullptr);
    ~frmComment() override;
    // Shows the editor modally on texto (the comment as the table keeps it, lines joined by
    // "|"); true with the edited text in the same form unless it was cancelled.
    static bool Editar(Nucleo &n, QWidget *parent, QString &texto);
    // The comment as the table keeps it, in and out of the box.
    void PonerTexto(const QString &celda);
    QString Texto() const;

    bool cancelar = true;
    QPlainTextEdit *txtComentarios = nullptr;
    QPushButton *cmdOk = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Abierta(bool abierta);
    Nucleo &n;
    bool abierta_ = false;
    int16_t antes_abierta_ = 0, antes_modal_ = 0;
};

} // namespace qx4
