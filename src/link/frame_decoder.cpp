#include "link/frame_decoder.h"

#include "app/core.h"

namespace qx4 {

Decodificador::Decodificador(Nucleo &nucleo) : n(nucleo) {}

} // namespace qx4
