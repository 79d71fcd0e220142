#include "compute/cero_retardo.h"

#include "base/compiler.h"
#include "base/samples.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstddef>
#include <cmath>

namespace qx4 {

namespace {

constexpr double kRadPorRpm = 0.104719755119; // 2 pi / 60
constexpr int kMaxEtapas = 50;

// One pass of the acceleration cascade over v, in place, in the given direction: stage k is
// (stage k + stage k-1) / 2, all stages primed with the first value met. With N stages known
// when compiled the stages stay in registers; N < 0 takes `etapas`.
template <int N>
void Cascada(double *v, size_t n, int etapas, bool hacia_atras)
{
    std::array<double, (N < 0 ? kMaxEtapas : N) + 1> st;
    const int k_max = N >= 0 ? N : etapas;
    st.fill(hacia_atras ? v[n - 1] : v[0]);
    const ptrdiff_t paso = hacia_atras ? -1 : 1;
    double *x = hacia_atras ? v + n - 1 : v;
    for (size_t j = 0; j < n; ++j, x += paso) {
        double anterior = *x;
        QX4_UNROLL(16)
        for (int k = 1; k <= k_max; ++k) {
            st[size_t(k)] = 0.5 * st[size_t(k)] + 0.5 * anterior;
            anterior = st[size_t(k)];
        }
        *x = anterior;
    }
}

void Cascada(double *v, size_t n, int etapas, bool hacia_atras)
{
    switch (etapas) {
    case 0: return;
    case 5: return Cascada<5>(v, n, etapas, hacia_atras);
    case 6: return Cascada<6>(v, n, etapas, hacia_atras);
    case 7: return Cascada<7>(v, n, etapas, hacia_atras);
    case 8: return Cascada<8>(v, n, etapas, hacia_atras);
    default: return Cascada<-1>(v, n, etapas, hacia_atras);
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
    double *const w = s.omega.data(), *const a = s.alfa.data();

    // Speed: the step's filter forward, then the same filter backward over its output. As in
    // the step, a value that is not a finite single (an unreadable sample) leaves the filter
    // where it was, so that one bad sample does not spread over the test.
    auto cabe = [](double v) { return std::fabs(v) <= double(FLT_MAX); };
    // (fv y + x) / (fv + 1) written so that the recurrence is one multiply-add.
    const double fv = e.filtrov, peso = 1 / (fv + 1), previo = fv * peso, escala = kRadPorRpm * e.des * peso;
    double y = double(m(e.desde, 0)) * kRadPorRpm * e.des;
    if (!cabe(y))
        y = 0;
    w[0] = y;
    for (size_t j = 1; j < n; ++j) {
        const double o = previo * y + double(m(e.desde + int64_t(j), 0)) * escala;
        if (cabe(o))
            y = o;
        w[j] = y;
    }
    for (size_t j = n - 1; j-- > 0;) {
        const double o = previo * w[j + 1] + peso * w[j];
        if (cabe(o))
            w[j] = o;
    }

    // Acceleration: the difference centred on the sample (one-sided at the ends), so that it
    // belongs to the sample's time as the speed does.
    const double fs = e.muestras_por_segundo;
    if (n == 1) {
        a[0] = 0;
    } else {
        a[0] = (w[1] - w[0]) * fs;
        for (size_t j = 1; j + 1 < n; ++j)
            a[j] = (w[j + 1] - w[j - 1]) * (fs * 0.5);
        a[n - 1] = (w[n - 1] - w[n - 2]) * fs;
    }
    if (e.columna_celda >= 0 && e.inercia != 0)
        for (size_t j = 0; j < n; ++j) {
            const double c = m.Leer(e.desde + int64_t(j) - 1, e.columna_celda) / e.inercia;
            if (std::isfinite(c))
                a[j] += c;
        }
    const int etapas = std::clamp(e.etapas, 0, kMaxEtapas);
    Cascada(a, n, etapas, false);
    Cascada(a, n, etapas, true);
}

} // namespace qx4
