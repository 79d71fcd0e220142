// A full redraw of the curve area: 8 tests of 12 000 samples (200 per second, roller, engine
// rpm and two extra channels) into a 1920 x 1080 image. Target: two redraws per 60 Hz frame,
// 8.3 ms each. Also the zero-lag evaluation of the same tests, as a ratio to the ordinary one.
#include "bench_principal.h"
#include "app/core.h"
#include "base/samples.h"
#include "base/settings_store.h"
#include "compute/proceso.h"
#include "runs/resumen_fila.h"
#include "plot/plot.h"
#include "plot/qt_canvas.h"
#include "runs/test_table.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include "bench_tirada.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>

namespace {


// The image target, counting the calls it gets and the segments they draw.
struct LienzoContado : qx4::QtLienzo {
    using QtLienzo::QtLienzo;
    int64_t lineas = 0, llamadas = 0;
    void Linea(double x1, double y1, double x2, double y2, int32_t color) override
    {
        ++lineas;
        ++llamadas;
        QtLienzo::Linea(x1, y1, x2, y2, color);
    }
    void Polilinea(const QPointF *puntos, int cuantos, int32_t color) override
    {
        lineas += std::max(0, cuantos - 1);
        ++llamadas;
        QtLienzo::Polilinea(puntos, cuantos, color);
    }
};

struct Montaje {
    QTemporaryDir dir;
    qx4::AlmacenAjustes ajustes;
    qx4::Nucleo n;
    QImage imagen{1920, 1080, QImage::Format_RGB32};
    LienzoContado lienzo;

    explicit Montaje(int optX)
        : ajustes(dir.path() + QStringLiteral("/s.ini")), n(QStringLiteral(QX4_DATA_DIR), ajustes),
          lienzo(&imagen, 1920 * 15, 1080 * 15)
    {
        n.Arrancar({QString(), false});
        qx4bench::OchoTiradas(n, optX);
        n.graficos->curva = &lienzo;
        n.graficos->RedibujarTodo(); // fit the scales once, as "Rescalar" does
    }
};

void BM_RedibujarTodo(benchmark::State &state)
{
    Montaje m(int(state.range(0)));
    m.lienzo.lineas = m.lienzo.llamadas = 0;
    for (auto _ : state) {
        m.n.graficos->RedibujarTodo();
        m.lienzo.Terminar(); // the picture is complete only when the painter ends
    }
    // Time per redraw over the 8.3 ms budget (below 1 fits twice into a 60 Hz frame).
    state.counters["of_8.3ms"] =
        benchmark::Counter(0.0083, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["lines"] = double(m.lienzo.lineas) / double(state.iterations());
    state.counters["line_calls"] = double(m.lienzo.llamadas) / double(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "x: seconds" : state.range(0) == 1 ? "x: road speed" : "x: engine rpm");
}

// The zero-lag evaluation against the ordinary one, on the same tests in the same run: each
// iteration times one ordinary and one zero-lag pass, and the counter is the ratio of their
// sums (target: at most 2). Arg 0: the full redraw into the image; arg 1: the computation
// alone, every test's samples through the step with nothing drawn.
void BM_CeroRetardo(benchmark::State &state)
{
    Montaje m(2);
    const bool dibujar = state.range(0) == 0;
    auto pasada = [&] {
        if (dibujar) {
            m.n.graficos->RedibujarTodo();
            m.lienzo.Terminar();
            return;
        }
        auto &t = *m.n.tabla;
        auto &c = *m.n.computo;
        for (int r = 1; r <= t.num_ensayos; ++r) {
            t.ensayo_actual = r;
            qx4::InicioProcesoFila(m.n);
            qx4::Computo::Tramo tramo;
            tramo.m = &t.MuestrasEnsayos[size_t(r) - 1];
            tramo.desde = 4;
            tramo.hasta = tramo.m->filas() - 2;
            tramo.sin_dibujo_hasta = tramo.hasta;
            tramo.col_rpm = 1;
            c.ProcesoTramo(tramo);
            benchmark::DoNotOptimize(c.pot_max);
        }
    };
    double ordinaria = 0, cero = 0;
    for (auto _ : state) {
        for (int z = 0; z < 2; ++z) {
            m.n.g.cero_retardo = int16_t(z);
            QElapsedTimer reloj;
            reloj.start();
            pasada();
            (z ? cero : ordinaria) += double(reloj.nsecsElapsed());
        }
    }
    m.n.g.cero_retardo = 0;
    state.counters["zero_lag_over_ordinary"] = cero / ordinaria;
    state.SetLabel(dibujar ? "redraw, x: engine rpm" : "computation alone");
}

} // namespace

BENCHMARK(BM_CeroRetardo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_RedibujarTodo)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", qx4bench::Minimo);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return qx4bench::CorrerBenchmarks(argc, argv);
}
