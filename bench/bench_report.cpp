// qx4 report of 8 tests of 12 000 samples to PDF against qx4 plot of the same files to PNG, both
// run as a user runs them (a process each), side by side in one run. The target: the report at
// most 3 times the plot. The ratio is printed at the end.
#include "bench_ficheros.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kEnsayos = 8;
constexpr int kMuestras = 12000; // a 60 s run at 200 samples per second

// A pull with an engine channel and a thermocouple, as the program writes it; k varies the pull.
QByteArray Fichero(int k)
{
    QByteArray b = "VELTRAMOX-3 VFEB-9-2005\r\nversion=3.0\r\nf0=200\r\ntemp=25\r\nhumidity=60\r\npressure=1000\r\n"
                   "diameter=325\r\ninertia=4.6\r\ncm3=600\r\neqinertia=0.268\r\ndis=1.01\r\nmax_kmh=0\r\n"
                   "min_rpm=0\r\nmax_rpm=0\r\nmax_rpm_engine=0\r\nratio=40\r\nweight=0\r\ncomments=bench\r\n"
                   "datetime=01/01/2024 12:00:00\r\nchannels=01A\r\nlenght=12000\r\n#";
    std::vector<float> rodillo(kMuestras);
    for (int i = 0; i < kMuestras; ++i) {
        const double u = double(i) / kMuestras;
        // Up for two thirds of the run, then the run-down.
        rodillo[size_t(i)] = float(u < 0.66 ? 800 + (3400 + 40 * k) * std::sqrt(u / 0.66)
                                            : 800 + (3400 + 40 * k) * (1 - (u - 0.66) / 0.34 * 0.8));
    }
    return b + BloquesPrueba(rodillo, 1);
}

struct Entorno {
    QTemporaryDir dir;
    QString qx4, ini;
    QStringList ficheros;

    Entorno()
    {
        qx4 = QCoreApplication::applicationDirPath() + QStringLiteral("/qx4");
        ini = dir.filePath(QStringLiteral("settings.ini"));
        QFile s(ini);
        if (s.open(QIODevice::WriteOnly))
            s.write("[main]\nvehiculo=1\n[menu]\nlogo=1\n");
        for (int k = 0; k < kEnsayos; ++k) {
            const QString f = dir.filePath(QStringLiteral("B%1.qx4").arg(k));
            QFile o(f);
            if (o.open(QIODevice::WriteOnly))
                o.write(Fichero(k));
            ficheros << f;
        }
    }

    bool Correr(const QStringList &args) const
    {
        QProcess p;
        p.start(qx4, QStringList{QStringLiteral("--data"), QStringLiteral(QX4_DATA_DIR), QStringLiteral("--settings"), ini} +
                         args);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

Entorno &E()
{
    static Entorno e;
    return e;
}

double segundos_plot = 0, segundos_report = 0;
int64_t vueltas_plot = 0, vueltas_report = 0;

void Medir(benchmark::State &state, const QStringList &args, double &total, int64_t &vueltas)
{
    Entorno &e = E();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!e.Correr(args)) {
            state.SkipWithError("qx4 failed");
            return;
        }
        total += double(t.nsecsElapsed()) / 1e9;
        ++vueltas;
    }
}

void BM_QxPlot(benchmark::State &state)
{
    Entorno &e = E();
    Medir(state, QStringList{QStringLiteral("plot")} + e.ficheros + QStringList{QStringLiteral("-o"), e.dir.filePath(QStringLiteral("p.png"))},
          segundos_plot, vueltas_plot);
}
BENCHMARK(BM_QxPlot)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_QxReport(benchmark::State &state)
{
    Entorno &e = E();
    Medir(state, QStringList{QStringLiteral("report")} + e.ficheros + QStringList{QStringLiteral("-o"), e.dir.filePath(QStringLiteral("r.pdf"))},
          segundos_report, vueltas_report);
}
BENCHMARK(BM_QxReport)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (vueltas_plot > 0 && vueltas_report > 0) {
        const double p = segundos_plot / double(vueltas_plot), r = segundos_report / double(vueltas_report);
        std::printf("report / plot: %.3f s / %.3f s = %.2f (target at most 3)\n", r, p, r / p);
    }
    return 0;
}
