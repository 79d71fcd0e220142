#include "ui/frm_carpetas.h"

#include "app/core.h"

namespace qx4 {

frmCarpetas::frmCarpetas(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmCarpetas"));
}

bool frmCarpetas::Elegir(Nucleo &, QWidget *, QString &) { return false; }

} // namespace qx4
