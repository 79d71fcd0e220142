#include "compute/plausibilidad.h"

#include "base/samples.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qx4 {

namespace {
constexpr double kRadPorRpm = 0.104719755119659; // 2 pi / 60

// The bodies of SaltoMaximoRpm and RodilloPosible, inline for the loop over a stored column.
inline double Salto(double inercia, double rpm0, double dt)
{
    // An unknown inertia says nothing about the jump: only the channel's maximum holds then.
    if (!(inercia > 0) || !(dt > 0))
        return HUGE_VAL;
    const double omega = std::fabs(rpm0) * kRadPorRpm;
    double alfa = kParMaximoRodillo / inercia;
    if (omega > 0)
        alfa = std::min(alfa, kPotenciaMaximaRodillo / (inercia * omega));
    // Also over one step: the speed reached may be far above rpm0 at low speed.
    return alfa * dt / kRadPorRpm;
}

inline bool Posible(double rpm, double anterior, double vmax, double inercia, double dt)
{
    if (!std::isfinite(rpm) || (vmax > 0 && rpm > vmax))
        return false;
    // Negative values only come from files, where they end the curve: they stay.
    if (rpm <= 0 || anterior <= 0)
        return true;
    return std::fabs(rpm - anterior) <= Salto(inercia, std::min(rpm, anterior), dt);
}

} // namespace

double SaltoMaximoRpm(double inercia, double rpm0, double dt) { return Salto(inercia, rpm0, dt); }

bool RodilloPosible(double rpm, double anterior, double vmax, double inercia, double dt)
{
    return Posible(rpm, anterior, vmax, inercia, dt);
}

int64_t ContarImposibles(const Muestras &m, int64_t cuenta, double vmax)
{
    const int64_t hasta = std::min<int64_t>(cuenta, m.filas());
    if (hasta <= 0 || m.columnas() <= 0)
        return 0;
    int64_t fuera = 0;
    for (int64_t i = 0; i < hasta; ++i)
        fuera += RodilloImposible(m(i, 0), vmax);
    return fuera;
}

} // namespace qx4
