/*
 * Keeps the core by reference, so the table cannot outlive it.
 */
#include "tests/test_table.h"

#include "app/core.h"

namespace qx4 {

TablaEnsayos::TablaEnsayos(Nucleo &nucleo) : n(nucleo) {}

} // namespace qx4
