// The zero-lag evaluation of a stored test. The per-sample step smooths the roller speed and the
// acceleration with causal filters, which flatten the peak and move it to a higher speed; a
// stored test has all its samples at hand, so the same smoothing cascade can run forward and then
// backward over them, and the delays of the two directions cancel.
#pragma once

#include <cstdint>
#include <vector>

namespace qx4 {

class Muestras;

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
};

// Smoothed roller speed (rad/s, with the speed factor) and acceleration (rad/s2) per row.
struct SerieCeroRetardo {
    int64_t desde = 0, hasta = -1;
    std::vector<double> omega, alfa; // index: row - desde
    bool Cubre(int64_t fila) const { return fila >= desde && fila <= hasta; }
};

// Fills s for the rows of e. The vectors keep their storage from one test to the next.
void CalcularCeroRetardo(const EntradaCeroRetardo &e, SerieCeroRetardo &s);

} // namespace qx4
