#include "compute/units.h"

#include "app/core.h"

namespace qx4 {

Unidades::Unidades(Nucleo &nucleo) : n(nucleo) {}

} // namespace qx4
