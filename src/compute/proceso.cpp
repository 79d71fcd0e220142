#include "compute/proceso.h"

#include "app/core.h"

namespace qx4 {

Computo::Computo(Nucleo &nucleo) : n(nucleo) {}

} // namespace qx4
