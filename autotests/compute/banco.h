// A fresh core with the shipped tables, and synthetic dyno runs whose power is known.
#pragma once

#include "app/core.h"
#include "base/samples.h"
#include "nucleo_fixture.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "plot/plot.h"
#include "runs/resumen_fila.h"
#include "runs/test_table.h"

#include <QTemporaryDir>
#include <cmath>
#include <functional>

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

// Row i of m as the step takes it: the engine rpm from column col_rpm, the thermocouple and
// lambda from the columns the channel map gives them (their values at hand without one).
inline qx4::MuestraProceso MuestraDe(const qx4::Muestras &m, int64_t i, int col_rpm = 1,
                                     const qx4::TablaCanales *canal = nullptr)
{
    qx4::MuestraProceso s;
    s.fila = int32_t(i);
    s.rodillo = m(i, 0);
    s.rpm_motor = m.Leer(i, col_rpm);
    if (canal) {
        auto extra = [&](int linea, int col) {
            if (linea < 0 || linea >= qx4::kMaxCanales)
                return 0.0f;
            return col >= 0 ? m.Leer(i, col) : canal->valor_canal[size_t(linea)];
        };
        s.canal_A = extra(canal->linea_canalA, canal->columna_canalA);
        s.canal_J = extra(canal->linea_canalJ, canal->columna_canalJ);
    }
    return s;
}

// Feeds a test through the computation the way a redraw does: samples 4 .. n-2, the first four
// without the plot step (no target is needed for it to place its points).
inline void Evaluar(qx4::Nucleo &n, int fila)
{
    n.tabla->ensayo_actual = fila;
    n.tabla->CargarMuestras(fila);
    qx4::InicioProcesoFila(n);
    const qx4::Muestras &m = n.muestras;
    for (int i = 4; i <= m.filas() - 2; ++i)
        n.computo->Proceso(MuestraDe(m, i), i <= 7);
    qx4::ResultadosFila(n);
}

// The redraw pass over the listed tests as a loop of single steps: each row's samples 4 ..
// count - 2 through Proceso (until the roller reads below 0), the first four without the plot
// step, none of them drawn unless dibujar. tras_inicio(last row) runs after each InicioProceso.
inline void PasadaUnoAUno(qx4::Nucleo &n, bool dibujar = true,
                          const std::function<void(int64_t)> &tras_inicio = {})
{
    auto &t = *n.tabla;
    auto &c = *n.computo;
    c.en_pasada = true;
    if (t.num_ensayos >= 1)
        c.Inicializar();
    for (int r = 1; r <= t.num_ensayos; ++r) {
        n.muestras = *qx4::MatrizDe(n, r);
        const int64_t cuenta = qx4::CLng(qx4::Val(t.filas[size_t(r)].celda[qx4::col_muestras]));
        t.ensayo_actual = r;
        qx4::InicioProcesoFila(n);
        const qx4::Muestras &m = n.muestras;
        const int c_rpm = n.canal.columna_canal[size_t(n.canal.linea_canal1)];
        const int64_t ultimo = std::min<int64_t>(cuenta - 2, int64_t(m.filas()) - 1);
        if (tras_inicio)
            tras_inicio(ultimo);
        for (int64_t i = 4; i <= ultimo; ++i) {
            const qx4::MuestraProceso s = MuestraDe(m, i, c_rpm, &n.canal);
            c.Proceso(s, !dibujar || i <= 7);
            if (s.rodillo < 0)
                break;
        }
        n.graficos->VaciarTrazos(); // the test's curves go out, as the pass does
        qx4::ResultadosFila(n);
    }
    c.en_pasada = false;
}
