/*
 * Builds the live floor and destroys its link objects where their types are complete.
 */
#include "link/piso_enlace.h"

#include "link/frame_decoder.h"
#include "link/run_control.h"
#include "link/serial_link.h"

namespace qx4 {

PisoEnlace::PisoEnlace(const QString &carpeta, AlmacenAjustes &a) : PisoGraficos(carpeta, a) {}

PisoEnlace::~PisoEnlace() = default;

} // namespace qx4
