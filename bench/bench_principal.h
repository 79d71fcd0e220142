// The main() of every benchmark program: runs the registered benchmarks and ends with a
// non-zero status when one of them reported an error, so that `make bench` stops there instead
// of printing the error among the figures and going on.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace qx4bench {

// With --benchmark_repetitions the fastest run is reported too: shared machines are noisy.
inline double Minimo(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

// The reporter --benchmark_format asks for (the console's, or JSON), counting the runs that
// failed.
class InformeConErrores : public benchmark::BenchmarkReporter {
public:
    explicit InformeConErrores(const std::string &formato)
    {
        if (formato == "json")
            r_ = std::make_unique<benchmark::JSONReporter>();
        else
            r_ = std::make_unique<benchmark::ConsoleReporter>();
    }
    int errores = 0;
    bool ReportContext(const Context &c) override { return r_->ReportContext(c); }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.error_occurred) {
                ++errores;
                std::fprintf(stderr, "benchmark failed: %s: %s\n", r.benchmark_name().c_str(), r.error_message.c_str());
            }
        r_->ReportRuns(runs);
    }
    void Finalize() override { r_->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> r_;
};

// 0 when every benchmark ran, 1 when one failed or an argument was not understood.
inline int CorrerBenchmarks(int &argc, char **argv)
{
    std::string formato = "console";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0)
            formato = argv[i] + 19;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    InformeConErrores informe(formato);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    if (informe.errores > 0) {
        std::fprintf(stderr, "%d benchmark(s) failed\n", informe.errores);
        return 1;
    }
    return 0;
}

} // namespace qx4bench
