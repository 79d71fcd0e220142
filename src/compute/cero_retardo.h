// The zero-lag evaluation of a stored test. The per-sample step smooths the roller speed and the
// acceleration with causal filters, which flatten the peak and move it to a higher speed; a
// stored test has all its samples at hand, so the same smoothing cascade can run forward and then
// backward over them, and the delays of the two directions cancel. Its spread is set per test
// from the pull's own speeds (a quick pull is smoothed less than a slow one, coarse speeds more),
// the rise and the run-down are smoothed apart, and the flattening a smoothing leaves at a bend
// is taken back.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace qx4 {

class Muestras;
class Entorno;

struct EntradaCeroRetardo {
    const Muestras *m = nullptr;   // column 0 the roller rpm
    int64_t desde = 0, hasta = -1; // rows, both included
    bool para_en_negativo = false; // the series ends with the first row whose roller reads below 0
    double des = 1.01;             // the test's speed factor
    double muestras_por_segundo = 50;
    double filtrov = 2;            // weight of the speed filter
    int etapas = 7;                // acceleration smoothing stages
    // The load cell's brake torque, as the step adds it (column, and the inertia it divides by).
    int columna_celda = -1;
    double inercia = 0;
    // The numerator that turns a unit's period of 16 teeth into whole rpm (constanteRPM); 0
    // when unknown. A test whose speeds are all whole rpm that such periods give is read as
    // periods: each sample stands for the speeds whose period rounds to it.
    int64_t constante_rpm = 0;
};

// Where a peak of the rise lies: a row between two samples, and the roller value there
// (interpolated between theirs), so that the peak's x can be told on any axis.
struct PicoCeroRetardo {
    bool hay = false;
    double fila = 0, fila_a = 0, fila_b = 0; // the peak, and the ends of the top it was found in
    float rodillo = 0, rodillo_a = 0, rodillo_b = 0;
};

// Smoothed roller speed (rad/s, with the speed factor) and acceleration (rad/s2) per row.
struct SerieCeroRetardo {
    int64_t desde = 0, hasta = -1;
    std::vector<double> omega, alfa; // index: row - desde
    PicoCeroRetardo pico_potencia, pico_par; // power (omega x alfa) and torque (alfa)
    bool Cubre(int64_t fila) const { return fila >= desde && fila <= hasta; }
};

// Fills s for the rows of e. The vectors keep their storage from one test to the next.
void CalcularCeroRetardo(const EntradaCeroRetardo &e, SerieCeroRetardo &s);

// The evaluation that made a stored test's numbers, as the command-line tools and the exports
// name it: "zero-lag", or "causal" for the per-sample filters in time order.
QString ClaveEvaluacion(bool cero_retardo);
// As windows and the report name it (texts 248 and 249 of the language file).
QString TextoEvaluacion(const Entorno &n, bool cero_retardo);

// For a speed in whole rpm that a period of whole clock counts gives (floor(constante /
// period)), the middle of the speeds whose period rounds to one that gives it; false when no
// period gives that speed.
bool VelocidadDePeriodos(double rpm, int64_t constante, double *centro);

} // namespace qx4
