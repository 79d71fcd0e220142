// The pulls the redraw and cursor benchmarks draw: 12 000 samples at 200 per second.
#pragma once

#include "base/samples.h"

#include <algorithm>
#include <cmath>

namespace qx4bench {

// A pull at constant power from 30 rad/s, then a run-down against a constant drag torque;
// `prueba` varies the power, the drag and the length, so that the tests of a chart differ.
inline qx4::Muestras Tirada(int prueba)
{
    const int tasa = 200, filas = 12000;
    const double I = 4.6, P = 12000 + 1500 * prueba, w0 = 30, arrastre = 50 + 5 * prueba;
    const double tirada = 22 + prueba % 3; // seconds
    const double w1 = std::sqrt(w0 * w0 + 2 * P * tirada / I);
    qx4::Muestras m;
    m.Redimensionar(filas, 4);
    for (int i = 0; i < filas; ++i) {
        const double t = double(i) / tasa;
        double w = t < 1 ? w0 : t < 1 + tirada ? std::sqrt(w0 * w0 + 2 * P * (t - 1) / I)
                                               : std::max(w0, w1 - arrastre / I * (t - 1 - tirada));
        w *= 1 + 0.0002 * std::sin(i * 0.7); // measurement ripple: about 2 % on the power
        m(i, 0) = float(w / (1.01 * 0.104719755119));
        m(i, 1) = float(40 * w * 0.585);
        m(i, 2) = float(300 + 500 * t / 60);
        m(i, 3) = float(0.85 + 0.1 * t / 60);
    }
    return m;
}

} // namespace qx4bench
