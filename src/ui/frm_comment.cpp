#include "ui/frm_comment.h"

#include "app/core.h"

#include <QPlainTextEdit>

namespace qx4 {

frmComment::frmComment(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmComment"));
    txtComentarios = new QPlainTextEdit(this);
    txtComentarios->setObjectName(QStringLiteral("txtComentarios"));
}

bool frmComment::Editar(Nucleo &, QWidget *, QString &) { return false; }

} // namespace qx4
