/*
 * Turns the settings into unit labels, conversion factors and captions. ActualizarUnidades sets
 * the speed label and the watts per horsepower; UnidadesTabla copies both into its captions and
 * divisors. Neither calls the other, so after a change of system or vehicle mode UnidadesTabla has
 * to run second.
 */
#include "compute/units.h"

#include "base/textos.h"
#include "compute/piso_calculo.h"
#include "compute/proceso.h"

#include <cmath>
#include <limits>

namespace qx4 {

Unidades::Unidades(PisoCalculo &nucleo) : n(nucleo) {}

void Unidades::UnidadesTabla()
{
    switch (n.g.escalapot) {
    case 0:
        unidad_pot = QStringLiteral("CV");
        unidad_par = QStringLiteral("KGM");
        // Copied, not linked: a later change of vatios_por_cv reaches the divisor only when this
        // runs again.
        divisor_pot = vatios_por_cv;
        divisor_par = 9.8;
        break;
    case 1:
        unidad_pot = QStringLiteral("KW");
        unidad_par = QStringLiteral("N*M");
        divisor_pot = 1000;
        divisor_par = 1;
        break;
    case 2:
        unidad_pot = QStringLiteral("HP");
        unidad_par = QStringLiteral("FT*LB");
        divisor_pot = vatios_por_cv;
        divisor_par = 1.35;
        break;
    case 3:
        unidad_pot = QStringLiteral("HP");
        unidad_par = QStringLiteral("N*M");
        divisor_pot = vatios_por_cv;
        divisor_par = 1;
        break;
    default: // an unknown unit set keeps the units in force
        break;
    }
    const QString x = n.g.optX == 2 ? QStringLiteral("rpm") : unidad_velocidad;
    caption_lblPOT = unidad_pot + u'/' + x;
    caption_lblPAR = unidad_par + u'/' + x;
    // Called last, so that the hook finds the new units and captions in place; it may be unset.
    if (tras_unidades_tabla)
        tras_unidades_tabla();
}

void Unidades::ActualizarUnidades()
{
    const auto &g = n.g;
    n.computo->CalcularFactores(g.diametro, g.ratio);
    if (g.imperial) {
        unidad_velocidad = g.vehiculo ? QStringLiteral("MPH") : QStringLiteral("RPM");
        unidad_presion = QStringLiteral("inHg");
        // 1013 mbar shows as about 29.9 inHg.
        factor_presion = 1 / 33.8638;
        unidad_temperatura = QStringLiteral("\u00baF");
        factor_temperatura = 1.8;
        offset_temperatura = 32;
        vatios_por_cv = 745;
    } else {
        unidad_velocidad = g.vehiculo ? QStringLiteral("KMH") : QStringLiteral("RPM");
        unidad_presion = QStringLiteral("mbar");
        factor_presion = 1;
        unidad_temperatura = QStringLiteral("\u00baC");
        factor_temperatura = 1;
        offset_temperatura = 0;
        vatios_por_cv = 736;
    }
    caption_optX1 = g.vehiculo ? unidad_velocidad : n.T(txt::kOptRollerRpm);
    campos_vehiculo_bloqueados = !g.vehiculo;
    caption_lblX = caption_optX1;
    caption_lblTemp = QStringLiteral("Temp ") + unidad_temperatura;
    caption_lblPresion = unidad_presion;
    // With no teeth set, or a result that does not fit 32 bits, constanteRPM keeps its previous
    // value. A clock of 1000000 and 64 teeth give 15625 * 60 * 16 = 15000000.
    if (g.dientes != 0) {
        const double c = std::floor(g.frecuencia_reloj / g.dientes * 60 * 16);
        if (std::isfinite(c) && c >= 0 && c <= double(std::numeric_limits<int32_t>::max()))
            constanteRPM = int32_t(c);
    }
}

// The key code alone decides, with no look at the field's text, so letters come back as they went
// in.
int FiltroTeclaNumerica(int ascii)
{
    if (ascii == ',')
        return '.';
    if (ascii == 13)
        return 0;
    return ascii;
}

} // namespace qx4
