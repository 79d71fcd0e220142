#include "compute/plausibilidad.h"

#include "base/compiler.h"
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

// A sorting network of two elements.
inline void Ordenar(float &a, float &b)
{
    const float x = a;
    a = std::min(x, b);
    b = std::max(x, b);
}

} // namespace

double SaltoMaximoRpm(double inercia, double rpm0, double dt) { return Salto(inercia, rpm0, dt); }

bool RodilloPosible(double rpm, double anterior, double vmax, double inercia, double dt)
{
    return Posible(rpm, anterior, vmax, inercia, dt);
}

float FiltroRodillo::Filtrar(float v)
{
    if (Posible(v, anterior_, vmax_, inercia_, dt_) ||
        (seguidas_ >= kMaxDescartadas && std::isfinite(v) && !(vmax_ > 0 && v > vmax_))) {
        anterior_ = v;
        seguidas_ = 0;
        return v;
    }
    ++seguidas_;
    ++descartadas;
    return anterior_;
}

int64_t DepurarRodillo(Muestras &m, int64_t cuenta, double vmax, double inercia, double dt)
{
    FiltroRodillo f(vmax, inercia, dt);
    const int64_t hasta = std::min<int64_t>(cuenta, m.filas());
    if (hasta <= 0 || m.columnas() <= 0)
        return 0;
    const float v0 = m(0, 0);
    f.Reiniciar(std::isfinite(v0) && !(vmax > 0 && v0 > vmax) ? v0 : 0.0f);
    std::vector<float> v(static_cast<size_t>(hasta));
    std::vector<char> perdida(static_cast<size_t>(hasta), 0);
    for (int64_t i = 0; i < hasta; ++i) {
        const int64_t antes = f.descartadas;
        v[size_t(i)] = f.Filtrar(m(i, 0));
        perdida[size_t(i)] = f.descartadas != antes;
    }
    int64_t cambiadas = f.descartadas;
    // A stored curve has both sides of a dropped sample: it is read off the line between them.
    for (int64_t i = 0; i < hasta; ++i) {
        if (!perdida[size_t(i)])
            continue;
        int64_t j = i;
        while (j < hasta && perdida[size_t(j)])
            ++j;
        if (i > 0 && j < hasta)
            for (int64_t k = i; k < j; ++k)
                v[size_t(k)] = float(v[size_t(i - 1)] + (v[size_t(j)] - v[size_t(i - 1)]) * double(k - i + 1) / double(j - i + 1));
        i = j;
    }

    // A spike against what the pairs of samples around it say (the mean of the k-th before and
    // the k-th after, k = 1..4, the median of those), measured in the curve's own step there
    // (the upper median of the 8 steps in the window): a smooth pull, its start from a standing
    // roller and its turns stay as they are. A window with a value not above 0 (a standing
    // roller) is left alone; a replaced value is above 0 as its neighbours are, so where those
    // windows are is known before the loop.
    int64_t parado = -1000; // the last row at or before i + 4 whose value is not above 0
    for (int64_t j = 0; j < std::min<int64_t>(4, hasta); ++j)
        if (!(v[size_t(j)] > 0))
            parado = j;
    for (int64_t i = 4; i + 4 < hasta; ++i) {
        if (!(v[size_t(i + 4)] > 0))
            parado = i + 4;
        if (parado >= i - 4)
            continue;
        const float *c = v.data() + (i - 4);
        // The middle two of the four pair means.
        float w0 = (c[3] + c[5]) / 2, w1 = (c[2] + c[6]) / 2, w2 = (c[1] + c[7]) / 2, w3 = (c[0] + c[8]) / 2;
        Ordenar(w0, w1);
        Ordenar(w2, w3);
        const double prevista = (double(std::max(w0, w2)) + std::min(w1, w3)) / 2;
        float p[8];
        QX4_UNROLL(8)
        for (int k = 0; k < 8; ++k)
            p[k] = std::fabs(c[k + 1] - c[k]);
        static constexpr int kRed[19][2] = {{0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6},
                                            {3, 7}, {0, 1}, {2, 3}, {4, 5}, {6, 7}, {2, 4}, {3, 5},
                                            {1, 4}, {3, 6}, {1, 2}, {3, 4}, {5, 6}};
        QX4_UNROLL(19)
        for (const auto &r : kRed)
            Ordenar(p[r[0]], p[r[1]]);
        if (std::fabs(double(c[4]) - prevista) > 2 * double(p[4]) + 2) {
            v[size_t(i)] = float(prevista);
            ++cambiadas;
        }
    }
    for (int64_t i = 0; i < hasta; ++i)
        m(i, 0) = v[size_t(i)];
    return cambiadas;
}

} // namespace qx4
