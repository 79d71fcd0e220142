// The device frame's "Grabar": the texts of the teeth box and the prescaler list checked, the
// unit asked whether it is there, then the four-byte programming command started.
#pragma once

#include "link/serial_link.h"

#include <QString>

namespace qx4 {

class PisoEnlace;

// Refused before anything is sent: teeth or prescaler that are not whole numbers 1..255 (a
// message naming the box), a port that is not open or a unit that has not answered on it
// (language text 192). Otherwise the confirmation and the sending of ProgramacionEquipo.
ProgramacionEquipo::Resultado ProgramarEquipo(PisoEnlace &n, const QString &dientes, const QString &prescalar);

} // namespace qx4
