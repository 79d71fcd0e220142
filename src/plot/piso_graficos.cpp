/*
 * Keeps construction and destruction where Graficos is complete, as its unique_ptr needs.
 */
#include "plot/piso_graficos.h"

#include "plot/plot.h"

namespace qx4 {

PisoGraficos::PisoGraficos(const QString &carpeta, AlmacenAjustes &a) : PisoEnsayos(carpeta, a) {}

PisoGraficos::~PisoGraficos() = default;

} // namespace qx4
