// The pulls the redraw and cursor benchmarks draw: 12 000 samples at 200 per second.
#pragma once

#include "app/core.h"
#include "base/samples.h"
#include "runs/test_table.h"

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

// Eight such pulls listed in n's table (channels 0, 1, A and J at 200 samples per second), with
// every curve on and the X axis optX.
inline void OchoTiradas(qx4::Nucleo &n, int optX)
{
    n.g.optX = optX;
    n.g.chkPotencia = n.g.chkPar = n.g.chkRPM = n.g.chkTermopar = n.g.chkLambda = 1;
    n.g.muestras_por_segundo = 200;
    auto &t = *n.tabla;
    for (int k = 0; k < 8; ++k) {
        t.AnadirEnsayo(QStringLiteral("RUN_%1").arg(k + 1));
        const int r = t.ensayo_actual;
        t.filas[size_t(r)].muestras_por_segundo = 200;
        t.Celda(r, qx4::col_canales) = QStringLiteral("01AJ");
        t.Celda(r, qx4::col_muestras) = QStringLiteral("12000");
        t.Celda(r, qx4::col_ratio) = QStringLiteral("40");
        t.MuestrasEnsayos[size_t(r) - 1] = Tirada(k);
    }
}

} // namespace qx4bench
