// The floor `qx4 results` is measured against: a plain program (no Qt) that maps every test
// file, reads its singles where they lie and runs both evaluation passes with every result the
// table shows, and draws nothing. The load pass of each file (every stored sample as stored, a
// value no roller gives left out and counted, engine rpm taken as twice the roller) gathers the
// scales; the results pass evaluates every test again with the X scale they give, because the
// step that places the first point decides when the smoothing cascade starts to run. Settings
// are the defaults of an empty settings file with the correction off (menu/normas=0): what
// bench_results_process gives qx4.
//
// Usage: floor_results FILE...   prints one tab-separated line per test: the file, peak power,
// its x, peak torque, its x, top speed, top engine rpm, samples, the energy figure and the count
// of roller values left out.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr double kRadPorRpm = 0.104719755119;
constexpr double kPi = 3.1415926535;
constexpr double kVatiosPorCV = 736;
constexpr int kEtapas = 7;              // main/filtro
constexpr double kFiltroV = 2;          // main/filtrov
constexpr double kAnchoTwips = 18000;   // a 1200 pixel curve area at 96 dpi
constexpr double kVmaxRodillo = 6000;   // channel 0's maximum in channels.ini
constexpr double kPeso = 0;             // the vehicle's weight: only the live screen sets one

// 2^k and 2^-k for the stages of the smoothing cascade.
constexpr float kDos[kEtapas + 1] = {1, 2, 4, 8, 16, 32, 64, 128};
constexpr float kMedio[kEtapas + 1] = {1, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f, 0.0078125f};

bool Cabe(double v) { return std::fabs(v) <= double(FLT_MAX); }
int32_t CLng(double v) { return int32_t(std::nearbyint(v)); }

struct Ensayo {
    std::string nombre;
    double version = 1, inercia = 0, ieq = 0, diametro = 0, ratio = 0, des = 1.07;
    int f0 = 50;
    int64_t cuenta = 0;
    int columnas = 1;
    int col_rpm = -1;
    int64_t fuera = 0;               // roller values no roller gives, left out
    const char *datos = nullptr;     // the first sample byte in the mapped file
    // The single of row i, column c, read where it lies in the file (one block per column).
    float operator()(int64_t i, int c) const
    {
        float v;
        std::memcpy(&v, datos + (size_t(c) * size_t(cuenta) + size_t(i)) * 4, 4);
        return v;
    }
};

double Val(const std::string &s) { return std::strtod(s.c_str(), nullptr); }

// A value no roller gives: not a number, infinite, below 0 or above the channel's maximum.
bool Imposible(double rpm) { return !(rpm >= 0) || !(rpm <= 3.4e38) || rpm > kVmaxRodillo; }

// Maps the file (kept mapped until the program ends) and reads its header.
bool Leer(const char *ruta, Ensayo &e)
{
    const int fd = open(ruta, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size <= 0) {
        close(fd);
        return false;
    }
    const size_t tam = size_t(st.st_size);
    void *mapa = mmap(nullptr, tam, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapa == MAP_FAILED)
        return false;
    const char *b = static_cast<const char *>(mapa);
    e.nombre = ruta;
    size_t fin = tam;
    for (size_t i = 0; i < tam; ++i)
        if (b[i] == '#' && (i == 0 || b[i - 1] == '\r' || b[i - 1] == '\n')) {
            fin = i;
            break;
        }
    if (fin == tam)
        return false;
    std::string canales = "0";
    size_t inicio = 0;
    for (size_t i = 0; i < fin; ++i) {
        if (b[i] != '\r' && b[i] != '\n')
            continue;
        std::string l(b + inicio, i - inicio);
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
    e.datos = b + fin + 1;
    const int64_t resto = int64_t(tam - (fin + 1));
    e.cuenta = std::min<int64_t>(e.cuenta, resto / (4 * int64_t(col)));
    for (int64_t i = 0; i < e.cuenta; ++i)
        e.fuera += Imposible(e(i, 0));
    return true;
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
        if (Imposible(rod)) {
            if (!primera)
                r.tiempo += dt;
            if (para_en_negativo && rod < 0)
                break;
            continue;
        }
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
            // Stage k is (stage k + stage k-1) / 2, carried as 2^k times its value.
            if (!primer) {
                float suma = a;
#pragma GCC unroll 8
                for (int k = 1; k <= kEtapas; ++k) {
                    suma = kDos[k - 1] * etapa[k] + suma;
                    a = suma * kMedio[k];
                    etapa[k] = a;
                }
            } else {
#pragma GCC unroll 8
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
        // Tab-separated: the peaks exactly (as singles), the cells as the table writes them.
        // The energy figure is written only for a test that gave energy.
        char energia[32] = "";
        if (r.energia > 0)
            std::snprintf(energia, sizeof energia, "%.1f", kPeso * 400.0 / r.energia);
        std::printf("%s\t%.9g\t%.9g\t%.9g\t%.9g\t%.0f\t%.0f\t%lld\t%s\t%lld\n", e.nombre.c_str(), double(r.pot_max),
                    double(r.x_pot), double(r.par_max), double(r.x_par), std::floor(double(r.vel_max)),
                    std::floor(double(r.rpm_motor_max)), static_cast<long long>(e.cuenta),
                    energia, static_cast<long long>(e.fuera));
    }
    return 0;
}
