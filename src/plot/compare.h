// Two tests side by side: each test's curve as the core evaluates it, their values at one X,
// the power and torque differences along the X axis, and a table of both tests and their
// differences at the printed table's X steps ("what did the new exhaust give, and where?").
#pragma once

#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace qx4 {

class PisoGraficos;
class Lienzo;

// One test's evaluated curve: one point per evaluated sample, in the units shown, with X the
// quantity of the X axis.
struct CurvaEvaluada {
    int fila = 0;
    QString nombre;
    int32_t color_pot = 0, color_par = 0;
    std::vector<double> x, tiempo, pot, par, rpm, termo, lambda;
    bool con_rpm = false, con_termo = false, con_lambda = false;
    // The last point of the pull: the largest X (a run-down comes back over the same X on a
    // speed or rpm axis, and is not read). The whole curve on a time axis.
    int64_t fin_subida = -1;

    bool Vacia() const { return fin_subida < 1; }
    double Desde() const;
    double Hasta() const;
    // The serie's value at X on the pull, linearly between the two points around it (the last
    // crossing before the top, so idle jitter at the start is passed over); NaN outside.
    double En(const std::vector<double> &serie, double X) const;
    // The segment of the pull that holds X: points i and i + 1, X at fraction f from i to
    // i + 1. False outside the pull.
    bool Localizar(double X, int64_t *i, double *f) const;
    // The serie between points i and i + 1 at fraction f.
    static double Entre(const std::vector<double> &serie, int64_t i, double f)
    {
        const double y0 = serie[size_t(i)], y1 = serie[size_t(i) + 1];
        return f == 1 ? y1 : y0 + (y1 - y0) * f;
    }
};

// Evaluates the test of row fila as the printed table and the CSV export do (samples 4 to
// count - 2, nothing drawn). The table's current test and the working matrix are left as
// they were. Empty while a run records or for a row that is not there.
CurvaEvaluada EvaluarCurva(PisoGraficos &n, int fila);

struct PuntoComparacion {
    double x = 0, pot_a = 0, pot_b = 0, par_a = 0, par_b = 0;
    double dpot() const { return pot_a - pot_b; }
    double dpar() const { return par_a - par_b; }
};

struct Comparacion {
    CurvaEvaluada a, b;
    double paso = 0;                      // X step of the table
    std::vector<PuntoComparacion> tabla;  // at the steps within both tests' pulls
    std::vector<PuntoComparacion> curva;  // the difference curves, finely over the common X
    QString unidad_x, unidad_pot, unidad_par;
    int dec_pot = 1, dec_par = 1;
    bool Vacia() const { return curva.empty(); }
};

// The printed table's X step for these tests: by the longer test's length on a time axis,
// half the chart's X grid step on a speed axis, the rpm step of the settings on an rpm axis.
double PasoTablaComparacion(const PisoGraficos &n, const CurvaEvaluada &a, const CurvaEvaluada &b);
// A against B at multiples of paso within the X both pulls cover (paso <= 0: the step above).
Comparacion Comparar(const PisoGraficos &n, const CurvaEvaluada &a, const CurvaEvaluada &b, double paso = 0);
// The two tests of rows a and b (A the one asked about, B the reference).
Comparacion CompararFilas(PisoGraficos &n, int fila_a, int fila_b, double paso = 0);

// The table as CSV (UTF-8, point decimals, CR LF): X, both tests' power and torque and the
// differences.
QString ComparacionCSV(const Comparacion &c);
// The difference view: the power and torque difference curves against X with a zero line,
// and the table beside them, into the whole target. fondo: the background (screen black,
// paper white).
void DibujarComparacion(Lienzo &L, const Comparacion &c, bool papel);

} // namespace qx4
