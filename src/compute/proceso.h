// Per-test processing: the constants of a test, the per-sample power and torque step, the
// summary of a test and the empty-run check.
//
// Tests are processed strictly one after another through the one set of state below:
// InicioProceso, then Proceso once per sample, then ResultadosEnsayo.
#pragma once

#include "base/numbers.h"
#include "compute/cero_retardo.h"

#include <QString>
#include <array>
#include <cmath>
#include <cstdint>

namespace qx4 {

class PisoCalculo;
class Muestras;

// What the evaluation reads of a test: its header values as numbers, its channel list and its
// recorded rate. The test table makes one from a row (runs/resumen_fila.h).
struct DatosEnsayo {
    int fila = 0;            // the row it came from (the drawing picks the test's colours by it)
    bool valida = false;     // a listed test; otherwise the values below are what an empty row gives
    int64_t cuenta = 0;      // samples stored
    double diametro = 0, relacion = 0; // roller mm; engine rpm per roller speed (0: none)
    double inercia = 0, inercia_equivalente = 0;
    double des = 0;          // the test's speed factor (0: the setting's)
    double temperatura = 0, presion = 0, humedad = 0; // the air, for the correction
    QString canales;         // the channel list
    int16_t muestras_por_segundo = 0; // its recorded rate (0: unknown)
};

// One sample as the step takes it: the row it is in, the roller and engine rpm, and the extra
// channels the curves show (thermocouple, lambda).
struct MuestraProceso {
    int32_t fila = 0;
    float rodillo = 0, rpm_motor = 0;
    float canal_A = 0, canal_J = 0;
};

// A point the step computed: what the curves draw and the tables print.
struct PuntoCurva {
    int64_t fila = 0;
    double tiempo = 0;            // seconds from the test's start
    float x = 0;                  // on the chosen X axis
    float potencia = 0, par = 0;
    float rpm = 0;                // engine rpm from the roller
    float rpm_motor = 0, canal_A = 0, canal_J = 0;
    bool primero = true;          // no point of the test drawn yet
    bool evaluado = false;        // power and torque are this sample's (the sample was not only taken in)
};

// The summary of a test that the step gathered, as numbers; the test table writes its cells
// from it (runs/resumen_fila.h).
struct ResumenEnsayo {
    bool cero_retardo = false;
    float pot_max = 0, x_pot_max = 0, par_max = 0, x_par_max = 0;
    float pot_perdidas = 0, par_perdidas = 0;
    float vel_max = 0, rpm_motor_max = 0;
    double energia = 0;
};

// Listens to the points a pass computes: the curves (plot/plot.h). Whether a sample moves the
// curves on is told from the listener's last point and scale below, inline: the stored-pass loop
// asks for every sample and must keep its values in registers; only a point that moves on goes
// out to Punto.
class OyenteCurvas {
public:
    int32_t margen_x = 500; // twips left of the X origin
    float escala_x = 0.6f;  // twips per X unit
    int32_t x_previo = 500; // where the last point of the test went across

    // Where a sample lands across, in twips before rounding: at tiempo seconds when the axis
    // counts seconds, else at its X value x on an axis that starts at origen.
    double XSinRedondear(bool segundos, double tiempo, float x, int32_t origen) const
    {
        return segundos ? double(escala_x) * tiempo + margen_x : (double(x) - origen) * escala_x + margen_x;
    }
    // True when Punto leaves a sample at xd untouched: it is less than 30 twips from the last
    // point (settled before rounding where it can: rounding cannot bring a distance below 29.5
    // up to 30), or the curves have run off the right edge (ancho_area). Most samples are.
    bool SinAvance(bool segundos, double xd, int32_t ancho_area) const
    {
        if (!segundos && x_previo < margen_x)
            return false; // the first point is placed
        if (std::fabs(xd - x_previo) < 29.5)
            return true;
        return std::abs(int64_t(CLng(xd)) - x_previo) < 30 || x_previo > ancho_area;
    }
    // The same with the area's width asked for only when it decides.
    bool SinAvance(bool segundos, double xd) const
    {
        if (!segundos && x_previo < margen_x)
            return false;
        if (std::fabs(xd - x_previo) < 29.5)
            return true;
        return std::abs(int64_t(CLng(xd)) - x_previo) < 30 || x_previo > AnchoArea();
    }

    // The area's width, for SinAvance (the same through a pass).
    virtual int32_t AnchoArea() const = 0;
    // A test starts: its curves start afresh, in its colours.
    virtual void EmpezarEnsayo(int fila) = 0;
    // A computed point; returns whether the test still has no point drawn (PuntoCurva::primero
    // afterwards).
    virtual bool Punto(const PuntoCurva &p) = 0;

protected:
    ~OyenteCurvas() = default;
};

class Computo {
public:
    explicit Computo(PisoCalculo &n);

    static constexpr int kEtapas = 51; // acceleration smoothing stages 0..50

    // Per-test constants (InicioProceso).
    double inercia = 0;        // kg m2, with the corrections that are switched on
    float des_ensayo = 1.01f;
    double velPorRPM = 0;      // display speed (km/h or mph) per roller rpm
    float factorVelocidad = 1; // roller rpm -> the value shown as speed
    float factorRPM = 0;       // roller rpm -> engine rpm
    // Samples per second of the test being processed: its own recorded rate, or the unit's
    // rate while a run is recorded. Every time step of the computation uses it.
    int16_t muestras_por_segundo = 50;
    // The roller channel's maximum: a stored value beyond it (or not a number, infinite, below
    // 0) is left out of the evaluation.
    double vmax_rodillo = 0;

    // The curves the points go to (set by the core); a pass without them draws nothing.
    OyenteCurvas *curvas = nullptr;
    // A pass over the stored tests runs: its samples are stored ones, also while the unit
    // streams to a live screen. Whoever runs such a pass sets it for its length.
    bool en_pasada = false;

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

    // Resets the automatic scale extents before a redraw of the listed tests (when there are any).
    void Inicializar();
    // Prepares the test d (and tells the curves that it starts).
    void InicioProceso(const DatosEnsayo &d);
    void CalcularFactores(double diametro_mm, double relacion);
    // Atmospheric correction to 99 kPa dry air and 298 K; 1 when it is undefined.
    static double FactorCorreccion(double temperatura_C, double presion_mbar, double humedad_pct);
    // One sample. Allocates nothing. Unless nodraw, the point goes to the curves. The point is
    // put together here, inline, so that a caller that does not use it pays nothing for it.
    PuntoCurva Proceso(const MuestraProceso &s, bool nodraw)
    {
        PuntoCurva p;
        p.evaluado = PasoMuestra(s, nodraw);
        Completar(p, s.fila, s.rpm_motor, s.canal_A, s.canal_J);
        return p;
    }
    // The step itself: whether the sample's power and torque were worked out (a sample left
    // out, the first one or one of a run's first twenty only moves the state on).
    bool PasoMuestra(const MuestraProceso &s, bool nodraw);
    // A stretch of stored samples, rows desde..hasta of *m (column 0 the roller), fed to the
    // step as the loader and the redraw pass do.
    struct Tramo {
        const Muestras *m = nullptr;
        int64_t desde = 0, hasta = -1;
        int64_t sin_dibujo_hasta = -1; // rows up to this one are processed with nodraw
        int col_rpm = -1;              // engine rpm column (read with Leer)
        bool rpm_doble = false;        // engine rpm is twice the roller instead
        int linea_A = -1, col_A = -1;  // extra channels the curves show
        int linea_J = -1, col_J = -1;
        bool para_en_negativo = false; // stop after the first row whose roller reads below 0
    };
    // The same as calling Proceso with each row in turn, nodraw for row <= sin_dibujo_hasta;
    // returns the point of the last row taken in. A stored
    // pass (not recording, no load cell) runs through a loop that keeps the state in
    // registers: the load and redraw passes spend most of their time here.
    PuntoCurva ProcesoTramo(const Tramo &t);
    // With the zero-lag setting on and no run being recorded: the smoothed speed and
    // acceleration of rows desde..hasta of m worked out at once, forward and backward, and
    // used by Proceso for those rows instead of its causal filters (until the next
    // InicioProceso). ProcesoTramo calls it itself; callers that feed Proceso row by row call
    // it after InicioProceso. Returns whether the zero-lag values are in use.
    bool PrepararCeroRetardo(const Muestras &m, int64_t desde, int64_t hasta, bool para_en_negativo = false);
    bool CeroRetardoActivo() const { return cero_activo_; }
    // The summary of the test; widens the scale extents.
    ResumenEnsayo ResultadosEnsayo();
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

    // A sample of a stored test or the unit's (see en_pasada).
    bool EnVivo() const;
    int16_t Tasa(int16_t propia) const;
    // p as sample s leaves it: the sample's own values and the step's state after it (time,
    // x, power, torque, rpm). Filled in place: the point is what the step returns.
    void Completar(PuntoCurva &p, int64_t fila, float rpm_motor, float canal_A, float canal_J) const
    {
        p.fila = fila;
        p.tiempo = tiempo;
        p.x = x_actual;
        p.potencia = potencia_actual;
        p.par = par_actual;
        p.rpm = rpm_actual;
        p.rpm_motor = rpm_motor;
        p.canal_A = canal_A;
        p.canal_J = canal_J;
        p.primero = primer_punto;
    }

    PisoCalculo &n;
};

} // namespace qx4
