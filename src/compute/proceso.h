// Per-test processing: the constants of a test, the per-sample power and torque step, the
// summary of a test and the empty-run check.
//
// Tests are processed strictly one after another through the one set of state below:
// InicioProceso, then Proceso once per sample, then ResultadosEnsayo.
#pragma once

#include "compute/cero_retardo.h"

#include <array>
#include <cstdint>

namespace qx4 {

class Nucleo;
class Muestras;

class Computo {
public:
    explicit Computo(Nucleo &n);

    static constexpr int kEtapas = 51; // acceleration smoothing stages 0..50

    // Per-test constants (InicioProceso).
    double inercia = 0;        // kg m2, with the corrections that are switched on
    float des_ensayo = 1.01f;
    double velPorRPM = 0;      // display speed (km/h or mph) per roller rpm
    float factorVelocidad = 1; // roller rpm -> the value shown as speed
    float factorRPM = 0;       // roller rpm -> engine rpm
    std::array<int32_t, 5> color_curva{};
    // Samples per second of the test being processed: its own recorded rate, or the unit's
    // rate while a run is recorded. Every time step of the computation uses it.
    int16_t muestras_por_segundo = 50;
    // The roller channel's maximum: a stored value beyond it (or not a number, infinite, below
    // 0) is left out of the evaluation.
    double vmax_rodillo = 0;

    // Per-test state.
    bool primera_muestra = true, primer_punto = true;
    double tiempo = 0, dt_acumulado = 0;
    double omega = 0, omega_anterior = 0;
    std::array<float, kEtapas> etapas_alfa{};
    double alfa = 0;
    float vel_min = 100000, vel_max = 0, rpm_min = 100000, rpm_max = 0, rpm_motor_max = 0;
    float pot_max = 0, x_pot_max = 0, par_max = 0, x_par_max = 0;
    float pot_perdidas = 0, par_perdidas = 0;
    double energia = 0;
    float x_actual = 0;        // x-axis value of the last evaluated sample
    float rpm_actual = 0;      // engine rpm from the roller of the last evaluated sample

    // Outputs per sample.
    float potencia_actual = 0, par_actual = 0;

    // Resets the automatic scale extents before a redraw of all tests.
    void Inicializar();
    // Prepares the test in row n.tabla->ensayo_actual.
    void InicioProceso();
    void CalcularFactores(double diametro_mm, double relacion);
    // Atmospheric correction to 99 kPa dry air and 298 K; 1 when it is undefined.
    static double FactorCorreccion(double temperatura_C, double presion_mbar, double humedad_pct);
    // One sample: n.valor_rodillo, n.valor_rpm, n.canal.valor_canal, n.muestra_actual.
    // Allocates nothing. Unless nodraw, the curves are extended by one segment.
    void Proceso(bool nodraw);
    // A stretch of stored samples, rows desde..hasta of *m (column 0 the roller), fed to the
    // step as the loader and the redraw pass do.
    struct Tramo {
        const Muestras *m = nullptr;
        int64_t desde = 0, hasta = -1;
        int64_t sin_dibujo_hasta = -1; // rows up to this one are processed with nodraw
        int col_rpm = -1;              // engine rpm column (read with Leer)
        bool rpm_doble = false;        // engine rpm is twice the roller instead
        int linea_A = -1, col_A = -1;  // extra channels put into n.canal.valor_canal
        int linea_J = -1, col_J = -1;
        bool para_en_negativo = false; // stop after the first row whose roller reads below 0
    };
    // The same as setting n.muestra_actual, n.valor_rodillo, n.valor_rpm and the extra
    // channels from each row in turn and calling Proceso(row <= sin_dibujo_hasta). A stored
    // pass (not recording, no load cell) runs through a loop that keeps the state in
    // registers: the load and redraw passes spend most of their time here.
    void ProcesoTramo(const Tramo &t);
    // With the zero-lag setting on and no run being recorded: the smoothed speed and
    // acceleration of rows desde..hasta of m worked out at once, forward and backward, and
    // used by Proceso for those rows instead of its causal filters (until the next
    // InicioProceso). ProcesoTramo calls it itself; callers that feed Proceso row by row call
    // it after InicioProceso. Returns whether the zero-lag values are in use.
    bool PrepararCeroRetardo(const Muestras &m, int64_t desde, int64_t hasta, bool para_en_negativo = false);
    bool CeroRetardoActivo() const { return cero_activo_; }
    // Writes the summary into row ensayo_actual and widens the scale extents.
    void ResultadosEnsayo();
    // After a zero-lag pass: the peaks' x where the top of the rise lies, between samples (the
    // results do it themselves).
    void AfinarPicos();
    // True when the working matrix holds no usable acceleration (n.num_muestras samples).
    bool EnsayoVacio() const;

    // Samples per second that the step uses now (the unit's rate while it streams).
    int16_t TasaActual() const;

private:
    // 1 / d, worked out again only when d changes: the step runs for every sample and its
    // divisors (rate, filter weight, units) stay the same for a whole test.
    struct Inversa {
        double de = 1, inv = 1;
        double operator()(double d)
        {
            if (d != de) {
                de = d;
                inv = 1 / d;
            }
            return inv;
        }
    };
    Inversa inv_tasa_, inv_filtro_, inv_pot_, inv_par_, inv_rpm_;
    float filtro_de_ = -1; // the filtro setting that etapas_ was rounded from
    int etapas_ = 0;

    SerieCeroRetardo cero_;
    bool cero_activo_ = false;

    Nucleo &n;
};

} // namespace qx4
