#include "compute/histogram.h"

#include "base/channel_table.h"
#include "base/numbers.h"
#include "compute/piso_calculo.h"
#include "compute/proceso.h"

#include <algorithm>
#include <cmath>

namespace qx4 {

namespace {
constexpr double kPi = 3.1415926535;
} // namespace

HistogramaRelacion::HistogramaRelacion(PisoCalculo &nucleo) : n(nucleo) {}

void HistogramaRelacion::Calcular(const Muestras &m, const DatosEnsayo &d)
{
    cuenta_pico = 0;
    ratio_max = 0;
    ratio_min = 2500;
    ratio_fino = 0;
    hay_ensayo = d.valida;
    if (!hay_ensayo)
        return;
    cuentas.fill(0);
    ratio_moda = 0;

    const int64_t cuenta = d.cuenta;
    const double v = d.diametro / 1000 * kPi / 60 * 3.6;
    // The engine rpm is where the test's own channel list puts it.
    TablaCanales mapa = n.canal;
    MapaCanales(mapa, d.canales);
    const int c_rpm = mapa.linea_canal1 >= 0 && mapa.linea_canal1 < kMaxCanales
                          ? mapa.columna_canal[size_t(mapa.linea_canal1)]
                          : -1;
    const bool vehiculo = n.g.vehiculo != 0;

    const int64_t hasta = std::min<int64_t>(cuenta, int64_t(m.filas()) - 1);
    for (int64_t i = 100; i <= hasta; ++i) {
        const double rodillo = m(i, 0);
        int t = 0;
        if (rodillo != 0 && rodillo - m(i - 1, 0) > 0) {
            const double motor = m.Leer(i, c_rpm);
            double u = 0;
            if (!vehiculo)
                u = motor / rodillo * 10;
            else if (v != 0)
                u = motor / rodillo / v * 10;
            // Negative (or undefined) ratios have no bin of their own; they count with bin 0.
            t = u >= 3000 ? 3000 : u > 0 ? int(std::floor(u)) : 0;
            ratio_max = std::max<int16_t>(ratio_max, int16_t(t));
            ratio_min = std::min<int16_t>(ratio_min, int16_t(t));
        }
        cuentas[size_t(t)] += 1;
        if (cuentas[size_t(t)] > cuenta_pico && t > 10) {
            cuenta_pico = cuentas[size_t(t)];
            ratio_moda = float(t);
        }
    }
    const int moda = int(ratio_moda);
    ratio_moda = std::min(ratio_moda / 10, 250.0f);

    // The fine ratio: engine rpm = ratio x roller speed, fitted by least squares over the
    // accelerating samples whose ratio lies within 3 % of the mode (a slipping clutch or a
    // spinning wheel stays out, as in the mode). The engine rpm and the roller speed are not
    // read at quite the same instant, so a term in the roller's rise takes up the lag that
    // would otherwise shift the ratio by the acceleration.
    if (moda <= 10 || moda >= 3000)
        return;
    double sxx = 0, sxd = 0, sdd = 0, sxy = 0, sdy = 0;
    int64_t usadas = 0;
    for (int64_t i = 100; i + 1 <= hasta; ++i) {
        const double rodillo = m(i, 0);
        if (!(rodillo != 0 && rodillo - m(i - 1, 0) > 0))
            continue;
        const double escala = vehiculo ? v : 1;
        const double x = rodillo * escala, y = m.Leer(i, c_rpm);
        const double u = y / x * 10;
        if (!std::isfinite(u) || u < moda * 0.97 || u > (moda + 1) * 1.03)
            continue;
        const double d = (double(m(i + 1, 0)) - m(i - 1, 0)) * 0.5 * escala;
        if (!std::isfinite(d))
            continue;
        sxx += x * x;
        sxd += x * d;
        sdd += d * d;
        sxy += x * y;
        sdy += d * y;
        ++usadas;
    }
    if (usadas < 20 || !(sxx > 0))
        return;
    const double det = sxx * sdd - sxd * sxd;
    double k = sxy / sxx;
    // (Without a rise that varies apart from the speed the lag cannot be told.)
    if (det > 1e-9 * sxx * sdd)
        k = (sxy * sdd - sdy * sxd) / det;
    if (std::isfinite(k) && k > 0)
        ratio_fino = std::min(k, 250.0);
}

QString HistogramaRelacion::TextoRatioEstimado() const
{
    if (n.g.cero_retardo && ratio_fino > 0)
        return FormatoDecimal(ratio_fino, 2);
    return FormatoDecimal(ratio_moda, 1);
}

} // namespace qx4
