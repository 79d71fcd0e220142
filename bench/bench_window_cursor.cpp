// The cursor that reads every curve, per mouse move: 8 tests of 12 000 samples (200 per second,
// roller, engine rpm and two extra channels) drawn on a 1920 x 1080 curve area, every curve
// shown; one move is the read-out of every curve of every test at the pointer's X and the
// line and read-out painted over the curve area. Target: below 2 ms a move.
#include "bench_principal.h"

#include "app/core.h"
#include "base/samples.h"
#include "base/settings_store.h"
#include "plot/plot.h"
#include "runs/test_table.h"
#include "ui/lectura_curvas.h"
#include "ui/qt_lienzo_widget.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include "bench_tirada.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {


struct Montaje {
    QTemporaryDir dir;
    qx4::AlmacenAjustes ajustes;
    qx4::Nucleo n;
    qx4::LienzoWidget curva;
    std::unique_ptr<qx4::LecturaCurvas> lectura;

    explicit Montaje(int optX) : ajustes(dir.path() + QStringLiteral("/s.ini")), n(QStringLiteral(QX4_DATA_DIR), ajustes)
    {
        n.Arrancar({QString(), false});
        qx4bench::OchoTiradas(n, optX);
        curva.resize(1920, 1080);
        curva.show();
        curva.AjustarTamano();
        n.graficos->curva = curva.lienzo();
        n.graficos->RedibujarTodo();
        n.graficos->RedibujarTodo();
        lectura = std::make_unique<qx4::LecturaCurvas>(n, &curva);
        lectura->cursor.Preparar(); // the tests are evaluated once per redraw, not per move
    }
};

void BM_MovimientoCursor(benchmark::State &state)
{
    Montaje m(int(state.range(0)));
    QImage capa(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const double ancho = m.curva.lienzo()->Ancho(), alto = m.curva.lienzo()->Alto();
    int paso = 0;
    for (auto _ : state) {
        // Across the curve area and back, as a hand moves the mouse.
        const double x = ancho * (0.05 + 0.9 * double(paso % 200) / 200);
        ++paso;
        m.lectura->Mover(x, alto / 3);
        m.lectura->render(&capa);
        benchmark::DoNotOptimize(m.lectura->valores.size());
    }
    state.counters["of_2ms"] =
        benchmark::Counter(0.002, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["values"] = double(m.lectura->valores.size());
    state.SetLabel(state.range(0) == 0 ? "x: seconds" : state.range(0) == 1 ? "x: road speed" : "x: engine rpm");
}

} // namespace

BENCHMARK(BM_MovimientoCursor)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", qx4bench::Minimo);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return qx4bench::CorrerBenchmarks(argc, argv);
}
