// The live test screen at the unit's full rate: qx4-sim --rate full (3840 frames/s) on a
// pseudo-terminal, the real link and frame decoder, frmGauge open (offscreen) with the gauge
// library. Counts the frames kept against those the simulator sent, the process's CPU time per
// wall second, and the screen's refreshes; the same while recording with the running-test
// window; and the time of one dial refresh and repaint. The target: the live screen at most
// 0.08 of a core under a real X server (xvfb-run with QT_QPA_PLATFORM=xcb); the figure is the
// whole process, link and frame decoder included. QX4_GAUGE_DIR=FOLDER loads the gauge library
// from another build's folder, to compare runs.
#include "bench_principal.h"
#include "app/core.h"
#include "base/settings_store.h"
#include "link/frame_decoder.h"
#include "link/run_control.h"
#include "link/serial_link.h"
#include "ui/controles_ensayo.h"
#include "ui/frm_ensayo.h"
#include "ui/frm_gauge.h"
#include "ui/ventanas_ensayo.h"

#include "../autotests/ui/sim_pty.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

using namespace qx4;

namespace {

double CpuSegundos()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Banco {
    QTemporaryDir dir;
    std::unique_ptr<AlmacenAjustes> ajustes;
    std::unique_ptr<Nucleo> n;
    std::unique_ptr<VentanasRun> v;
    SimPty sim;
    double ahora = 1000;

    Banco()
    {
        ajustes = std::make_unique<AlmacenAjustes>(dir.filePath(QStringLiteral("s.ini")));
        n = std::make_unique<Nucleo>(QStringLiteral(QX4_DATA_DIR), *ajustes);
        n->Arrancar({QString(), false});
        // QX4_GAUGE_DIR=FOLDER loads the gauge library of another build, to compare.
        const QByteArray gauge = qgetenv("QX4_GAUGE_DIR");
        n->carpeta_programa = gauge.isEmpty() ? QStringLiteral(QX4_BIN_DIR) : QString::fromLocal8Bit(gauge);
        n->g.path = dir.path();
        n->g.warmup = 0;
        n->g.maxensayo = 2000000;
        n->control->reloj = [this] { return ahora += 1; };
        v = std::make_unique<VentanasRun>(*n, nullptr);
        n->control->ventanas = v.get();
    }
    ~Banco()
    {
        v.reset();
        n->enlace->AbrirPuerto(0);
    }
    bool Conectar()
    {
        if (!sim.Iniciar({QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("--rate"), QStringLiteral("full")}))
            return false;
        n->enlace->EstablecerDispositivo(sim.dispositivo);
        n->enlace->AbrirPuerto(1);
        if (!QTest::qWaitFor([this] { return n->vivo().tipo_equipo == 4; }, 10000))
            return false;
        n->enlace->mnActualizar_Click();
        return QTest::qWaitFor([this] { return n->enlace->lista_canales_recibida; }, 10000);
    }
    // The live screen without a unit (for the repaint timings).
    frmGauge *AbrirGauge()
    {
        n->control->BotonPulsado();
        return v->gauge;
    }
    // The stream stopped, everything on the line read, the simulator's count in.
    void Terminar()
    {
        n->enlace->Enviar("S");
        int64_t vistas = -1;
        QElapsedTimer quieto;
        quieto.start();
        (void)QTest::qWaitFor([&] {
            if (n->decodificador->tramas != vistas) {
                vistas = n->decodificador->tramas;
                quieto.restart();
            }
            return quieto.elapsed() > 400;
        }, 5000);
        sim.Terminar();
    }
};

// grabando: with a run recording (the running-test window open) instead of the live screen.
void Medir(benchmark::State &state, bool grabando)
{
    constexpr int kSegundos = 4;
    for (auto _ : state) {
        Banco b;
        if (!b.Conectar()) {
            state.SkipWithError("qx4-sim did not answer");
            return;
        }
        b.n->control->BotonPulsado();
        if (grabando)
            b.n->control->BotonPulsado();
        QPointer<frmGauge> g = grabando ? nullptr : b.v->gauge.data();
        if ((!grabando && !g) || (grabando && !b.v->ensayo)) {
            state.SkipWithError("the screen did not open");
            return;
        }
        const int64_t antes = b.n->decodificador->tramas;
        const double cpu0 = CpuSegundos();
        QElapsedTimer reloj;
        reloj.start();
        QTest::qWait(kSegundos * 1000);
        const double pared = double(reloj.nsecsElapsed()) / 1e9;
        const double cpu = CpuSegundos() - cpu0;
        const int64_t en_ventana = b.n->decodificador->tramas - antes;
        const int64_t pedidos = g ? g->repintado->pedidos : 0;
        const int64_t pintados = g ? g->repintado->pintados : (b.v->ensayo ? b.v->ensayo->refrescos : 0);
        const int32_t muestras = b.n->vivo().muestra_rodillo;
        b.Terminar();
        state.SetIterationTime(pared);
        state.counters["frames_per_s"] = double(en_ventana) / pared;
        state.counters["cpu_of_one_core"] = cpu / pared;
        state.counters["frames_sent"] = double(b.sim.TramasEnviadas());
        state.counters["frames_decoded"] = double(b.n->decodificador->tramas);
        state.counters["frames_kept_ratio"] =
            b.sim.TramasEnviadas() > 0 ? double(b.n->decodificador->tramas) / double(b.sim.TramasEnviadas()) : 0;
        state.counters["frames_dropped_by_unit"] = b.sim.informe.value(QStringLiteral("frames_dropped")).toDouble();
        state.counters["callouts_per_s"] = double(pedidos) / pared;
        state.counters["repaints_per_s"] = double(pintados) / pared;
        if (grabando)
            state.counters["samples_recorded"] = double(muestras);
    }
}

void BM_PantallaGaugeRitmoCompleto(benchmark::State &state) { Medir(state, false); }
void BM_GrabacionRitmoCompleto(benchmark::State &state) { Medir(state, true); }

// One refresh of the live screen (every readout) and the repaint of its four instruments.
void BM_RepintadoGauge(benchmark::State &state)
{
    Banco b;
    frmGauge *g = b.AbrirGauge();
    if (!g) {
        state.SkipWithError("the screen did not open");
        return;
    }
    g->resize(1380, 870);
    QCoreApplication::processEvents();
    float rpm = 0;
    for (auto _ : state) {
        rpm = rpm > 11000 ? 0 : rpm + 37;
        b.n->decodificador->estado().valor_rpm = rpm;
        b.n->decodificador->estado().valor_rodillo = rpm / 40 / 0.0613f;
        g->refresco.completo_pendiente = true;
        g->Pintar();
        for (QWidget *w : {g->relKMH, g->relRPM, g->termo1, g->termo2})
            w->repaint();
    }
    state.counters["refreshes_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// One dial alone: a new value and its repaint.
void BM_RepintadoDial(benchmark::State &state)
{
    Banco b;
    frmGauge *g = b.AbrirGauge();
    if (!g) {
        state.SkipWithError("the screen did not open");
        return;
    }
    QCoreApplication::processEvents();
    float v = 0;
    for (auto _ : state) {
        v = v > 11000 ? 0 : v + 37;
        g->relRPM->setProperty("Value", v);
        g->relRPM->repaint();
    }
    state.counters["dial_px"] = double(g->relRPM->width() * g->relRPM->height());
}

} // namespace

BENCHMARK(BM_PantallaGaugeRitmoCompleto)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_GrabacionRitmoCompleto)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RepintadoGauge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepintadoDial)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return qx4bench::CorrerBenchmarks(argc, argv);
}
