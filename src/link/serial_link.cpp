#include "link/serial_link.h"

#include "app/core.h"

namespace qx4 {

Enlace::Enlace(Nucleo &nucleo) : n(nucleo) {}

} // namespace qx4
