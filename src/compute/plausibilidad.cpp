#include "compute/plausibilidad.h"

#include "base/samples.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qx4 {

namespace {
constexpr double kRadPorRpm = 0.104719755119659; // 2 pi / 60
}

double SaltoMaximoRpm(double inercia, double rpm0, double dt)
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

bool RodilloPosible(double rpm, double anterior, double vmax, double inercia, double dt)
{
    if (!std::isfinite(rpm) || (vmax > 0 && rpm > vmax))
        return false;
    // Negative values only come from files, where they end the curve: they stay.
    if (rpm <= 0 || anterior <= 0)
        return true;
    return std::fabs(rpm - anterior) <= SaltoMaximoRpm(inercia, std::min(rpm, anterior), dt);
}

float FiltroRodillo::Filtrar(float v)
{
    if (RodilloPosible(v, anterior_, vmax_, inercia_, dt_) ||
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
    std::vector<bool> perdida(static_cast<size_t>(hasta), false);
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
    // the k-th after, k = 1..kVentana, the median of those), measured in the curve's own step
    // there: a smooth pull, its start from a standing roller and its turns stay as they are.
    constexpr int kVentana = 4;
    std::vector<float> w, pasos;
    for (int64_t i = kVentana; i + kVentana < hasta; ++i) {
        w.clear();
        pasos.clear();
        bool parado = false;
        for (int64_t j = i - kVentana; j <= i + kVentana; ++j) {
            parado = parado || !(v[size_t(j)] > 0);
            if (j > i - kVentana)
                pasos.push_back(std::fabs(v[size_t(j)] - v[size_t(j) - 1]));
        }
        if (parado)
            continue;
        for (int k = 1; k <= kVentana; ++k)
            w.push_back((v[size_t(i - k)] + v[size_t(i + k)]) / 2);
        std::sort(w.begin(), w.end());
        const double prevista = (double(w[kVentana / 2 - 1]) + w[kVentana / 2]) / 2;
        std::nth_element(pasos.begin(), pasos.begin() + std::ptrdiff_t(pasos.size() / 2), pasos.end());
        const double paso = pasos[pasos.size() / 2];
        if (std::fabs(double(v[size_t(i)]) - prevista) > 2 * paso + 2) {
            v[size_t(i)] = float(prevista);
            ++cambiadas;
        }
    }
    for (int64_t i = 0; i < hasta; ++i)
        m(i, 0) = v[size_t(i)];
    return cambiadas;
}

} // namespace qx4
