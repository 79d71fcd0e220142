// The main() of every benchmark program: runs the registered benchmarks and ends with a
// non-zero status when one of them reported an error, so that `make bench` stops there instead
// of printing the error among the figures and going on.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace qx4bench {

class InformeConErrores : public benchmark::ConsoleReporter {
public:
    int errores = 0;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.error_occurred) {
                ++errores;
                std::fprintf(stderr, "benchmark failed: %s: %s\n", r.benchmark_name().c_str(), r.error_message.c_str());
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

// 0 when every benchmark ran, 1 when one failed or an argument was not understood.
inline int CorrerBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    InformeConErrores informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    if (informe.errores > 0) {
        std::fprintf(stderr, "%d benchmark(s) failed\n", informe.errores);
        return 1;
    }
    return 0;
}

} // namespace qx4bench
