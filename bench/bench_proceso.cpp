// The per-sample step of the power computation, with drawing off and on, and the number of
// allocations it makes per sample (there must be none).
#include "bench_principal.h"
#include "app/core.h"
#include "base/samples.h"
#include "base/settings_store.h"
#include "compute/proceso.h"
#include "runs/resumen_fila.h"
#include "plot/plot.h"
#include "plot/qt_canvas.h"
#include "runs/test_table.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {
// Replaces the program's global allocation operators with counting ones, then feeds a synthetic
// run through the power step one sample per iteration. The counter is read just before and just
// after each step, so the setup and the restart of a pass don't count as allocations of the step.
// The same run is measured in three drawing modes.
std::atomic<int64_t> g_news{0};
} // namespace

void *operator new(std::size_t n)
{
    g_news.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory, so at least one byte is
    // requested.
    if (void *p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) { return ::operator new(n); }
// Memory from the operators above comes from malloc, so every delete form here must release it
// with free.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

// Sixty seconds: one at w0, 22 at constant power, then a linear run-down. Constant power adds
// energy evenly, so w squared grows by 2Pt/I, from 30 to about 380 rad/s. Drag then removes about
// 13 rad/s each second until max() holds the speed at w0, near t = 50 s.
qx4::Muestras Tirada()
{
    const int tasa = 200, filas = 12000;
    const double I = 4.6, P = 15000, w0 = 30, arrastre = 60, tirada = 22;
    const double w1 = std::sqrt(w0 * w0 + 2 * P * tirada / I);
    qx4::Muestras m;
    m.Redimensionar(filas, 4);
    for (int i = 0; i < filas; ++i) {
        const double t = double(i) / tasa;
        const double w = t < 1 ? w0 : t < 1 + tirada ? std::sqrt(w0 * w0 + 2 * P * (t - 1) / I)
                                                     : std::max(w0, w1 - arrastre / I * (t - 1 - tirada));
        // Converts rad/s to rpm and divides out the 1.01 factor: 30 rad/s is stored as about
        // 283.6.
        m(i, 0) = float(w / (1.01 * 0.104719755119));
        m(i, 1) = float(40 * w * 0.585);
        m(i, 2) = float(300 + 500 * t / 60);
        m(i, 3) = float(0.85 + 0.1 * t / 60);
    }
    return m;
}

enum Dibujo { kSinDibujo, kSinLienzo, kImagen };

void BM_Proceso(benchmark::State &state)
{
    // The enumerators double as the benchmark's arguments, so the cast relies on only those three
    // being registered.
    const auto modo = Dibujo(state.range(0));
    QTemporaryDir dir;
    qx4::AlmacenAjustes ajustes(dir.path() + QStringLiteral("/s.ini"));
    qx4::Nucleo n(QStringLiteral(QX4_DATA_DIR), ajustes);
    n.Arrancar({QString(), false});
    n.g.optX = 1;
    n.g.chkPotencia = n.g.chkPar = n.g.chkRPM = n.g.chkTermopar = n.g.chkLambda = 1;
    auto &t = *n.tabla;
    t.AnadirEnsayo(QStringLiteral("RUN"));
    const int r = t.ensayo_actual;
    t.filas[size_t(r)].muestras_por_segundo = 200;
    t.Celda(r, qx4::col_canales) = QStringLiteral("01AJ");
    t.Celda(r, qx4::col_muestras) = QStringLiteral("12000");
    // Test rows count from 1 while the sample matrices count from 0.
    t.MuestrasEnsayos[size_t(r) - 1] = Tirada();
    QImage imagen(1920, 1080, QImage::Format_RGB32);
    qx4::QtLienzo lienzo(&imagen, 1920 * 15, 1080 * 15);
    n.graficos->curva = modo == kImagen ? &lienzo : nullptr;
    n.graficos->RedibujarTodo(); // scales fitted to the run
    t.CargarMuestras(r);
    const qx4::Muestras &m = n.muestras;
    qx4::Computo &c = *n.computo;
    const bool nodraw = modo == kSinDibujo;

    // Starting past the last usable row makes the first iteration open a pass. Each pass then
    // covers rows 4 to 11998.
    int64_t i = m.filas();
    int64_t news = 0, muestras = 0;
    for (auto _ : state) {
        if (i > m.filas() - 2) {
            qx4::InicioProcesoFila(n); // a new pass over the test, as a redraw starts one
            i = 4;
        }
        qx4::MuestraProceso s;
        s.fila = int32_t(i);
        s.rodillo = m(i, 0);
        s.rpm_motor = m(i, 1);
        s.canal_A = m(i, 2);
        s.canal_J = m(i, 3);
        const int64_t antes = g_news.load(std::memory_order_relaxed);
        c.Proceso(s, nodraw);
        news += g_news.load(std::memory_order_relaxed) - antes;
        ++muestras;
        ++i;
    }
    // Ends the painting outside the timed loop.
    lienzo.Terminar();
    state.counters["news_per_sample"] = double(news) / double(muestras ? muestras : 1);
    state.counters["news_total"] = double(news);
    state.SetLabel(modo == kSinDibujo ? "drawing off" : modo == kSinLienzo ? "drawing on, no target" : "drawing on, 1920x1080 image");
}

} // namespace

BENCHMARK(BM_Proceso)->Arg(kSinDibujo)->Arg(kSinLienzo)->Arg(kImagen);

int main(int argc, char **argv)
{
    // Must precede the application object, which chooses its platform plugin on construction;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return qx4bench::CorrerBenchmarks(argc, argv);
}
