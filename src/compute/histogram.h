// The ratio histogram: how often each transmission ratio (engine rpm per roller speed, in steps
// of 0.1) occurs while the roller accelerates. Its most frequent ratio is the estimate used when
// a test has no ratio.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace qx4 {

class PisoCalculo;
class Muestras;
struct DatosEnsayo;

class HistogramaRelacion {
public:
    explicit HistogramaRelacion(PisoCalculo &n);

    static constexpr int kBins = 3001; // bin t: ratios from t/10 to just below (t+1)/10

    std::array<int32_t, kBins> cuentas{};
    int32_t cuenta_pico = 0;
    int16_t ratio_max = 0, ratio_min = 2500;
    float ratio_moda = 0;
    // The ratio to its real resolution: engine rpm against roller speed over the samples of
    // the mode's neighbourhood (0 when they do not tell it).
    double ratio_fino = 0;
    bool hay_ensayo = false;

    // Over the samples m of test d (its sample count, diameter and channel list); nothing for
    // a test that is not listed. runs/resumen_fila.h has it for a row of the table.
    void Calcular(const Muestras &m, const DatosEnsayo &d);
    // The estimate a test without a ratio takes, as its cell holds it: the mode to 0.1, or with
    // the zero-lag evaluation on the ratio to its real resolution, to 0.01.
    QString TextoRatioEstimado() const;

private:
    PisoCalculo &n;
};

} // namespace qx4
