#include "ui/frm_escalas.h"

#include "app/core.h"

namespace qx4 {

frmEscalas::frmEscalas(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmEscalas"));
}

} // namespace qx4
