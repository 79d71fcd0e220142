/*
 * Carries eight scale values between the global state and editable text. LeerEscalas formats them,
 * NormalizarCampoEscala tidies one field and AplicarEscalas parses them back. Parsing goes through
 * Finito, which turns an infinity or NaN into 0 before anything is stored.
 */
#include "plot/manual_scales.h"

#include "plot/piso_graficos.h"
#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qx4 {

const char *const kEtiquetasEscala[kCamposEscala] = {
    "Tiempo", "rpm/kmh min1", "rpm/kmh max1", "rpm min2", "rpm max2", "CV", "Par", "Rpm motor",
};

namespace {

double Finito(const QString &t)
{
    const double v = Val(t);
    return std::isfinite(v) ? v : 0.0;
}

float Single(const QString &t)
{
    const double v = Finito(t);
    // The clamp comes before the cast because a finite double can exceed float: 1e300 is stored as
    // the largest float.
    constexpr double m = std::numeric_limits<float>::max();
    return float(std::clamp(v, -m, m));
}

} // namespace

int DecimalesCampoEscala(const PisoGraficos &n, int campo)
{
    switch (campo) {
    case 5: return n.canal.Decimales(n.canal.linea_canal2);
    case 6: return n.canal.Decimales(n.canal.linea_canal3);
    case 0:
    case 7: return 1;
    default: return 0;
    }
}

CamposEscala LeerEscalas(const PisoGraficos &n)
{
    const GlobalState &g = n.g;
    // This order is the field numbering: AplicarEscalas, DecimalesCampoEscala and kEtiquetasEscala
    // use the same positions, so all four must change together.
    const double v[kCamposEscala] = {g.MAX_SEC,  double(g.MIN_RPM1), double(g.MAX_RPM1), double(g.MIN_RPM2),
                                     double(g.MAX_RPM2), g.MAX_POT, g.MAX_PAR, double(g.MAX_RPM_MOTOR)};
    CamposEscala c;
    for (int i = 0; i < kCamposEscala; ++i)
        c[size_t(i)] = FormatoDecimal(v[i], DecimalesCampoEscala(n, i));
    return c;
}

QString NormalizarCampoEscala(const QString &texto) { return TextoCorto(Finito(texto)); }

void AplicarEscalas(PisoGraficos &n, const CamposEscala &c, bool manual)
{
    GlobalState &g = n.g;
    g.autoscale = manual ? 0 : -1;
    g.MAX_SEC = Single(c[0]);
    g.MIN_RPM1 = CLng(Finito(c[1]));
    g.MAX_RPM1 = CLng(Finito(c[2]));
    g.MIN_RPM2 = CLng(Finito(c[3]));
    g.MAX_RPM2 = CLng(Finito(c[4]));
    g.MAX_POT = Single(c[5]);
    g.MAX_PAR = Single(c[6]);
    g.MAX_RPM_MOTOR = CLng(Finito(c[7]));
}

} // namespace qx4
