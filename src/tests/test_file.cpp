/*
 * Stores the core by reference, so the core must outlive it.
 */
#include "tests/test_file.h"

#include "app/core.h"

namespace qx4 {

FicherosEnsayo::FicherosEnsayo(Nucleo &nucleo) : n(nucleo) {}

} // namespace qx4
