#include "link/run_control.h"

#include "app/core.h"

namespace qx4 {

ControlEnsayo::ControlEnsayo(Nucleo &nucleo) : n(nucleo) {}

} // namespace qx4
