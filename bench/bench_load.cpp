// Loading and evaluating a test file (read, header, the load pass of the computation, one
// redraw pass and the results) against a bare loop that reads the same bytes and runs the same
// per-sample arithmetic twice. The target: at most 3 times the bare loop.
#include "bench_principal.h"
#include "bench_ficheros.h"

#include "app/core.h"
#include "base/settings_store.h"
#include "compute/proceso.h"
#include "plot/plot.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kMuestras = 5000; // a 100 s run at 50 per second, the longest the program records

// A full-throttle run with an engine channel and a thermocouple, as the program writes it.
QByteArray Fichero()
{
    QByteArray b = "VELTRAMOX-3 VFEB-9-2005\r\nversion=3.0\r\nf0=50\r\ntemp=25\r\nhumidity=60\r\npressure=1000\r\n"
                   "diameter=325\r\ninertia=4.6\r\ncm3=600\r\neqinertia=0.268\r\ndis=1.01\r\nmax_kmh=0\r\n"
                   "min_rpm=0\r\nmax_rpm=0\r\nmax_rpm_engine=0\r\nratio=40\r\nweight=0\r\ncomments=bench\r\n"
                   "datetime=01/01/2024 12:00:00\r\nchannels=01A\r\nlenght=5000\r\n#";
    std::vector<float> rodillo(kMuestras);
    for (int i = 0; i < kMuestras; ++i)
        rodillo[size_t(i)] = float(800 + 3600 * std::sqrt(i / double(kMuestras)));
    return b + BloquesPrueba(rodillo, 1);
}

struct Entorno {
    QTemporaryDir dir;
    std::unique_ptr<qx4::AlmacenAjustes> ajustes;
    std::unique_ptr<qx4::Nucleo> n;
    QString fichero;

    Entorno()
    {
        ajustes = std::make_unique<qx4::AlmacenAjustes>(dir.filePath(QStringLiteral("settings.ini")));
        n = std::make_unique<qx4::Nucleo>(QStringLiteral(QX4_DATA_DIR), *ajustes);
        n->Arrancar({QString(), false});
        n->g.maxensayo = 10;
        fichero = dir.filePath(QStringLiteral("BENCH.qx4"));
        QFile f(fichero);
        if (f.open(QIODevice::WriteOnly))
            f.write(Fichero());
    }
};

Entorno &E()
{
    static Entorno e;
    return e;
}

void BM_CargarYEvaluar(benchmark::State &state)
{
    Entorno &e = E();
    qx4::Nucleo &n = *e.n;
    for (auto _ : state) {
        if (!n.ficheros->CargarEnsayo(e.fichero)) {
            state.SkipWithError("the test file did not load");
            return;
        }
        n.graficos->RedibujarGraficas(); // one redraw pass, results included
        benchmark::DoNotOptimize(n.tabla->Celda(1, qx4::col_pot_max));
        n.tabla->QuitarTodos();
    }
    state.SetItemsProcessed(state.iterations() * kMuestras);
}
BENCHMARK(BM_CargarYEvaluar)->Unit(benchmark::kMicrosecond);

// The same bytes read, the samples decoded, and two passes of the per-sample arithmetic: speed
// filter, a 7-stage acceleration cascade, torque and power, and the peaks. It leaves out the
// rest of what loading does: the header's fields, the table row and its cells, the roller
// cleaning, the engine rpm and thermocouple columns, the speed and rpm extremes and the plot
// step's placing of points (which decides when the cascade starts), so it is a lower bound.
void BM_BucleDesnudo(benchmark::State &state)
{
    Entorno &e = E();
    std::vector<float> m(kMuestras);
    for (auto _ : state) {
        QFile f(e.fichero);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the test file");
            return;
        }
        const QByteArray b = f.readAll();
        const qsizetype inicio = b.indexOf("\r\n#") + 3;
        std::memcpy(m.data(), b.constData() + inicio, sizeof(float) * kMuestras);
        float pico = 0;
        for (int pasada = 0; pasada < 2; ++pasada) {
            double omega = m[0] * 0.104719755119 * 1.01, anterior = omega;
            float etapas[51] = {};
            for (int i = 1; i < kMuestras; ++i) {
                omega = (2 * omega + m[size_t(i)] * 0.104719755119 * 1.01) / 3;
                etapas[0] = float((omega - anterior) * 50);
                anterior = omega;
                for (int k = 1; k <= 7; ++k)
                    etapas[k] = (etapas[k] + etapas[k - 1]) / 2;
                const float pot = float(4.6 * etapas[7] * omega / 736);
                if (pot > pico)
                    pico = pot;
            }
        }
        benchmark::DoNotOptimize(pico);
    }
    state.SetItemsProcessed(state.iterations() * kMuestras);
}
BENCHMARK(BM_BucleDesnudo)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return qx4bench::CorrerBenchmarks(argc, argv); }
