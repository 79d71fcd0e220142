/*
 * Defines constructor and destructor where the types behind the unique_ptr members are complete.
 */
#include "runs/piso_ensayos.h"

#include "runs/test_file.h"
#include "runs/test_table.h"

namespace qx4 {

PisoEnsayos::PisoEnsayos(const QString &carpeta, AlmacenAjustes &a) : PisoCalculo(carpeta, a) {}

PisoEnsayos::~PisoEnsayos() = default;

} // namespace qx4
