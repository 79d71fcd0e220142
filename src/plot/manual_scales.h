// The manual scale dialog's fields, without its widgets: what the eight boxes show and what
// they store in the scale variables of the curve area.
#pragma once

#include <QString>
#include <array>

namespace qx4 {

class PisoGraficos;

constexpr int kCamposEscala = 8;
using CamposEscala = std::array<QString, kCamposEscala>;

// Field 0 time, 1 and 2 the first X range (km/h or roller rpm), 3 and 4 the engine-rpm X
// range, 5 power, 6 torque, 7 the engine-rpm Y scale.
extern const char *const kEtiquetasEscala[kCamposEscala];

// Decimals each field is shown with (power and torque: those of their channels).
int DecimalesCampoEscala(const PisoGraficos &n, int campo);
// The fields as the current scale variables give them.
CamposEscala LeerEscalas(const PisoGraficos &n);
// A field left by the user: its text as the plain number it reads as ("" or text that is no
// number gives "0").
QString NormalizarCampoEscala(const QString &texto);
// Stores the fields in the scale variables (fields 1 to 4 and 7 rounded to whole numbers) and
// the automatic flag (manual = not automatic). A value that is not finite, or beyond what its
// variable holds, is stored as 0 or clamped, so that the next scale computation puts its floor
// in place.
void AplicarEscalas(PisoGraficos &n, const CamposEscala &campos, bool manual);

} // namespace qx4
