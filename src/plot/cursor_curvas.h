// The cursor that reads every curve: at one X, the value of each shown curve (power, torque,
// engine rpm, thermocouple, lambda) of each drawn test, from the core's evaluation of the
// test, in the curve's colour and the unit shown.
#pragma once

#include "plot/compare.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace qx4 {

class PisoGraficos;

struct ValorCursor {
    int fila = 0;       // the test's row
    int curva = 0;      // curve kind: 0 power, 1 torque, 2 engine rpm, 3 thermocouple, 4 lambda
    double valor = 0;   // NaN where the test does not reach this X
    int32_t color = 0;  // the curve's colour
    QString texto;      // the value with its decimals and unit ("--" where there is none)
};

class CursorCurvas {
public:
    explicit CursorCurvas(PisoGraficos &n) : n(n) {}

    // The drawn tests' curves, evaluated again only after a redraw (or a change of what
    // is drawn); true when they were.
    bool Preparar();
    // Every shown curve of every drawn test at the X value valor_x, test by test in the
    // order torque... as the legend lists them: power, torque, rpm, thermocouple, lambda.
    std::vector<ValorCursor> En(double valor_x);
    // The name of a drawn test by row (for the read-out's headings).
    QString Nombre(int fila) const;

    std::vector<CurvaEvaluada> curvas;

private:
    PisoGraficos &n;
    int64_t redibujo_ = -1;
    QString firma_; // what the evaluation depends on besides the redraws
};

} // namespace qx4
