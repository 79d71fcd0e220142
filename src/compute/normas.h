// Atmospheric correction standards: the factor that brings a test's power and torque to the
// reference air of a standard, so that benches that report other standards can be compared.
// The program's classic correction is the spark-ignition one of ISO 1585 / EEC 80/1269.
#pragma once

#include <QString>

namespace qx4 {

class Entorno;

enum class Norma : int {
    Iso1585,  // (99 / pd)^1.2 x (T / 298)^0.6, pd dry air in kPa
    SaeJ1349, // 1.18 x (99 / pd) x (T / 298)^0.5 - 0.18, pd dry air in kPa
    Din70020, // (1013 / p) x (T / 293)^0.5, p total pressure in mbar
    SaeJ607,  // (29.92 / pd) x (T / 520)^0.5, pd dry air in inHg, T in degrees Rankine
    SaeJ1349_2004, // 1.176 x (990 / pd) x (T / 298)^0.5 - 0.176, pd dry air in hPa
};
// In the order lists offer them: each revision of a standard beside the other.
inline constexpr Norma kNormas[] = {Norma::Iso1585, Norma::SaeJ1349, Norma::SaeJ1349_2004, Norma::Din70020,
                                    Norma::SaeJ607};

// The text of a standard in the settings and on the command line: "iso1585", "sae-j1349" (the
// 1990 form), "sae-j1349-2004", "din70020", "sae-j607".
QString ClaveNorma(Norma norma);
// The standard a text names (any case, surrounding blanks ignored); false for another text.
bool NormaDeClave(const QString &clave, Norma *norma);
// The standard a stored setting selects: an unknown text keeps the classic one, ISO 1585.
Norma NormaDeAjuste(const QString &clave);
// The name tables and reports show: "ISO 1585", "SAE J1349 (1990)", "SAE J1349 (2004)",
// "DIN 70020", "SAE J607". The revision is named: the two forms differ by some 0.3 %.
QString NombreNorma(Norma norma);

// Dry-air pressure in kPa from the air temperature (C), the pressure (mbar) and the relative
// humidity (%); a humidity that leaves less than nothing gives 50 kPa, as it always has.
double PresionAireSeco(double temperatura_C, double presion_mbar, double humedad_pct);
// The correction factor of a standard; 1 where it means nothing (no air, no absolute
// temperature, a result that is not a finite positive number).
double FactorNorma(Norma norma, double temperatura_C, double presion_mbar, double humedad_pct);

// What corrected the values of a test: the standard of the settings, and with the temperature
// compensation off nothing (factor 1), else the factor of the test's temperature, pressure and
// humidity. The computation multiplies the test's inertia by it.
struct CorreccionAtmosferica {
    bool activa = false;
    Norma norma = Norma::Iso1585;
    double factor = 1;
};
CorreccionAtmosferica CorreccionDe(const Entorno &n, double temperatura_C, double presion_mbar, double humedad_pct);
// As a table shows it: the standard and its factor to four places ("SAE J1349 (1990) 1.0120"), or
// "off" when nothing was corrected.
QString TextoCorreccion(const CorreccionAtmosferica &c);

} // namespace qx4
