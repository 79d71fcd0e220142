// The floor `qx4 results` is measured against: a plain program (no Qt) that reads and parses
// every test file and runs both evaluation passes with every result the table shows, and draws
// nothing. The load pass of each file (the roller cleaned, engine rpm taken as twice the
// roller) gathers the scales; the results pass evaluates every test again with the X scale
// they give, because the step that places the first point decides when the smoothing cascade
// starts to run. Settings are the defaults of an empty settings file with the correction off
// (menu/normas=0): what bench_results_process gives qx4.
//
// Usage: floor_results FILE...   prints one line per test: peaks with their x, top speed,
// top engine rpm, samples, and the energy figure.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kRadPorRpm = 0.104719755119;
constexpr double kPi = 3.1415926535;
constexpr double kVatiosPorCV = 736;
constexpr int kEtapas = 7;              // main/filtro
constexpr double kFiltroV = 2;          // main/filtrov
constexpr double kAnchoTwips = 18000;   // a 1200 pixel curve area at 96 dpi
constexpr double kVmaxRodillo = 6000;   // channel 0's maximum in channels.ini

bool Cabe(double v) { return std::fabs(v) <= double(FLT_MAX); }
int32_t CLng(double v) { return int32_t(std::nearbyint(v)); }

struct Ensayo {
    std::string nombre;
    double version = 1, inercia = 0, ieq = 0, diametro = 0, ratio = 0, des = 1.07;
    int f0 = 50;
    int64_t cuenta = 0;
    int columnas = 1;
    int col_rpm = -1;
    std::vector<float> m; // row-major, columnas per row
    float operator()(int64_t i, int c) const { return m[size_t(i) * size_t(columnas) + size_t(c)]; }
};

double Val(const std::string &s) { return std::strtod(s.c_str(), nullptr); }

bool Leer(const char *ruta, Ensayo &e)
{
    FILE *f = std::fopen(ruta, "rb");
    if (!f)
        return false;
    std::fseek(f, 0, SEEK_END);
    const long tam = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::vector<char> b(size_t(std::max(tam, 0L)));
    const size_t leidos = std::fread(b.data(), 1, b.size(), f);
    std::fclose(f);
    b.resize(leidos);
    e.nombre = ruta;
    size_t fin = b.size();
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] == '#' && (i == 0 || b[i - 1] == '\r' || b[i - 1] == '\n')) {
            fin = i;
            break;
        }
    if (fin == b.size())
        return false;
    std::string canales = "0";
    size_t inicio = 0;
    for (size_t i = 0; i < fin; ++i) {
        if (b[i] != '\r' && b[i] != '\n')
            continue;
        std::string l(b.data() + inicio, i - inicio);
        inicio = i + 1;
        const size_t eq = l.find('=');
        if (eq == std::string::npos)
            continue;
        std::string k = l.substr(0, eq);
        for (char &c : k)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const std::string v = l.substr(eq + 1);
        if (k == "version") e.version = Val(v);
        else if (k == "f0") e.f0 = int(Val(v));
        else if (k == "inertia" || k == "inercia") e.inercia = Val(v);
        else if (k == "eqinertia" || k == "inerciaeq") e.ieq = Val(v);
        else if (k == "diameter" || k == "diametro") e.diametro = Val(v);
        else if (k == "ratio" || k == "relacion") e.ratio = Val(v);
        else if (k == "dis" || k == "des") e.des = float(Val(v));
        else if (k == "channels" || k == "canales") canales = v;
        else if (k == "lenght" || k == "length" || k == "longitud") e.cuenta = int64_t(Val(v));
    }
    if (e.version < 3)
        return false; // the bench writes version 3 files only
    // Channel codes in the channel table's order; 0 is the roller in column 0.
    static const char kCodigos[] = "123ABCDEFGHIJKLMNOP";
    int col = 1;
    for (const char *c = kCodigos; *c; ++c)
        if (canales.find(*c) != std::string::npos) {
            if (*c == '1')
                e.col_rpm = col;
            ++col;
        }
    e.columnas = col;
    const size_t datos = fin + 1;
    const int64_t resto = int64_t(b.size() - datos);
    e.cuenta = std::min<int64_t>(e.cuenta, resto / (4 * int64_t(col)));
    e.m.assign(size_t(e.cuenta) * size_t(col), 0.0f);
    for (int c = 0; c < col; ++c) {
        const char *p = b.data() + datos + size_t(c) * size_t(e.cuenta) * 4;
        for (int64_t i = 0; i < e.cuenta; ++i)
            std::memcpy(&e.m[size_t(i) * size_t(col) + size_t(c)], p + i * 4, 4);
    }
    return true;
}

// The loader's cleaning of the roller column: impossible samples held at the last good one and
// then read off the line between their neighbours; short spikes replaced by the median of the
// pair means around them.
void Depurar(Ensayo &e)
{
    const int64_t n = e.cuenta;
    if (n <= 0)
        return;
    const double dt = 1.0 / e.f0, iner = e.inercia;
    std::vector<float> v(static_cast<size_t>(n));
    std::vector<char> perdida(size_t(n), 0);
    float anterior = e(0, 0);
    if (!std::isfinite(anterior) || anterior > kVmaxRodillo)
        anterior = 0;
    int seguidas = 0;
    for (int64_t i = 0; i < n; ++i) {
        const float x = e(i, 0);
        bool ok = std::isfinite(x) && !(x > kVmaxRodillo);
        if (ok && x > 0 && anterior > 0 && iner > 0) {
            const double omega = std::min<double>(x, anterior) * kRadPorRpm;
            const double alfa = std::min(6000.0 / iner, 1.5e6 / (iner * omega));
            ok = std::fabs(double(x) - anterior) <= alfa * dt / kRadPorRpm;
        }
        if (ok || (seguidas >= 5 && std::isfinite(x) && !(x > kVmaxRodillo))) {
            anterior = x;
            seguidas = 0;
        } else {
            ++seguidas;
            perdida[size_t(i)] = 1;
        }
        v[size_t(i)] = anterior;
    }
    for (int64_t i = 0; i < n; ++i) {
        if (!perdida[size_t(i)])
            continue;
        int64_t j = i;
        while (j < n && perdida[size_t(j)])
            ++j;
        if (i > 0 && j < n)
            for (int64_t k = i; k < j; ++k)
                v[size_t(k)] = float(v[size_t(i - 1)] + (v[size_t(j)] - v[size_t(i - 1)]) * double(k - i + 1) / double(j - i + 1));
        i = j;
    }
    // A window holding a standing roller (a value not above 0) is left alone; the cleaning
    // never makes a positive value non-positive, so the flags are known beforehand.
    int64_t ultimo_parado = -1000; // the last row with a value not above 0 at or before i + 4
    for (int64_t j = 0; j < std::min<int64_t>(4, n); ++j)
        if (!(v[size_t(j)] > 0))
            ultimo_parado = j;
    for (int64_t i = 4; i + 4 < n; ++i) {
        if (!(v[size_t(i + 4)] > 0))
            ultimo_parado = i + 4;
        if (ultimo_parado >= i - 4)
            continue;
        const float *c = v.data() + (i - 4);
        // The median of the four pair means: the middle two of them.
        const float w0 = (c[3] + c[5]) / 2, w1 = (c[2] + c[6]) / 2, w2 = (c[1] + c[7]) / 2, w3 = (c[0] + c[8]) / 2;
        const float a = std::min(w0, w1), b = std::max(w0, w1), cc = std::min(w2, w3), d = std::max(w2, w3);
        const double prevista = (double(std::max(a, cc)) + std::min(b, d)) / 2;
        // The upper median of the eight steps, by a sorting network.
        float p[8];
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k)
            p[k] = std::fabs(c[k + 1] - c[k]);
        static constexpr int kRed[19][2] = {{0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6},
                                            {3, 7}, {0, 1}, {2, 3}, {4, 5}, {6, 7}, {2, 4}, {3, 5},
                                            {1, 4}, {3, 6}, {1, 2}, {3, 4}, {5, 6}};
#pragma GCC unroll 19
        for (const auto &r : kRed) {
            const float x = p[r[0]], y = p[r[1]];
            p[r[0]] = std::min(x, y);
            p[r[1]] = std::max(x, y);
        }
        if (std::fabs(double(c[4]) - prevista) > 2 * double(p[4]) + 2)
            v[size_t(i)] = float(prevista);
    }
    for (int64_t i = 0; i < n; ++i)
        e.m[size_t(i) * size_t(e.columnas)] = v[size_t(i)];
}

struct Resultado {
    float pot_max = 0, x_pot = 0, par_max = 0, x_par = 0, pot_perd = 0, par_perd = 0;
    float vel_min = 100000, vel_max = 0, rpm_min = 100000, rpm_max = 0, rpm_motor_max = 0;
    double tiempo = 0, energia = 0;
};

// One pass over rows desde..hasta with the X scale escala_x from origen (X is the road speed).
Resultado Pasada(const Ensayo &e, int64_t desde, int64_t hasta, int64_t sin_dibujo_hasta, bool rpm_doble,
                 bool para_en_negativo, float escala_x, int32_t origen)
{
    Resultado r;
    const double v = e.diametro / 1000 * kPi / 60 * 3.6;
    const float fvel = float(v);
    const float frpm = e.ratio != 0 ? float(e.ratio * v) : float(v);
    const double iner = e.inercia + e.ieq;
    const double fs = e.f0 > 0 ? e.f0 : 50, dt = 1 / fs;
    const double des = float(e.des);
    const double inv_filtro = 1 / (kFiltroV + 1), inv_pot = 1 / kVatiosPorCV, inv_par = 1 / 9.8;
    const double inv_rpm = frpm > 0.05f ? 1 / double(frpm) : 0;
    const int32_t margen_x = 500;
    int32_t x_previo = margen_x;
    bool primera = true, primer = true;
    double om = 0, om_ant = 0, dt_ac = 0;
    float etapa[kEtapas + 1] = {};
    float pot = 0, par = 0;
    for (int64_t i = desde; i <= hasta; ++i) {
        const float rod = e(i, 0);
        if (primera) {
            primera = false;
            om = om_ant = des * rod * kRadPorRpm;
        } else {
            dt_ac += dt;
            r.tiempo += dt;
            const double o = (kFiltroV * om + rod * kRadPorRpm * des) * inv_filtro;
            if (Cabe(o))
                om = o;
            const double bruto = (om - om_ant) * fs;
            om_ant = om;
            if (Cabe(bruto))
                etapa[0] = float(bruto);
            float a = etapa[0];
            if (!primer) {
                float suma = a;
                for (int k = 1; k <= kEtapas; ++k) {
                    suma = float(1 << (k - 1)) * etapa[k] + suma;
                    a = suma * (1.0f / float(1 << k));
                    etapa[k] = a;
                }
            } else {
                for (int k = 1; k <= kEtapas; ++k)
                    etapa[k] = a;
            }
            const double par_nm = iner * a;
            const double p = par_nm * om * inv_pot;
            if (Cabe(p))
                pot = float(p);
            if (pot > 0)
                r.energia += pot * dt_ac;
            const double q = par_nm * inv_par;
            if (Cabe(q))
                par = float(q);
            par = frpm <= 0.05f ? -1 : float(par * inv_rpm);
            const float vel = rod * fvel, rpm = rod * frpm;
            if (std::isfinite(vel))
                r.vel_max = std::max(r.vel_max, vel), r.vel_min = std::min(r.vel_min, vel);
            if (std::isfinite(rpm))
                r.rpm_max = std::max(r.rpm_max, rpm), r.rpm_min = std::min(r.rpm_min, rpm);
            const float motor = rpm_doble ? 2 * rod : (e.col_rpm >= 0 ? e(i, e.col_rpm) : 0.0f);
            r.rpm_motor_max = std::max(r.rpm_motor_max, motor);
            const float x = vel;
            if (par > r.par_max)
                r.par_max = par, r.x_par = x;
            if (par < 0 && x >= r.x_par)
                r.par_perd = par;
            if (pot > r.pot_max)
                r.pot_max = pot, r.x_pot = x;
            if (pot < 0 && x >= r.x_pot)
                r.pot_perd = pot;
            dt_ac = 0;
            // Where the next point of the curve goes: the first one placed starts the cascade.
            if (i > sin_dibujo_hasta) {
                const double xd = (double(x) - origen) * escala_x + margen_x;
                const bool sin_avance = x_previo >= margen_x &&
                                        (std::fabs(xd - x_previo) < 29.5 || std::abs(int64_t(CLng(xd)) - x_previo) < 30 ||
                                         x_previo > kAnchoTwips);
                if (!sin_avance) {
                    if (x_previo < margen_x) {
                        x_previo = CLng(xd);
                    } else {
                        x_previo = CLng(xd);
                        primer = false;
                    }
                }
            }
        }
        if (para_en_negativo && rod < 0)
            break;
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<Ensayo> ensayos(size_t(std::max(argc - 1, 0)));
    float max_vel = 0, min_vel = 100000;
    for (int a = 1; a < argc; ++a) {
        Ensayo &e = ensayos[size_t(a - 1)];
        if (!Leer(argv[a], e)) {
            std::fprintf(stderr, "floor_results: %s: not a version 3 test file\n", argv[a]);
            return 1;
        }
        Depurar(e);
        // The load pass with the scale as it stands before any redraw.
        const Resultado r = Pasada(e, 0, e.cuenta - 1, -1, true, false, 0.6f, 0);
        min_vel = std::min(min_vel, float(CLng(r.vel_min)));
        max_vel = std::max(max_vel, float(CLng(r.vel_max)));
    }
    // The road-speed X scale the redraw fits to the tests.
    int32_t minimo = CLng(min_vel), maximo = CLng(max_vel);
    if (minimo == 100000)
        minimo = 0;
    if (minimo >= maximo)
        maximo = minimo + 50;
    if (minimo < 5)
        minimo = 5;
    minimo = CLng(std::floor((minimo - 1) / 5.0) * 5);
    maximo = std::max<int32_t>(maximo, 60);
    const double largo = double(CLng(kAnchoTwips - 500)) - 500;
    const float escala_x = float(largo / 1.1 / (double(maximo) - minimo));
    for (const Ensayo &e : ensayos) {
        const Resultado r = Pasada(e, 4, e.cuenta - 2, 7, false, true, escala_x, minimo);
        std::printf("%s %.2f / %.1f %.2f / %.1f %.0f %.0f %lld %.1f %.1f\n", e.nombre.c_str(), double(r.pot_max),
                    double(r.x_pot), double(r.par_max), double(r.x_par), std::floor(double(r.vel_max)),
                    std::floor(double(r.rpm_motor_max)), static_cast<long long>(e.cuenta), double(e.cuenta) / e.f0,
                    r.energia > 0 ? 400.0 / r.energia : 0.0);
    }
    return 0;
}
