#include "ui/frm_acerca.h"

#include "app/core.h"

namespace qx4 {

frmAcerca::frmAcerca(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmAcerca"));
}

void frmAcerca::Mostrar(Nucleo &, QWidget *) {}

} // namespace qx4
