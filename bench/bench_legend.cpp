// The legend's share of a redraw: the occupancy map fed every curve segment of 8 tests x 5
// curves (53 000 segments of 30 twips across a 1920 x 1080 area) and the search for its place.
// Compare with BM_RedibujarTodo of bench_redraw, which it is part of.
#include "bench_principal.h"

#include "plot/legend.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

struct Segmentos {
    std::vector<double> v; // x1 y1 x2 y2 ...
    Segmentos()
    {
        const double W = 1920 * 15, H = 1080 * 15;
        for (int curva = 0; curva < 40; ++curva) {
            double x = 500, y = H * 0.6;
            for (int i = 0; i < 1325; ++i) {
                const double nx = x + 30 * (W - 1000) / (1325 * 30.0);
                const double ny = H * (0.2 + 0.4 * std::sin(curva + i * 0.003)) + 40 * std::sin(i * 0.7);
                v.insert(v.end(), {x, y, nx, ny});
                x = nx;
                y = ny;
            }
        }
    }
};

void BM_MapaSegmentos(benchmark::State &state)
{
    static const Segmentos s;
    qx4::MapaOcupacion m;
    for (auto _ : state) {
        m.Preparar(1920 * 15, 1080 * 15);
        for (size_t i = 0; i + 3 < s.v.size(); i += 4)
            m.Segmento(s.v[i], s.v[i + 1], s.v[i + 2], s.v[i + 3]);
        benchmark::DoNotOptimize(m.Ocupadas(0, 0, 3000, 2000));
    }
    state.counters["segments"] = double(s.v.size() / 4);
    state.counters["ns_per_segment"] = benchmark::Counter(double(s.v.size() / 4),
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_MapaSegmentos)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) { return qx4bench::CorrerBenchmarks(argc, argv); }
