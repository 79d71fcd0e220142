// A fresh core with the shipped tables, and synthetic dyno runs whose power is known.
#pragma once

#include "app/core.h"
#include "base/samples.h"
#include "nucleo_fixture.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "plot/plot.h"
#include "runs/test_table.h"

#include <QTemporaryDir>
#include <cmath>

struct Banco {
    NucleoPrueba prueba;
    QTemporaryDir &dir = prueba.dir;
    qx4::AlmacenAjustes &ajustes = *prueba.ajustes;
    qx4::Nucleo &n = *prueba.nucleo;

    Banco()
    {
        // Plain physics unless a test asks for a correction.
        n.g.chkNorma = 0;
        n.g.chkCilindrada = 0;
        n.g.parmotor = 0;
        n.g.optX = 0;
    }

    // A listed, selected test with these samples; returns its row.
    int Anadir(const qx4::Muestras &m, const QString &canales = QStringLiteral("01"), int16_t tasa = 50)
    {
        auto &t = *n.tabla;
        t.AnadirEnsayo(QStringLiteral("T%1").arg(t.num_ensayos + 1));
        const int r = t.ensayo_actual;
        t.filas[size_t(r)].muestras_por_segundo = tasa;
        t.Celda(r, qx4::col_canales) = canales;
        t.Celda(r, qx4::col_muestras) = QString::number(m.filas());
        t.Celda(r, qx4::col_diametro) = QStringLiteral("325");
        t.Celda(r, qx4::col_inercia) = QStringLiteral("4.6");
        t.Celda(r, qx4::col_ratio) = QStringLiteral("40");
        t.MuestrasEnsayos[size_t(r) - 1] = m;
        return r;
    }
};

// Roller rpm that gives the angular speed w (rad/s) with the default des factor 1.01.
inline double RpmDe(double w) { return w / (1.01 * 0.104719755119); }

// A run on the roller: 1 s at w0, a pull at constant power P (W) on inertia I for `tirada`
// seconds, then a run-down with a constant drag torque for `bajada` seconds. Columns: roller,
// engine rpm (40 rpm per km/h), thermocouple, lambda (the extras only when columnas > 2).
inline qx4::Muestras Tirada(int tasa, double tirada = 8, double bajada = 6, double P = 20000,
                            double I = 4.6, int columnas = 2, double w0 = 20, double arrastre = 60)
{
    const double kmh_por_rads = 0.325 / 2 * 3.6; // roller radius 0.1625 m
    const int n0 = tasa, n1 = int(std::lround(tirada * tasa)), n2 = int(std::lround(bajada * tasa));
    qx4::Muestras m;
    m.Redimensionar(n0 + n1 + n2, columnas);
    const double w1 = std::sqrt(w0 * w0 + 2 * P * tirada / I);
    for (int i = 0; i < m.filas(); ++i) {
        double w;
        if (i < n0)
            w = w0;
        else if (i < n0 + n1)
            w = std::sqrt(w0 * w0 + 2 * P * (double(i - n0) / tasa) / I);
        else
            w = std::max(w0, w1 - arrastre / I * (double(i - n0 - n1) / tasa));
        m(i, 0) = float(RpmDe(w));
        if (columnas > 1)
            m(i, 1) = float(40 * w * kmh_por_rads);
        if (columnas > 2)
            m(i, 2) = float(300 + 500 * double(i) / m.filas());
        if (columnas > 3)
            m(i, 3) = float(0.85 + 0.1 * double(i) / m.filas());
    }
    return m;
}

// Feeds a test through the computation the way a redraw does: samples 4 .. n-2, the first four
// without the plot step (no target is needed for it to place its points).
inline void Evaluar(qx4::Nucleo &n, int fila)
{
    n.tabla->ensayo_actual = fila;
    n.tabla->CargarMuestras(fila);
    n.computo->InicioProceso();
    const qx4::Muestras &m = n.muestras;
    for (int i = 4; i <= m.filas() - 2; ++i) {
        n.muestra_actual = i;
        n.valor_rodillo = m(i, 0);
        n.valor_rpm = m.Leer(i, 1);
        n.computo->Proceso(i <= 7);
    }
    n.computo->ResultadosEnsayo();
}
