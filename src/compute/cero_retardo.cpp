#include "compute/cero_retardo.h"

#include "base/samples.h"

#include <algorithm>
#include <cmath>

namespace qx4 {

namespace {

constexpr double kRadPorRpm = 0.104719755119; // 2 pi / 60

// Stage k of the acceleration cascade is (stage k + stage k-1) / 2, primed with the first
// value; v is the series, smoothed in place in the given direction.
void Cascada(std::vector<double> &v, int etapas, bool hacia_atras)
{
    if (v.empty() || etapas <= 0)
        return;
    std::vector<double> st(size_t(etapas) + 1, hacia_atras ? v.back() : v.front());
    const size_t n = v.size();
    for (size_t j = 0; j < n; ++j) {
        double &x = v[hacia_atras ? n - 1 - j : j];
        double anterior = x;
        for (int k = 1; k <= etapas; ++k) {
            st[size_t(k)] = (st[size_t(k)] + anterior) / 2;
            anterior = st[size_t(k)];
        }
        x = anterior;
    }
}

} // namespace

void CalcularCeroRetardo(const EntradaCeroRetardo &e, SerieCeroRetardo &s)
{
    s.desde = e.desde;
    s.hasta = e.desde - 1;
    s.omega.clear();
    s.alfa.clear();
    if (!e.m || e.hasta < e.desde || e.desde < 0 || e.hasta >= int64_t(e.m->filas()))
        return;
    const Muestras &m = *e.m;
    int64_t fin = e.hasta;
    if (e.para_en_negativo)
        for (int64_t i = e.desde; i <= e.hasta; ++i)
            if (m(i, 0) < 0) {
                fin = i;
                break;
            }
    const size_t n = size_t(fin - e.desde + 1);
    s.hasta = fin;
    s.omega.resize(n);
    s.alfa.resize(n);
    std::vector<double> &w = s.omega, &a = s.alfa;

    // Speed: the step's filter forward, then the same filter backward over its output.
    const double fv = e.filtrov, peso = 1 / (fv + 1);
    for (size_t j = 0; j < n; ++j) {
        const double x = double(m(e.desde + int64_t(j), 0)) * kRadPorRpm * e.des;
        w[j] = j == 0 || !std::isfinite(w[j - 1]) ? x : (fv * w[j - 1] + x) * peso;
    }
    for (size_t j = n - 1; j-- > 0;)
        w[j] = (fv * w[j + 1] + w[j]) * peso;

    // Acceleration: the difference centred on the sample (one-sided at the ends), so that it
    // belongs to the sample's time as the speed does.
    const double fs = e.muestras_por_segundo;
    for (size_t j = 0; j < n; ++j) {
        const size_t a0 = j > 0 ? j - 1 : 0, a1 = std::min(j + 1, n - 1);
        a[j] = a1 > a0 ? (w[a1] - w[a0]) * fs / double(a1 - a0) : 0;
        if (e.columna_celda >= 0 && e.inercia != 0) {
            const double c = m.Leer(e.desde + int64_t(j) - 1, e.columna_celda) / e.inercia;
            if (std::isfinite(c))
                a[j] += c;
        }
    }
    Cascada(a, std::clamp(e.etapas, 0, 50), false);
    Cascada(a, std::clamp(e.etapas, 0, 50), true);
}

} // namespace qx4
