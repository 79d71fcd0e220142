#include "compute/histogram.h"

#include "base/channel_table.h"
#include "base/numbers.h"
#include "compute/row_access.h"
#include "plot/canvas.h"

#include <algorithm>
#include <cmath>

namespace qx4 {

namespace {
constexpr double kPi = 3.1415926535;
} // namespace

HistogramaRelacion::HistogramaRelacion(Nucleo &nucleo) : n(nucleo) {}

void HistogramaRelacion::Calcular()
{
    const Muestras *m = MatrizDe(n, n.tabla->ensayo_actual);
    static const Muestras vacia;
    Calcular(m ? *m : vacia);
}

void HistogramaRelacion::Calcular(const Muestras &m)
{
    cuenta_pico = 0;
    ratio_max = 0;
    ratio_min = 2500;
    ratio_fino = 0;
    const int fila = n.tabla->ensayo_actual;
    hay_ensayo = n.tabla->num_ensayos >= 1 && FilaValida(n, fila);
    if (!hay_ensayo)
        return;
    cuentas.fill(0);
    ratio_moda = 0;

    const int64_t cuenta = CLng(Val(CeldaDe(n, fila, col_muestras)));
    const double v = Val(CeldaDe(n, fila, col_diametro)) / 1000 * kPi / 60 * 3.6;
    // The engine rpm is where the test's own channel list puts it.
    TablaCanales mapa = n.canal;
    MapaCanales(mapa, CeldaDe(n, fila, col_canales));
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

void HistogramaRelacion::Dibujar(Lienzo &L) const
{
    L.ColorFondo(0xFFFFFF);
    L.Limpiar();
    L.AnchoLinea(1);
    L.EstiloLinea(0);
    L.ColorTinta(0);
    if (!hay_ensayo || cuenta_pico == 0)
        return;

    const double base = L.Alto() - 500;
    L.Linea(0, base, L.Ancho(), base, 0);
    const double s = (L.Ancho() - 500) / 2500;
    auto xDe = [s](int t) { return s * t + 100; };
    for (int t = 0; t <= 2500; t += 100) {
        L.Linea(xDe(t), base, xDe(t), base + 200, 0);
        L.Texto(xDe(t), base + 200, QString::number(t / 10));
    }
    L.AnchoLinea(2);
    const double k = base / cuenta_pico;
    for (int t = 0; t <= 2500; t += 10)
        L.Linea(xDe(t), base - k * cuentas[size_t(t)], xDe(t), base, 0);

    const int t = std::clamp(int(CInt(double(ratio_moda) * 10)), 0, kBins - 1);
    L.Caja(xDe(t), 0, xDe(t) + 400, 200, 0xFF0000, true);
    L.ColorTinta(0xFFFFFF);
    L.Texto(xDe(t), 0, FormatoDecimal(ratio_moda, 1));
    L.Linea(xDe(t), base - k * cuentas[size_t(t)], xDe(t), base, 0xFF0000);
    L.ColorTinta(0);
}

} // namespace qx4
