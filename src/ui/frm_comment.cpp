/*
 * Edits the comment of a test in a modal box. Editar converts the table's form of the text for the
 * box, runs the dialog and converts the result back if Ok was pressed. While the editor is visible
 * it holds two window flags in the shared state n.g, taken on show and given back on hide or
 * destruction.
 */
#include "ui/frm_comment.h"
#include "ui/rotulo.h"

#include "app/core.h"
#include "base/textos.h"
#include "runs/test_dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx4 {

frmComment::frmComment(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmComment"));
    setWindowTitle(QStringLiteral("Comentarios"));
    setProperty("Tag", txt::kHdrComments);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    setFont(f);

    txtComentarios = new QPlainTextEdit(this);
    txtComentarios->setObjectName(QStringLiteral("txtComentarios"));
    // Tab goes on to the Ok button instead of being typed into the comment.
    txtComentarios->setTabChangesFocus(true);
    txtComentarios->installEventFilter(this);
    cmdOk = ConTag(new QPushButton(QStringLiteral("&Ok"), this), txt::kCmdAceptar);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        cancelar = false;
        accept();
    });

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdOk);
    auto *l = new QVBoxLayout(this);
    l->addWidget(txtComentarios, 1);
    l->addLayout(botones);
    resize(640, 360);
    AplicarTextos(n.idioma, this);
}

// A hide made by the base class's destructor would no longer reach hideEvent here, so the flags
// are given back now. If the window was hidden before, this does nothing.
frmComment::~frmComment() { Abierta(false); }

void frmComment::PonerTexto(const QString &celda)
{
    // The box keeps its lines apart by LF.
    txtComentarios->setPlainText(ComentarioParaEditor(celda).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtComentarios->moveCursor(QTextCursor::End);
}

QString frmComment::Texto() const { return ComentarioParaTabla(txtComentarios->toPlainText()); }

bool frmComment::Editar(Nucleo &n, QWidget *parent, QString &texto)
{
    frmComment w(n, parent);
    w.PonerTexto(texto);
    w.cancelar = true;
    w.exec();
    if (w.cancelar)
        return false;
    texto = w.Texto();
    return true;
}

void frmComment::Abierta(bool abierta)
{
    // Both hideEvent and the destructor may close, and a second open would save the -1 flags as
    // the old ones and so restore -1 at the end. Only a real change passes.
    if (abierta == abierta_)
        return;
    abierta_ = abierta;
    // While the editor is up the unit's button is not a press, and the poll keeps the unit
    // streaming. Closed, the flags are what they were (another window may hold them).
    if (abierta) {
        // Saved rather than assumed zero, so that nested windows work: with ventana_abierta
        // already -1 from another window, it is -1 again after this one closes.
        antes_abierta_ = n.g.ventana_abierta;
        antes_modal_ = n.g.ventana_modal;
        n.g.ventana_abierta = -1;
        n.g.ventana_modal = -1;
    } else {
        n.g.ventana_abierta = antes_abierta_;
        n.g.ventana_modal = antes_modal_;
    }
}

void frmComment::showEvent(QShowEvent *e)
{
    Abierta(true);
    txtComentarios->setFocus();
    QDialog::showEvent(e);
}

void frmComment::hideEvent(QHideEvent *e)
{
    Abierta(false);
    QDialog::hideEvent(e);
}

bool frmComment::eventFilter(QObject *o, QEvent *e)
{
    // A "," typed becomes ".", as in the detail boxes.
    if (o == txtComentarios && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->text() == QStringLiteral(",")) {
            // Inserting through the editor puts the "." at the cursor and replaces a selection,
            // just as a typed character would. Returning true keeps the "," itself out.
            txtComentarios->insertPlainText(QStringLiteral("."));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace qx4
