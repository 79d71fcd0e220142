#include "compute/cero_retardo.h"

#include "base/compiler.h"
#include "base/entorno.h"
#include "base/samples.h"
#include "base/textos.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <vector>

namespace qx4 {

namespace {

constexpr double kRadPorRpm = 0.104719755119; // 2 pi / 60
constexpr int kMaxEtapas = 50;
// The smoothing's spread in speed, as a share of the pull's top speed: wide enough for the
// period counter's steps to vanish, narrow enough for a pull's shape to stay.
constexpr double kParteDeLaVelocidad = 0.015;
// The error the speed's own noise may leave in the acceleration, as a share of the pull's.
constexpr double kRuidoAdmitido = 5e-4;
// Spreads beyond the settings' filters times this one smooth nothing that matters any more.
constexpr double kEscalaMaxima = 8;
// And less than this much of them leaves the counter's noise in a quick pull.
constexpr double kEscalaMinima = 0.35;

// One pass of a cascade of first-order stages over v, in place, in the given direction: stage k
// is a x stage k + (1 - a) x stage k-1, all stages primed with the first value met. With N
// stages known when compiled the stages stay in registers; N < 0 takes `etapas`.
template <int N>
void Cascada(double *v, size_t n, int etapas, double a, bool hacia_atras)
{
    std::array<double, (N < 0 ? kMaxEtapas : N) + 1> st;
    const int k_max = N >= 0 ? N : etapas;
    st.fill(hacia_atras ? v[n - 1] : v[0]);
    const ptrdiff_t paso = hacia_atras ? -1 : 1;
    const double b = 1 - a;
    double *x = hacia_atras ? v + n - 1 : v;
    for (size_t j = 0; j < n; ++j, x += paso) {
        double anterior = *x;
        QX4_UNROLL(16)
        for (int k = 1; k <= k_max; ++k) {
            st[size_t(k)] = a * st[size_t(k)] + b * anterior;
            anterior = st[size_t(k)];
        }
        *x = anterior;
    }
}

void Cascada(double *v, size_t n, int etapas, double a, bool hacia_atras)
{
    if (n == 0)
        return;
    switch (etapas) {
    case 0: return;
    case 1: return Cascada<1>(v, n, etapas, a, hacia_atras);
    case 5: return Cascada<5>(v, n, etapas, a, hacia_atras);
    case 6: return Cascada<6>(v, n, etapas, a, hacia_atras);
    case 7: return Cascada<7>(v, n, etapas, a, hacia_atras);
    case 8: return Cascada<8>(v, n, etapas, a, hacia_atras);
    default: return Cascada<-1>(v, n, etapas, a, hacia_atras);
    }
}

// Forward and then backward: the delays of the two directions cancel.
void SinRetardo(double *v, size_t n, int etapas, double a)
{
    Cascada(v, n, etapas, a, false);
    Cascada(v, n, etapas, a, true);
}

// The weight a of a first-order stage whose delay spreads a sample over `varianza` samples
// squared (a / (1 - a)^2 = varianza).
double PesoDeVarianza(double varianza)
{
    if (!(varianza > 0))
        return 0;
    const double b = (std::sqrt(1 + 4 * varianza) - 1) / (2 * varianza);
    return 1 - b;
}

// How the samples of one stretch are smoothed: the speed filter (one stage, weight a_omega)
// and the acceleration cascade (etapas stages, weight a_alfa), both run both ways.
struct Suavizado {
    double a_omega = 0;
    int etapas = 0;
    double a_alfa = 0;
};

// The smoothing in scale: the settings' filters (the speed filter of weight filtrov, the
// cascade of halving stages) with every stage's spread times escala squared.
Suavizado SuavizadoDe(double filtrov, int etapas, double escala)
{
    Suavizado s;
    const double e2 = escala * escala;
    // The speed filter (filtrov y + x) / (filtrov + 1) spreads by filtrov (filtrov + 1); a
    // halving stage by 2.
    s.a_omega = filtrov > 0 ? PesoDeVarianza(filtrov * (filtrov + 1) * e2) : 0;
    s.etapas = etapas;
    s.a_alfa = PesoDeVarianza(2 * e2);
    return s;
}

// Half the curvature (per sample squared) of the least-squares parabola through the m samples
// of x from x[0] on, in steps of paso (+1 or -1).
double Curvatura(const double *x, size_t m, ptrdiff_t paso)
{
    if (m < 5)
        return 0;
    double s[5] = {}, t[3] = {};
    for (size_t k = 0; k < m; ++k) {
        const double u = double(k), y = x[ptrdiff_t(k) * paso];
        double p = 1;
        for (int i = 0; i < 5; ++i, p *= u) {
            s[i] += p;
            if (i < 3)
                t[i] += p * y;
        }
    }
    double a[3][4] = {{s[0], s[1], s[2], t[0]}, {s[1], s[2], s[3], t[1]}, {s[2], s[3], s[4], t[2]}};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            const double f = a[j][i] / a[i][i];
            for (int k = i; k < 4; ++k)
                a[j][k] -= f * a[i][k];
        }
    const double c = a[2][3] / a[2][2];
    return std::isfinite(c) ? c : 0;
}

// Samples beyond an end of a stretch: mirrored through its end sample (x[-k] = 2 x[0] - x[k])
// and bent by the curvature of the samples next to the end, so that the rise goes on as it
// went, with its slope and its bend, and no end pulls the values next to it towards its own.
void Extender(std::vector<double> &v, size_t margen, size_t ajuste)
{
    const size_t n = v.size() - 2 * margen;
    if (n == 0)
        return;
    double *const x = v.data() + margen;
    const size_t m = std::min(ajuste, n);
    const double c0 = Curvatura(x, m, 1), c1 = Curvatura(x + n - 1, m, -1);
    for (size_t k = 1; k <= margen; ++k) {
        // (Past the whole stretch the mirror has nothing more to give: the extension stops.)
        const size_t d = std::min(k, n - 1);
        const double k2 = double(d) * double(d);
        x[-ptrdiff_t(k)] = 2 * x[0] - x[d] + 2 * c0 * k2;
        x[n - 1 + k] = 2 * x[n - 1] - x[n - 1 - d] + 2 * c1 * k2;
    }
}

// Speed (rad/s) and acceleration (rad/s2) of one stretch of speeds w (rad/s, already held over
// bad samples), with the load cell's acceleration `celda` (empty without one). The smoothing is
// applied twice and the difference taken back (2 S(x) - S(S(x))): a smoothing flattens a curve
// by its curvature times its spread, and that second pass takes most of it back, so that fast
// pulls keep their shape without giving up the smoothing that slow ones need.
void Tramo(const double *w, const double *celda, size_t n, double fs, const Suavizado &s, size_t margen,
           size_t ajuste, double *omega, double *alfa)
{
    if (n == 1) {
        omega[0] = w[0];
        alfa[0] = 0;
        return;
    }
    const size_t m = std::min(margen, n - 1);
    const size_t total = n + 2 * m;
    std::vector<double> w1(total), w2, a1(total), a2;
    std::copy(w, w + n, w1.begin() + ptrdiff_t(m));
    Extender(w1, m, ajuste);
    SinRetardo(w1.data(), total, s.a_omega > 0 ? 1 : 0, s.a_omega);
    w2 = w1;
    SinRetardo(w2.data(), total, s.a_omega > 0 ? 1 : 0, s.a_omega);
    for (size_t j = 0; j < n; ++j)
        omega[j] = 2 * w1[j + m] - w2[j + m];

    // The difference centred on the sample (one-sided at the ends of the mirrored stretch), so
    // that it belongs to the sample's time as the speed does.
    a1[0] = (w1[1] - w1[0]) * fs;
    for (size_t j = 1; j + 1 < total; ++j)
        a1[j] = (w1[j + 1] - w1[j - 1]) * (fs * 0.5);
    a1[total - 1] = (w1[total - 1] - w1[total - 2]) * fs;
    if (celda) {
        std::vector<double> c(total);
        std::copy(celda, celda + n, c.begin() + ptrdiff_t(m));
        Extender(c, m, ajuste);
        for (size_t j = 0; j < total; ++j)
            a1[j] += c[j];
    }
    SinRetardo(a1.data(), total, s.etapas, s.a_alfa);
    a2 = a1;
    SinRetardo(a2.data(), total, s.a_omega > 0 ? 1 : 0, s.a_omega);
    SinRetardo(a2.data(), total, s.etapas, s.a_alfa);
    for (size_t j = 0; j < n; ++j)
        alfa[j] = 2 * a1[j + m] - a2[j + m];
}

// Third differences of a smooth rise are next to nothing; of independent errors of spread e
// they spread by e x sqrt(20). Their median absolute size gives e without a wild sample
// weighing in.
double RuidoDe(const double *w, size_t n)
{
    if (n < 8)
        return 0;
    std::vector<double> d;
    d.reserve(n);
    for (size_t j = 1; j + 2 < n; ++j)
        d.push_back(std::fabs(w[j + 2] - 3 * w[j + 1] + 3 * w[j] - w[j - 1]));
    std::nth_element(d.begin(), d.begin() + ptrdiff_t(d.size() / 2), d.end());
    return d[d.size() / 2] * 1.4826 / std::sqrt(20.0);
}

// The typical acceleration of a rise: the median of its slopes over `h` samples each way,
// among those that are a real rise (above a fifth of the steepest tenth): however long the
// engine idled before the pull, the pull's own rate.
double AceleracionTipica(const double *w, size_t n, double fs)
{
    const size_t h = 10;
    std::vector<double> a;
    for (size_t j = h; j + h < n; j += h) {
        const double v = (w[j + h] - w[j - h]) * fs / double(2 * h);
        if (v > 0)
            a.push_back(v);
    }
    if (a.empty())
        return 0;
    std::sort(a.begin(), a.end());
    const double alta = a[a.size() - 1 - a.size() / 10];
    std::vector<double> b;
    for (double v : a)
        if (v >= 0.2 * alta)
            b.push_back(v);
    return b[b.size() / 2];
}

// The spread of the acceleration's error for independent speed errors of spread 1 (rad/s):
// the size of the smoothing's response to one sample.
double GananciaRuido(double fs, const Suavizado &s, size_t margen)
{
    const size_t n = 4 * margen + 1;
    std::vector<double> impulso(n, 0.0), omega(n), alfa(n);
    impulso[n / 2] = 1;
    Tramo(impulso.data(), nullptr, n, fs, s, 0, 0, omega.data(), alfa.data());
    double suma = 0;
    for (double a : alfa)
        suma += a * a;
    return std::sqrt(suma);
}

// The fractional index of the top of x[0..n): the vertex of the least-squares parabola through
// the samples around the highest one that lie within a hundredth of it; false when there is no
// such top (the highest sample at an end, or no bend).
bool Vertice(const double *x, size_t n, double *f, double *fa, double *fb)
{
    if (n < 5)
        return false;
    const size_t k = size_t(std::max_element(x, x + n) - x);
    const double tope = x[k];
    if (!(tope > 0) || !std::isfinite(tope))
        return false;
    const double umbral = tope * 0.99;
    size_t a = k, b = k;
    while (a > 0 && x[a - 1] >= umbral)
        --a;
    while (b + 1 < n && x[b + 1] >= umbral)
        ++b;
    if (a == 0 || b + 1 == n || b - a < 4)
        return false;
    double s[5] = {}, t[3] = {};
    for (size_t j = a; j <= b; ++j) {
        const double u = double(j) - double(k), y = x[j] / tope;
        double q = 1;
        for (int i = 0; i < 5; ++i, q *= u) {
            s[i] += q;
            if (i < 3)
                t[i] += q * y;
        }
    }
    double m[3][4] = {{s[0], s[1], s[2], t[0]}, {s[1], s[2], s[3], t[1]}, {s[2], s[3], s[4], t[2]}};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            const double r = m[j][i] / m[i][i];
            for (int c = i; c < 4; ++c)
                m[j][c] -= r * m[i][c];
        }
    const double c2 = m[2][3] / m[2][2];
    const double c1 = (m[1][3] - m[1][2] * c2) / m[1][1];
    if (!(c2 < 0))
        return false;
    const double v = double(k) - c1 / (2 * c2);
    if (!std::isfinite(v) || v < double(a) || v > double(b))
        return false;
    *f = v;
    *fa = double(a);
    *fb = double(b);
    return true;
}

} // namespace

QString ClaveEvaluacion(bool cero_retardo)
{
    return cero_retardo ? QStringLiteral("zero-lag") : QStringLiteral("causal");
}

QString TextoEvaluacion(const Entorno &n, bool cero_retardo)
{
    const QString t = n.idioma.Caption(cero_retardo ? txt::kRptZeroLag : txt::kRptCausal);
    return t.isEmpty() ? QStringLiteral("Evaluation: ") + ClaveEvaluacion(cero_retardo) : t;
}

bool VelocidadDePeriodos(double rpm, int64_t k, double *centro)
{
    if (k <= 0 || !(rpm >= 1) || rpm != std::floor(rpm) || rpm > double(k))
        return false;
    const double K = double(k);
    // The periods whose speed is this one: floor(K / r) = rpm.
    const double r_max = std::floor(K / rpm), r_min = std::floor(K / (rpm + 1)) + 1;
    if (r_min > r_max)
        return false;
    // The speeds whose period rounds to one of them.
    const double bajo = K / (r_max + 0.5), alto = r_min > 0.5 ? K / (r_min - 0.5) : K;
    *centro = 0.5 * (bajo + alto);
    return true;
}

void CalcularCeroRetardo(const EntradaCeroRetardo &e, SerieCeroRetardo &s)
{
    s.desde = e.desde;
    s.hasta = e.desde - 1;
    s.omega.clear();
    s.alfa.clear();
    s.pico_potencia = s.pico_par = {};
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

    // Speeds in rad/s with the speed factor. A value that is not a finite single (an unreadable
    // sample) has no speed to give: the evaluation takes the line between the readable samples
    // on either side, so that one bad sample neither spreads over the test nor bends it.
    auto cabe = [](double v) { return std::fabs(v) <= double(FLT_MAX); };
    std::vector<double> w(n);
    const double escala = kRadPorRpm * e.des;
    // Speeds from periods of whole clock counts: each one the middle of the speeds it stands for.
    // (A row where the decoder averaged two readings holds a speed of no period; a few such
    // keep their value.)
    bool periodos = false;
    if (e.constante_rpm > 0) {
        size_t si = 0, no = 0;
        for (size_t j = 0; j < n; ++j) {
            const double v = m(e.desde + int64_t(j), 0);
            double c;
            if (v > 0)
                ++(VelocidadDePeriodos(v, e.constante_rpm, &c) ? si : no);
        }
        periodos = si >= 20 && no <= std::max<size_t>(2, si / 100);
    }
    size_t anterior = n; // last readable sample, n: none yet
    for (size_t j = 0; j < n; ++j) {
        double v = m(e.desde + int64_t(j), 0);
        if (periodos && v > 0)
            VelocidadDePeriodos(v, e.constante_rpm, &v);
        const double o = v * escala;
        if (!cabe(o))
            continue;
        w[j] = o;
        // The gap since the last readable sample: along the line between the two, or at this
        // one's value when the stretch starts with it.
        const size_t desde_hueco = anterior == n ? 0 : anterior + 1;
        for (size_t k = desde_hueco; k < j; ++k)
            w[k] = anterior == n ? o : w[anterior] + (o - w[anterior]) * double(k - anterior) / double(j - anterior);
        anterior = j;
    }
    // (Nothing readable at all: a roller at rest. Unreadable samples at the end keep the last.)
    for (size_t k = anterior == n ? 0 : anterior + 1; k < n; ++k)
        w[k] = anterior == n ? 0 : w[anterior];
    std::vector<double> celda;
    if (e.columna_celda >= 0 && e.inercia != 0) {
        celda.resize(n);
        for (size_t j = 0; j < n; ++j) {
            const double c = m.Leer(e.desde + int64_t(j) - 1, e.columna_celda) / e.inercia;
            celda[j] = std::isfinite(c) ? c : 0;
        }
    }

    const int etapas = std::clamp(e.etapas, 0, kMaxEtapas);
    const double fv = std::max(0.0, e.filtrov);
    const double fs = e.muestras_por_segundo;

    // The end of the pull: there the drive is cut and the acceleration jumps, so the samples
    // before it and after it are smoothed each on their own. It is the fastest sample that its
    // two neighbours confirm (one wild sample cannot be it).
    size_t corte = n;
    if (n >= 8) {
        double mejor = -DBL_MAX;
        for (size_t j = 1; j + 1 < n; ++j) {
            const double a = w[j - 1], b = w[j], c = w[j + 1];
            const double mediana = std::max(std::min(a, b), std::min(std::max(a, b), c));
            if (mediana > mejor) {
                mejor = mediana;
                corte = j;
            }
        }
        // Rise and fall both need room to be smoothed.
        if (corte < 4 || corte + 4 >= n)
            corte = n;
    }
    const double *const cel = celda.empty() ? nullptr : celda.data();

    // The smoothing's reach: the settings' filters, spread or narrowed so that the speed's own
    // noise leaves the rise's acceleration within half a thousandth: a quick pull needs little
    // and keeps its shape, a slow one or coarse speeds need more.
    double escala_s = 1;
    const size_t n_subida = std::min(corte, n);
    const double ruido = RuidoDe(w.data(), n_subida), a_tipica = AceleracionTipica(w.data(), n_subida, fs);
    const double var1 = 2 * (fv * (fv + 1) + 2.0 * etapas); // samples squared at scale 1
    // (A rise that is never cut peaks at its last sample.)
    const double tope_velocidad = w[std::min(corte, n - 1)];
    if (a_tipica > 0 && var1 > 0 && tope_velocidad > 0) {
        // The spread of the smoothing in speed: a fixed share of the pull's top speed.
        const double sube = a_tipica / fs; // rad/s per sample
        // On steps of a fifth, so that a sample more or less (a bad one filled in) leaves the
        // smoothing as it was.
        const double x = std::clamp(kParteDeLaVelocidad * tope_velocidad / (std::sqrt(var1) * sube), kEscalaMinima,
                                    kEscalaMaxima);
        escala_s = kEscalaMinima * std::pow(1.2, std::round(std::log(x / kEscalaMinima) / std::log(1.2)));
        if (ruido > 0) {
            // The noise the acceleration keeps falls as the spread to the power 1.5 (a slope
            // over a window of independent errors): the spread it needs, on the same steps.
            const double tope = kRuidoAdmitido * a_tipica / ruido;
            const double sp1 = std::sqrt(var1) * 2;
            const double g1 = GananciaRuido(fs, SuavizadoDe(fv, etapas, 1.0), size_t(std::ceil(12 * sp1)) + 16);
            const double necesaria = std::min(std::pow(g1 / tope, 2.0 / 3.0), kEscalaMaxima);
            if (necesaria > escala_s) {
                const double pasos = std::ceil(std::log(necesaria / kEscalaMinima) / std::log(1.2) - 1e-9);
                escala_s = std::min(kEscalaMaxima, kEscalaMinima * std::pow(1.2, pasos));
            }
        }
    }
    const Suavizado suave = SuavizadoDe(fv, etapas, escala_s);
    // Enough mirrored samples for the smoothing's tails to die out.
    const double spread = std::sqrt(var1) * 2 * escala_s;
    const size_t margen = size_t(std::ceil(12 * spread)) + 16;
    const size_t ajuste = size_t(std::ceil(3 * spread)) + 8;
    const size_t n1 = corte >= n ? n : corte - 2;
    if (corte >= n) {
        Tramo(w.data(), cel, n, fs, suave, margen, ajuste, s.omega.data(), s.alfa.data());
    } else {
        // The last samples before the fastest one may hold a measurement across the cut: they
        // go with the run-down.
        Tramo(w.data(), cel, n1, fs, suave, margen, ajuste, s.omega.data(), s.alfa.data());
        Tramo(w.data() + n1, cel ? cel + n1 : nullptr, n - n1, fs, suave, margen, ajuste, s.omega.data() + n1,
              s.alfa.data() + n1);
    }

    // Where the rise peaks: a power curve is flat at its top, so the sample that comes out
    // highest is a matter of its last thousandths; the middle of the parabola through the top
    // of the curve is where the peak is.
    std::vector<double> p(n1);
    for (size_t j = 0; j < n1; ++j)
        p[j] = s.omega[j] * s.alfa[j];
    auto rodillo = [&](double f) {
        const double j0 = std::floor(f);
        const int64_t i0 = e.desde + int64_t(j0);
        const double a = m(i0, 0), b = i0 + 1 <= fin ? double(m(i0 + 1, 0)) : a;
        return float(a + (f - j0) * (b - a));
    };
    auto pico = [&](const double *x) {
        PicoCeroRetardo r;
        double f, fa, fb;
        if (Vertice(x, n1, &f, &fa, &fb)) {
            const double d = double(e.desde);
            r = {true, d + f, d + fa, d + fb, rodillo(f), rodillo(fa), rodillo(fb)};
        }
        return r;
    };
    s.pico_potencia = pico(p.data());
    s.pico_par = pico(s.alfa.data());
}

} // namespace qx4
