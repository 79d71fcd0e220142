#include "plot/plot.h"

#include "app/core.h"

namespace qx4 {

Graficos::Graficos(Nucleo &nucleo) : n(nucleo) {}

} // namespace qx4
