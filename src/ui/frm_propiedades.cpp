#include "ui/frm_propiedades.h"

#include "app/core.h"

namespace qx4 {

frmPropiedades::frmPropiedades(Nucleo &nucleo, int fila, QWidget *parent)
    : QDialog(parent), n(nucleo), fila_(fila)
{
    setObjectName(QStringLiteral("frmPropiedades"));
}

void frmPropiedades::Mostrar(Nucleo &, QWidget *, int) {}

} // namespace qx4
