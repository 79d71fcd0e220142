#include "compute/proceso.h"

#include "base/channel_table.h"
#include "base/compiler.h"
#include "base/numbers.h"
#include "base/samples.h"
#include "compute/normas.h"
#include "compute/piso_calculo.h"
#include "compute/plausibilidad.h"
#include "compute/units.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace qx4 {

namespace {

constexpr double kRadPorRpm = 0.104719755119; // 2 pi / 60
constexpr double kPi = 3.1415926535;

// A result that a single cannot hold (or a division by zero) is not stored: the sample goes on
// with the value the variable had, as the classic runtime does when it skips a failed statement.
// One comparison: NaN compares false and an infinity is beyond FLT_MAX.
inline bool Cabe(double v) { return std::fabs(v) <= double(FLT_MAX); }

// 2^k and 2^-k for the stages of the smoothing cascade (all exact in a single).
constexpr std::array<float, Computo::kEtapas> Potencias(float base)
{
    std::array<float, Computo::kEtapas> p{};
    float v = 1;
    for (float &e : p) {
        e = v;
        v *= base;
    }
    return p;
}
constexpr std::array<float, Computo::kEtapas> kDosA = Potencias(2), kMedioA = Potencias(0.5f);
static_assert(kMedioA[Computo::kEtapas - 1] * kDosA[Computo::kEtapas - 1] == 1);

// Stages 1..N of the cascade as separate values (Etapas<N>::v is stage N): with no array to
// index, nothing obliges the compiler to keep them in memory, and the stored-pass loop holds
// them in registers.
template <int N>
struct Etapas {
    Etapas<N - 1> antes; // stages 1..N-1
    float v = 0;
};
template <>
struct Etapas<0> {};

// One step of stages 1..N, stage 0 being suma on entry; returns the last stage. Stage k is
// (stage k + stage k-1) / 2, carried as 2^k times its value (see Proceso).
template <int N>
QX4_ALWAYS_INLINE inline float Avanzar(Etapas<N> &e, float &suma)
{
    if constexpr (N == 0) {
        return suma;
    } else {
        Avanzar<N - 1>(e.antes, suma);
        suma = kDosA[size_t(N) - 1] * e.v + suma;
        e.v = suma * kMedioA[size_t(N)];
        return e.v;
    }
}

// Every stage set to a (the cascade primed with the raw value).
template <int N>
QX4_ALWAYS_INLINE inline void Llenar(Etapas<N> &e, float a)
{
    if constexpr (N > 0) {
        Llenar<N - 1>(e.antes, a);
        e.v = a;
    }
}

// Stages 1..N from and to p[1..N].
template <int N>
QX4_ALWAYS_INLINE inline void DesdeArray(Etapas<N> &e, const float *p)
{
    if constexpr (N > 0) {
        DesdeArray<N - 1>(e.antes, p);
        e.v = p[N];
    }
}
template <int N>
QX4_ALWAYS_INLINE inline void HaciaArray(const Etapas<N> &e, float *p)
{
    if constexpr (N > 0) {
        HaciaArray<N - 1>(e.antes, p);
        p[N] = e.v;
    }
}

// The same for any number of stages.
inline float Cascada(float *e, int etapas, float suma)
{
    float anterior = suma;
    for (int k = 1; k <= etapas; ++k) {
        suma = kDosA[size_t(k) - 1] * e[k] + suma;
        anterior = suma * kMedioA[size_t(k)];
        e[k] = anterior;
    }
    return anterior;
}


// Smallest and largest finite value seen.
inline void Extremos(float v, float &minimo, float &maximo)
{
    if (std::isfinite(v)) {
        maximo = std::max(maximo, v);
        minimo = std::min(minimo, v);
    }
}

// A peak and its x (the first sample reaching it keeps it), and the last negative value at or
// after the peak's x: the loss during the run-down.
inline void Pico(float v, float x, float &maximo, float &x_maximo, float &perdidas)
{
    if (v > maximo) {
        maximo = v;
        x_maximo = x;
    }
    if (v < 0 && x >= x_maximo)
        perdidas = v;
}

} // namespace

// Samples that arrive from the unit come at its rate; a stored test is evaluated at its own.
// Here, not in TasaActual alone, so that the step gets it inline.
inline bool Computo::EnVivo() const
{
    const auto &g = n.g;
    return g.grabando || ((g.pantalla_gauge || g.prueba_relacion) && !en_pasada);
}
inline int16_t Computo::Tasa(int16_t propia) const
{
    const auto &g = n.g;
    const int16_t t = EnVivo() ? g.muestras_por_segundo : propia;
    return t > 0 ? t : int16_t(50);
}

Computo::Computo(PisoCalculo &nucleo) : n(nucleo) {}

void Computo::Inicializar()
{
    auto &g = n.g;
    if (!g.autoscale)
        return;
    g.MIN_RPM1 = g.MIN_RPM2 = 100000;
    g.MAX_RPM1 = g.MAX_RPM2 = g.MAX_RPM_MOTOR = 0;
    g.MAX_POT = g.MAX_PAR = g.MAX_SEC = 0;
}

int16_t Computo::TasaActual() const { return Tasa(muestras_por_segundo); }

void Computo::InicioProceso(const DatosEnsayo &d)
{
    auto &g = n.g;

    dt_acumulado = 0;
    tiempo = 0;

    if (curvas)
        curvas->EmpezarEnsayo(d.fila);

    if (!g.grabando) {
        omega_anterior = 0;
        primera_muestra = true;
    }

    pot_max = 0;
    energia = 0;
    par_max = 0;
    vel_max = rpm_max = rpm_motor_max = 0;
    vel_min = rpm_min = 100000;
    primer_punto = true;
    cero_activo_ = false;
    // The peaks' positions and the losses belong to this test alone: a test without a
    // run-down must not report the losses of the test processed before it.
    x_pot_max = x_par_max = 0;
    pot_perdidas = par_perdidas = 0;

    int16_t tasa = g.muestras_por_segundo;
    if (!g.grabando && d.valida)
        tasa = d.muestras_por_segundo;
    if (tasa <= 0)
        tasa = g.muestras_por_segundo > 0 ? g.muestras_por_segundo : int16_t(50);
    muestras_por_segundo = tasa;

    CalcularFactores(d.diametro, d.relacion);
    inercia = d.inercia;
    if (g.chkCilindrada)
        inercia += d.inercia_equivalente;
    des_ensayo = Cabe(d.des) ? float(d.des) : 0.0f;
    if (des_ensayo == 0)
        des_ensayo = g.des;
    // The atmospheric correction of the chosen standard (1 with the compensation off).
    inercia *= CorreccionDe(n, d.temperatura, d.presion, d.humedad).factor;
    if (!std::isfinite(inercia))
        inercia = 0;

    MapaCanales(n.canal, d.canales);
    vmax_rodillo = n.canal.vmax_canal[0];
}

void Computo::CalcularFactores(double d, double r)
{
    const auto &g = n.g;
    const double v = d / 1000 * kPi / 60 * 3.6;
    if (!Cabe(v))
        return;
    velPorRPM = g.imperial ? v / 1.609 : v;
    factorRPM = float(v);
    if (g.vehiculo) {
        factorVelocidad = float(velPorRPM);
        if (r != 0 && Cabe(r * v))
            factorRPM = float(r * v);
    } else {
        factorVelocidad = 1;
        if (Cabe(r))
            factorRPM = float(r);
    }
}

double Computo::FactorCorreccion(double T, double P, double H)
{
    return FactorNorma(Norma::Iso1585, T, P, H);
}

bool Computo::PasoMuestra(const MuestraProceso &s, bool nodraw)
{
    const auto &g = n.g;
    const bool grabando = g.grabando != 0;

    // A stored value no roller gives is left out: the time goes on, nothing else sees it.
    if (!EnVivo() && RodilloImposible(s.rodillo, vmax_rodillo)) {
        if (!primera_muestra)
            tiempo += inv_tasa_(Tasa(muestras_por_segundo));
        return false;
    }

    if (primera_muestra && !grabando) {
        primera_muestra = false;
        const double o = double(des_ensayo) * s.rodillo * kRadPorRpm;
        if (Cabe(o))
            omega = o;
        omega_anterior = omega;
        return false;
    }

    const double fs = Tasa(muestras_por_segundo);
    const double dt = inv_tasa_(fs);
    dt_acumulado += dt;
    tiempo += dt;

    const double fv = g.filtrov;
    const double o = (fv * omega + s.rodillo * kRadPorRpm * des_ensayo) * inv_filtro_(fv + 1);
    if (Cabe(o))
        omega = o;
    double bruto = (omega - omega_anterior) * fs;
    omega_anterior = omega;

    const auto &c = n.canal;
    if (g.loadcell && c.linea_canalI >= 0 && c.linea_canalI < kMaxCanales && c.canal_presente[size_t(c.linea_canalI)]
        && inercia != 0) {
        // The brake torque measured by the load cell, as the acceleration it holds back.
        const double a = n.muestras.Leer(int64_t(s.fila) - 1, c.columna_canalI) / inercia;
        if (Cabe(a))
            bruto += a;
    }

    if (g.filtro != filtro_de_) {
        filtro_de_ = g.filtro;
        etapas_ = std::clamp(int(CInt(g.filtro)), 0, kEtapas - 1);
    }
    const int etapas = etapas_;
    if (Cabe(bruto))
        etapas_alfa[0] = float(bruto);
    // Until the first point is placed the cascade is primed with the raw value, so that a
    // stored test does not start with the stages of the test before it.
    float anterior = etapas_alfa[0];
    if (!primer_punto || grabando) {
        // Stage k is (stage k + stage k-1) / 2. Carried as 2^k times its value the chain
        // from stage to stage is one addition (scaling by a power of two is exact, so every
        // stage keeps the very value the halving gives); this step runs for every sample.
        float suma = anterior; // 2^(k-1) x stage k-1
        for (int k = 1; k <= etapas; ++k) {
            suma = kDosA[size_t(k) - 1] * etapas_alfa[size_t(k)] + suma;
            anterior = suma * kMedioA[size_t(k)];
            etapas_alfa[size_t(k)] = anterior;
        }
    } else {
        for (int k = 1; k <= etapas; ++k)
            etapas_alfa[size_t(k)] = anterior;
    }
    alfa = anterior;
    if (cero_activo_ && cero_.Cubre(s.fila) && !EnVivo()) {
        // The filters above keep running; the values are the zero-lag ones. Samples from the
        // unit always take the causal values.
        const size_t k = size_t(s.fila - cero_.desde);
        omega = cero_.omega[k];
        alfa = cero_.alfa[k];
    }

    if (grabando && s.fila <= 19) {
        return false;
    }

    const double par_nm = inercia * alfa;
    const double p = par_nm * omega * inv_pot_(n.unidades->divisor_pot);
    if (Cabe(p))
        potencia_actual = float(p);
    if (potencia_actual > 0)
        energia += potencia_actual * dt_acumulado;
    const double q = par_nm * inv_par_(n.unidades->divisor_par);
    if (Cabe(q))
        par_actual = float(q);
    if (g.parmotor) {
        if (factorRPM <= 0.05f)
            par_actual = -1;
        else
            par_actual = float(par_actual * inv_rpm_(factorRPM));
    }

    const float vel = s.rodillo * factorVelocidad;
    Extremos(vel, vel_min, vel_max);
    const float rpm = s.rodillo * factorRPM;
    Extremos(rpm, rpm_min, rpm_max);
    if (s.rpm_motor > rpm_motor_max)
        rpm_motor_max = s.rpm_motor;
    rpm_actual = rpm;

    const float x = g.optX == 1 ? vel : g.optX == 2 ? rpm : float(tiempo);
    x_actual = x;

    Pico(par_actual, x, par_max, x_par_max, par_perdidas);
    Pico(potencia_actual, x, pot_max, x_pot_max, pot_perdidas);

    dt_acumulado = 0;
    if (nodraw || !curvas)
        return true;
    const bool segundos = g.optX != 1 && g.optX != 2;
    if (!curvas->SinAvance(segundos, curvas->XSinRedondear(segundos, tiempo, x, g.origen_x))) {
        PuntoCurva pt;
        pt.evaluado = true;
        Completar(pt, s.fila, s.rpm_motor, s.canal_A, s.canal_J);
        primer_punto = curvas->Punto(pt);
    }
    return true;
}

PuntoCurva Computo::ProcesoTramo(const Tramo &t)
{
    const auto &g = n.g;
    const Muestras &m = *t.m;
    const auto &canal = n.canal;
    const bool con_A = t.linea_A >= 0 && t.linea_A < kMaxCanales && t.col_A >= 0;
    const bool con_J = t.linea_J >= 0 && t.linea_J < kMaxCanales && t.col_J >= 0;
    // An extra channel the stretch does not give reads as the channel's value at hand.
    auto a_mano = [&](int linea) { return linea >= 0 && linea < kMaxCanales ? canal.valor_canal[size_t(linea)] : 0.0f; };
    auto muestra = [&](int64_t i) QX4_ALWAYS_INLINE {
        MuestraProceso s;
        s.fila = int32_t(i);
        s.rodillo = m(i, 0);
        s.rpm_motor = t.rpm_doble ? 2 * s.rodillo : m.Leer(i, t.col_rpm);
        s.canal_A = con_A ? m.Leer(i, t.col_A) : a_mano(canal.linea_canalA);
        s.canal_J = con_J ? m.Leer(i, t.col_J) : a_mano(canal.linea_canalJ);
        return s;
    };

    const bool celda_carga = g.loadcell && canal.linea_canalI >= 0 && canal.linea_canalI < kMaxCanales &&
                             canal.canal_presente[size_t(canal.linea_canalI)] && inercia != 0;
    // The zero-lag values replace the causal filters' (never while a run is recorded).
    const bool cero = PrepararCeroRetardo(m, t.desde, t.hasta, t.para_en_negativo);
    if (g.grabando || celda_carga) {
        // Live samples and the load cell's torque go the ordinary way, one call per sample.
        PuntoCurva p;
        for (int64_t i = t.desde; i <= t.hasta; ++i) {
            const MuestraProceso s = muestra(i);
            p = Proceso(s, i <= t.sin_dibujo_hasta);
            if (t.para_en_negativo && s.rodillo < 0)
                break;
        }
        return p;
    }

    // Proceso's arithmetic, statement for statement, on local copies of the state. Nothing
    // that the step depends on can change during the stretch: only the curves are called out,
    // with the point.
    const double fs = Tasa(muestras_por_segundo);
    const double dt = inv_tasa_(fs);
    const double fv = g.filtrov;
    const double inv_filtro = inv_filtro_(fv + 1);
    const double inv_pot = inv_pot_(n.unidades->divisor_pot);
    const double inv_par = inv_par_(n.unidades->divisor_par);
    const bool parmotor = g.parmotor != 0;
    const double inv_rpm = parmotor && factorRPM > 0.05f ? inv_rpm_(factorRPM) : 0;
    if (g.filtro != filtro_de_) {
        filtro_de_ = g.filtro;
        etapas_ = std::clamp(int(CInt(g.filtro)), 0, kEtapas - 1);
    }
    const int etapas = etapas_;
    const int optX = g.optX;
    const bool segundos = optX != 1 && optX != 2;
    const int32_t origen = g.origen_x;
    const double des = des_ensayo, iner = inercia;
    const float fvel = factorVelocidad, frpm = factorRPM;
    const double vmax_rod = vmax_rodillo;
    // Without curves nothing is drawn.
    OyenteCurvas *const oy = curvas;
    const int64_t sin_dibujo_hasta = oy ? t.sin_dibujo_hasta : t.hasta;

    bool primera = primera_muestra, primer = primer_punto;
    double om = omega, om_ant = omega_anterior, t_s = tiempo, dt_ac = dt_acumulado, alf = alfa, ener = energia;
    std::array<float, kEtapas> e = etapas_alfa;
    float pot = potencia_actual, par = par_actual;
    float vmin = vel_min, vmax = vel_max, rmin = rpm_min, rmax = rpm_max, rmot = rpm_motor_max;
    float r_act = rpm_actual, x_act = x_actual;
    float pmax = pot_max, x_pmax = x_pot_max, qmax = par_max, x_qmax = x_par_max;
    float p_perd = pot_perdidas, q_perd = par_perdidas;
    auto guardar = [&] {
        primera_muestra = primera;
        primer_punto = primer;
        omega = om;
        omega_anterior = om_ant;
        tiempo = t_s;
        dt_acumulado = dt_ac;
        alfa = alf;
        energia = ener;
        potencia_actual = pot;
        par_actual = par;
        vel_min = vmin;
        vel_max = vmax;
        rpm_min = rmin;
        rpm_max = rmax;
        rpm_motor_max = rmot;
        rpm_actual = r_act;
        x_actual = x_act;
        pot_max = pmax;
        x_pot_max = x_pmax;
        par_max = qmax;
        x_par_max = x_qmax;
        pot_perdidas = p_perd;
        par_perdidas = q_perd;
    };

    // The area's width stays the same through the pass.
    const int32_t ancho = oy ? oy->AnchoArea() : 0;
    // A point of the curve: rare next to the samples, and out of line, so that the loop has
    // no call to keep its values in memory for. Returns primer_punto afterwards.
    auto dibujar = [&](int64_t i, double t_s, float x_act, float pot, float par, bool primer)
                       __attribute__((noinline, cold)) {
        const MuestraProceso s = muestra(i);
        PuntoCurva p;
        p.fila = i;
        p.tiempo = t_s;
        p.x = x_act;
        p.potencia = pot;
        p.par = par;
        p.rpm = s.rodillo * frpm;
        p.rpm_motor = s.rpm_motor;
        p.canal_A = s.canal_A;
        p.canal_J = s.canal_J;
        p.primero = primer;
        p.evaluado = true;
        return oy->Punto(p);
    };

    // With N stages known when compiled the stages stay in registers (st and e0, copied in
    // from e and back); N < 0 takes any count, on e itself.
    auto recorrer = [&]<int N>() QX4_ALWAYS_INLINE {
        Etapas<(N < 0 ? 0 : N)> st;
        float e0 = e[0];
        if constexpr (N >= 0)
            DesdeArray(st, e.data());
        int64_t i = t.desde;
        for (; i <= t.hasta; ++i) {
            const float rod = m(i, 0);
            if (RodilloImposible(rod, vmax_rod)) {
                if (!primera)
                    t_s += dt;
                if (t.para_en_negativo && rod < 0)
                    break;
                continue;
            }
            if (primera) {
                primera = false;
                const double o = des * rod * kRadPorRpm;
                if (Cabe(o))
                    om = o;
                om_ant = om;
            } else {
                dt_ac += dt;
                t_s += dt;
                const double o = (fv * om + rod * kRadPorRpm * des) * inv_filtro;
                if (Cabe(o))
                    om = o;
                const double bruto = (om - om_ant) * fs;
                om_ant = om;

                if (Cabe(bruto))
                    e0 = float(bruto);
                float anterior = e0;
                if constexpr (N >= 0) {
                    if (!primer)
                        anterior = Avanzar(st, anterior);
                    else
                        Llenar(st, anterior);
                } else {
                    if (!primer)
                        anterior = Cascada(e.data(), etapas, anterior);
                    else
                        for (int k = 1; k <= etapas; ++k)
                            e[size_t(k)] = anterior;
                }
                alf = anterior;
                if (cero && i <= cero_.hasta) {
                    const size_t k = size_t(i - cero_.desde);
                    om = cero_.omega[k];
                    alf = cero_.alfa[k];
                }

                const double par_nm = iner * alf;
                const double p = par_nm * om * inv_pot;
                if (Cabe(p))
                    pot = float(p);
                if (pot > 0)
                    ener += pot * dt_ac;
                const double q = par_nm * inv_par;
                if (Cabe(q))
                    par = float(q);
                if (parmotor) {
                    if (frpm <= 0.05f)
                        par = -1;
                    else
                        par = float(par * inv_rpm);
                }

                const float vel = rod * fvel;
                Extremos(vel, vmin, vmax);
                const float rpm = rod * frpm;
                Extremos(rpm, rmin, rmax);
                const float rpm_motor = t.rpm_doble ? 2 * rod : m.Leer(i, t.col_rpm);
                if (rpm_motor > rmot)
                    rmot = rpm_motor;
                r_act = rpm;

                const float x = optX == 1 ? vel : optX == 2 ? rpm : float(t_s);
                x_act = x;

                Pico(par, x, qmax, x_qmax, q_perd);
                Pico(pot, x, pmax, x_pmax, p_perd);

                dt_ac = 0;
                if (i > sin_dibujo_hasta && !oy->SinAvance(segundos, oy->XSinRedondear(segundos, t_s, x, origen), ancho))
                    [[unlikely]] primer = dibujar(i, t_s, x_act, pot, par, primer);
            }
            if (t.para_en_negativo && rod < 0)
                break;
        }
        e[0] = e0;
        if constexpr (N >= 0)
            HaciaArray(st, e.data());
        return i;
    };
    int64_t i;
    // With the zero-lag values the causal cascade is not needed.
    switch (cero ? 0 : etapas) {
    case 0: i = recorrer.operator()<0>(); break;
    case 1: i = recorrer.operator()<1>(); break;
    case 2: i = recorrer.operator()<2>(); break;
    case 3: i = recorrer.operator()<3>(); break;
    case 4: i = recorrer.operator()<4>(); break;
    case 5: i = recorrer.operator()<5>(); break;
    case 6: i = recorrer.operator()<6>(); break;
    case 7: i = recorrer.operator()<7>(); break;
    case 8: i = recorrer.operator()<8>(); break;
    case 9: i = recorrer.operator()<9>(); break;
    case 10: i = recorrer.operator()<10>(); break;
    case 11: i = recorrer.operator()<11>(); break;
    case 12: i = recorrer.operator()<12>(); break;
    default: i = recorrer.operator()<-1>(); break;
    }
    guardar();
    etapas_alfa = e;
    if (i > t.hasta)
        --i;
    PuntoCurva p;
    if (i >= t.desde) {
        const MuestraProceso s = muestra(i);
        Completar(p, i, s.rpm_motor, s.canal_A, s.canal_J);
    }
    return p;
}

bool Computo::PrepararCeroRetardo(const Muestras &m, int64_t desde, int64_t hasta, bool para_en_negativo)
{
    const auto &g = n.g;
    cero_activo_ = false;
    if (!g.cero_retardo || EnVivo())
        return false;
    // The zero-lag filters run over the whole stretch at once: a value no roller gives would
    // reach its neighbours both ways. Such a test takes the ordinary evaluation, which leaves
    // the value out.
    for (int64_t i = std::max<int64_t>(desde, 0); i <= hasta && i < m.filas(); ++i) {
        const float v = m(i, 0);
        if (para_en_negativo && v < 0)
            break;
        if (RodilloImposible(v, vmax_rodillo))
            return false;
    }
    const auto &c = n.canal;
    EntradaCeroRetardo e;
    e.m = &m;
    e.desde = desde;
    e.hasta = hasta;
    e.para_en_negativo = para_en_negativo;
    e.des = des_ensayo;
    e.muestras_por_segundo = Tasa(muestras_por_segundo);
    e.filtrov = g.filtrov;
    e.etapas = std::clamp(int(CInt(g.filtro)), 0, kEtapas - 1);
    e.constante_rpm = n.unidades->constanteRPM;
    if (g.loadcell && c.linea_canalI >= 0 && c.linea_canalI < kMaxCanales && c.canal_presente[size_t(c.linea_canalI)]) {
        e.columna_celda = c.columna_canalI;
        e.inercia = inercia;
    }
    CalcularCeroRetardo(e, cero_);
    cero_activo_ = cero_.hasta >= cero_.desde;
    return cero_activo_;
}

void Computo::AfinarPicos()
{
    if (!cero_activo_)
        return;
    // The zero-lag series knows where the top of the rise lies between samples.
    const int optX = n.g.optX;
    const double dt = 1.0 / Tasa(muestras_por_segundo);
    auto x_de = [&](double fila, float rodillo) {
        return optX == 1 ? rodillo * factorVelocidad
                         : optX == 2 ? rodillo * factorRPM : float((fila - double(cero_.desde)) * dt);
    };
    auto afinar = [&](const PicoCeroRetardo &p, float &x_max) {
        const float a = x_de(p.fila_a, p.rodillo_a), b = x_de(p.fila_b, p.rodillo_b);
        if (p.hay && x_max >= std::min(a, b) && x_max <= std::max(a, b))
            x_max = x_de(p.fila, p.rodillo);
    };
    afinar(cero_.pico_potencia, x_pot_max);
    afinar(cero_.pico_par, x_par_max);
}

ResumenEnsayo Computo::ResultadosEnsayo()
{
    auto &g = n.g;
    if (g.autoscale) {
        g.MAX_SEC = std::max(g.MAX_SEC, float(tiempo));
        g.MAX_POT = std::max(g.MAX_POT, pot_max);
        g.MAX_PAR = std::max(g.MAX_PAR, par_max);
        if (vel_min < g.MIN_RPM1)
            g.MIN_RPM1 = CLng(vel_min);
        if (vel_max > g.MAX_RPM1)
            g.MAX_RPM1 = CLng(vel_max);
        if (rpm_min < g.MIN_RPM2)
            g.MIN_RPM2 = CLng(rpm_min);
        if (rpm_max > g.MAX_RPM2)
            g.MAX_RPM2 = CLng(rpm_max);
        if (rpm_motor_max > g.MAX_RPM_MOTOR)
            g.MAX_RPM_MOTOR = CLng(rpm_motor_max);
    }

    AfinarPicos();

    ResumenEnsayo r;
    r.cero_retardo = cero_activo_;
    r.pot_max = pot_max;
    r.x_pot_max = x_pot_max;
    r.par_max = par_max;
    r.x_par_max = x_par_max;
    r.pot_perdidas = pot_perdidas;
    r.par_perdidas = par_perdidas;
    r.vel_max = vel_max;
    r.rpm_motor_max = rpm_motor_max;
    r.energia = energia;
    return r;
}

bool Computo::EnsayoVacio() const
{
    const double fs = muestras_por_segundo > 0 ? muestras_por_segundo : 50;
    const Muestras &m = n.muestras;
    const int64_t cuenta = n.num_muestras;
    const int64_t hasta = std::min<int64_t>(cuenta, int64_t(m.filas()) - 1);
    double area = 0, tope = 0;
    const double vmax = n.canal.vmax_canal[0];
    for (int64_t i = 1; i <= hasta; ++i) {
        const double v = m(i, 0);
        // What no roller gives is left out here as in every evaluation.
        if (RodilloImposible(v, vmax))
            continue;
        area += v / fs;
        tope = std::max(tope, v);
    }
    // Empty when the roller-speed curve fills at most a fifth of its bounding rectangle.
    return tope * (double(cuenta) / fs) * 0.2 >= area;
}

} // namespace qx4
