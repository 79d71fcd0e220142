/*
 * Maps each correction standard to its settings key and display name through one table, and
 * computes its factor from the air's temperature, pressure and humidity. CorreccionDe joins the
 * two halves: it takes the standard from the settings and calls FactorNorma only with the
 * compensation on. The dry-air pressure behind the factor comes from PresionAireSeco, except for
 * DIN 70020. Nothing is kept between calls.
 */
#include "compute/normas.h"

#include "base/numbers.h"
#include "base/entorno.h"

#include <cmath>

namespace qx4 {

namespace {

struct Datos {
    Norma norma;
    const char *clave;
    const char *nombre;
};
// Keys must be lower case, since NormaDeClave lowers its input before comparing; the first row is
// also what DatosDe falls back to.
constexpr Datos kDatos[] = {
    {Norma::Iso1585, "iso1585", "ISO 1585"},
    {Norma::SaeJ1349, "sae-j1349", "SAE J1349 (1990)"},
    {Norma::SaeJ1349_2004, "sae-j1349-2004", "SAE J1349 (2004)"},
    {Norma::Din70020, "din70020", "DIN 70020"},
    {Norma::SaeJ607, "sae-j607", "SAE J607"},
};

const Datos &DatosDe(Norma norma)
{
    for (const Datos &d : kDatos)
        if (d.norma == norma)
            return d;
    return kDatos[0];
}

constexpr double kMbarPorInHg = 33.8638;

} // namespace

QString ClaveNorma(Norma norma) { return QLatin1String(DatosDe(norma).clave); }

QString NombreNorma(Norma norma) { return QLatin1String(DatosDe(norma).nombre); }

bool NormaDeClave(const QString &clave, Norma *norma)
{
    const QString c = clave.trimmed().toLower();
    for (const Datos &d : kDatos)
        if (c == QLatin1String(d.clave)) {
            *norma = d.norma;
            return true;
        }
    return false;
}

Norma NormaDeAjuste(const QString &clave)
{
    Norma n = Norma::Iso1585;
    return NormaDeClave(clave, &n) ? n : Norma::Iso1585;
}

double PresionAireSeco(double T, double P, double H)
{
    // Saturation vapour pressure in mmHg; / 0.75 turns it into mbar.
    const double ps = std::exp(T * (0.07433 - T * 0.0003) + 1.526);
    // At 25 C, 1013 mbar and 50 % humidity ps is about 24.5 mmHg, the vapour takes some 16.7 mbar
    // and pd comes to about 99.6 kPa.
    const double pd = (P - (ps + 0.548) / 0.75 * H / 100) / 10;
    // Exactly 0 passes through, so FactorNorma tests for it before dividing.
    return pd < 0 ? 50 : pd;
}

double FactorNorma(Norma norma, double T, double P, double H)
{
    double f = 1;
    switch (norma) {
    case Norma::Iso1585: {
        const double pd = PresionAireSeco(T, P, H);
        if (pd == 0 || T + 273 <= 0)
            return 1;
        f = std::pow(99 / pd, 1.2) * std::pow((T + 273) / 298, 0.6);
        break;
    }
    case Norma::SaeJ1349: {
        const double pd = PresionAireSeco(T, P, H);
        if (pd == 0 || T + 273 <= 0)
            return 1;
        f = 1.18 * (99 / pd) * std::sqrt((T + 273) / 298) - 0.18;
        break;
    }
    case Norma::SaeJ1349_2004: {
        const double pd = PresionAireSeco(T, P, H);
        if (pd == 0 || T + 273 <= 0)
            return 1;
        // The reference air is 990 hPa of dry air; pd is in kPa.
        f = 1.176 * (990 / (pd * 10)) * std::sqrt((T + 273) / 298) - 0.176;
        break;
    }
    case Norma::Din70020:
        // This form works on total pressure, so humidity has no effect.
        if (P <= 0 || T + 273 <= 0)
            return 1;
        f = (1013 / P) * std::sqrt((T + 273) / 293);
        break;
    case Norma::SaeJ607: {
        const double pd_inhg = PresionAireSeco(T, P, H) * 10 / kMbarPorInHg;
        // Celsius to Fahrenheit to Rankine: 25 C gives 537.
        const double rankine = T * 1.8 + 32 + 460;
        if (pd_inhg == 0 || rankine <= 0)
            return 1;
        f = (29.92 / pd_inhg) * std::sqrt(rankine / 520);
        break;
    }
    }
    // The forms that subtract a constant can drop to 0 or below at a high pd.
    return std::isfinite(f) && f > 0 ? f : 1;
}

CorreccionAtmosferica CorreccionDe(const Entorno &n, double T, double P, double H)
{
    CorreccionAtmosferica c;
    c.norma = NormaDeAjuste(n.g.norma);
    // The standard is already filled in here, but activa stays false and the factor 1.
    if (!n.g.chkNorma)
        return c;
    c.activa = true;
    c.factor = FactorNorma(c.norma, T, P, H);
    return c;
}

QString TextoCorreccion(const CorreccionAtmosferica &c)
{
    return c.activa ? NombreNorma(c.norma) + u' ' + FormatoDecimal(c.factor, 4) : QStringLiteral("off");
}

} // namespace qx4
