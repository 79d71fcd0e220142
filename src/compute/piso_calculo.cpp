/*
 * Constructor and destructor are defined where the unique_ptr members' types are complete.
 */
#include "compute/piso_calculo.h"

#include "compute/proceso.h"
#include "compute/units.h"

namespace qx4 {

PisoCalculo::PisoCalculo(const QString &carpeta, AlmacenAjustes &a) : Entorno(carpeta, a) {}

PisoCalculo::~PisoCalculo() = default;

} // namespace qx4
