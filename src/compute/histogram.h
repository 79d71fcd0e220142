// The ratio histogram: how often each transmission ratio (engine rpm per roller speed, in steps
// of 0.1) occurs while the roller accelerates. Its most frequent ratio is the estimate used when
// a test has no ratio.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace qx4 {

class Nucleo;
class Lienzo;
class Muestras;

class HistogramaRelacion {
public:
    explicit HistogramaRelacion(Nucleo &n);

    static constexpr int kBins = 3001; // bin t: ratios from t/10 to just below (t+1)/10

    std::array<int32_t, kBins> cuentas{};
    int32_t cuenta_pico = 0;
    int16_t ratio_max = 0, ratio_min = 2500;
    float ratio_moda = 0;
    // The ratio to its real resolution: engine rpm against roller speed over the samples of
    // the mode's neighbourhood (0 when they do not tell it).
    double ratio_fino = 0;
    bool hay_ensayo = false;

    // The current test (row ensayo_actual) from the per-test store.
    void Calcular();
    // The same over a given matrix (the working matrix at the end of a run, before it is
    // stored), with the current row's sample count, diameter and channel list.
    void Calcular(const Muestras &m);
    // The estimate a test without a ratio takes, as its cell holds it: the mode to 0.1, or with
    // the zero-lag evaluation on the ratio to its real resolution, to 0.01.
    QString TextoRatioEstimado() const;
    // The histogram on a target of its own (the histogram window's picture).
    void Dibujar(Lienzo &l) const;

private:
    Nucleo &n;
};

} // namespace qx4
