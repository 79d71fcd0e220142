// A scripted pull of the simulated unit recorded in-process: the unit's bytes go through the
// program's link, frame decoder and run lifecycle on a fake port, with the unit's clock and the
// debounce clock moved by hand, so the run is the same on every machine.
#pragma once

#include "link_fixture.h"

#include "compute/proceso.h"
#include "runs/resumen_fila.h"
#include "runs/test_table.h"
#include "sim_unit.h"

#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

namespace qx4test {

// Settings for an evaluation that can be followed by hand: vehicle, kW and N m at the engine,
// engine rpm on the X axis, the simulated vehicle's ratio, no atmospheric or displacement
// compensation.
inline QByteArray AjustesTirada()
{
    return "[main]\nvehiculo=1\nparmotor=1\nescalapot=1\noption=2\nfiltro=7\nfiltrov=2\nratio=40\n"
           "[menu]\nnormas=0\ncilindrada=0\nperdidas=0\ncelula=0\n";
}

struct TiradaSimulada {
    qx4sim::Truth verdad;
    bool grabada = false;
};

// Records one scripted pull of a unit of this type into a new row of b's table (the row the run
// leaves current) and saves it in b's test folder. ruido is the fraction of garbage bytes on
// the line, semilla the seed of the garbage.
inline TiradaSimulada GrabarTirada(Banco &b, int tipo, double ruido = 0, std::uint64_t semilla = 1,
                                   qx4sim::VehicleParams vp = {})
{
    qx4sim::UnitConfig c;
    c.type = tipo;
    c.channels = "01";
    c.script = true;
    c.idle_time = 1.0;
    c.noise = ruido;
    c.seed = semilla;
    vp.rundown_time = 1.0;
    qx4sim::SimUnit u(c, vp);
    b.n->g.warmup = 0;
    b.n->enlace->AbrirPuerto(1); // its "E" goes to the unit
    double ahora = 0;
    auto avanzar = [&](double hasta) {
        while (ahora < hasta) {
            const QByteArray escrito = b.puerto->Tomar();
            if (!escrito.isEmpty())
                u.Receive(std::string(escrito.constData(), size_t(escrito.size())));
            ahora += 0.002;
            b.ahora += 0.002;
            u.AdvanceTo(ahora);
            const std::string s = u.TakeAll();
            if (!s.empty())
                b.Llega(QByteArray(s.data(), qsizetype(s.size())));
        }
    };
    avanzar(0.3); // identification and the channel list
    b.n->enlace->mnActualizar_Click();
    avanzar(0.6);
    b.Pulsar(); // the live screen
    avanzar(0.8);
    b.Pulsar(); // the run
    TiradaSimulada r;
    // The rider presses the button after the run-down; the run stops on it.
    while (b.n->g.grabando && ahora < 90)
        avanzar(ahora + 0.1);
    r.verdad = u.model().truth();
    r.grabada = !b.n->g.grabando && b.n->control->ensayo_guardado;
    return r;
}

// The power curve of a stored test, sample by sample, as the printed values table evaluates it
// (the zero-lag evaluation when the setting is on).
struct Curva {
    std::vector<float> x, potencia, par;
};

inline Curva CurvaDe(qx4::Nucleo &n, int fila)
{
    Curva c;
    n.tabla->ensayo_actual = fila;
    n.tabla->CargarMuestras(fila);
    qx4::InicioProcesoFila(n);
    const int64_t cuenta = n.num_muestras;
    n.computo->PrepararCeroRetardo(n.muestras, 4, cuenta - 2);
    for (int64_t i = 4; i <= cuenta - 2; ++i) {
        qx4::MuestraProceso s;
        s.fila = int32_t(i);
        s.rodillo = n.muestras(i, 0);
        s.rpm_motor = n.muestras.Leer(i, 1);
        n.computo->Proceso(s, true);
        // Nothing is drawn: as the printed values table does, the smoothing cascade is
        // released after the first sample instead of at the first point placed.
        n.computo->primer_punto = false;
        c.x.push_back(n.computo->x_actual);
        c.potencia.push_back(n.computo->potencia_actual);
        c.par.push_back(n.computo->par_actual);
    }
    return c;
}

} // namespace qx4test
