// qx4 report of 8 tests of 12 000 samples to PDF against qx4 plot of the same files to PNG, both
// run as a user runs them (a process each), side by side in every iteration. The targets: the
// report at most 1.3 times the plot, the PDF at most 150 KB. The counters give the median ratio
// and its spread over the iterations; QX4_OTRO=PATH times another qx4 build (an older one, say)
// in the same iterations, as "ratio_otro".
//
// The peer opens and evaluates the same files and makes the same two passes over them (the
// first gathers the scales, the second draws the chart with them), but leaves out what only
// the page has: the table of values (one more pass over the current test), the texts of the
// page with their fonts embedded, and the logo; the report in turn leaves out the plot's PNG
// compression.
#include "bench_principal.h"
#include "bench_ficheros.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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

    bool Correr(const QString &programa, const QStringList &args) const
    {
        QProcess p;
        p.start(programa, QStringList{QStringLiteral("--data"), QStringLiteral(QX4_DATA_DIR), QStringLiteral("--settings"), ini} +
                         args);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

Entorno &E()
{
    static Entorno e;
    return e;
}

// Median of a few values.
double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One iteration: the plot, then the report, of the same files by the same build, and (with
// QX4_OTRO) the same two by the other build; the ratio of each iteration goes into the spread.
void BM_InformeFrenteAPlot(benchmark::State &state)
{
    Entorno &e = E();
    const QString otro = QString::fromLocal8Bit(qgetenv("QX4_OTRO"));
    const QString png = e.dir.filePath(QStringLiteral("p.png")), pdf = e.dir.filePath(QStringLiteral("r.pdf"));
    const QStringList plot = QStringList{QStringLiteral("plot")} + e.ficheros + QStringList{QStringLiteral("-o"), png};
    const QStringList informe = QStringList{QStringLiteral("report")} + e.ficheros + QStringList{QStringLiteral("-o"), pdf};
    std::vector<double> t_plot, t_informe, cocientes, cocientes_otro;
    auto cronometrar = [&](const QString &programa, const QStringList &args, double &segundos) {
        QElapsedTimer t;
        t.start();
        const bool ok = e.Correr(programa, args);
        segundos = double(t.nsecsElapsed()) / 1e9;
        return ok;
    };
    qint64 bytes_pdf = 0, bytes_pdf_otro = 0;
    for (auto _ : state) {
        double p = 0, r = 0;
        if (!cronometrar(e.qx4, plot, p) || !cronometrar(e.qx4, informe, r)) {
            state.SkipWithError("qx4 plot or qx4 report failed");
            break;
        }
        bytes_pdf = QFileInfo(pdf).size();
        t_plot.push_back(p);
        t_informe.push_back(r);
        cocientes.push_back(r / p);
        if (!otro.isEmpty()) {
            double po = 0, ro = 0;
            if (!cronometrar(otro, plot, po) || !cronometrar(otro, informe, ro)) {
                state.SkipWithError("the other qx4 (QX4_OTRO) failed");
                break;
            }
            bytes_pdf_otro = QFileInfo(pdf).size();
            cocientes_otro.push_back(ro / po);
        }
        state.SetIterationTime(p + r);
    }
    if (cocientes.empty())
        return;
    state.counters["plot_ms"] = Mediana(t_plot) * 1e3;
    state.counters["report_ms"] = Mediana(t_informe) * 1e3;
    state.counters["ratio"] = Mediana(cocientes);
    state.counters["ratio_min"] = *std::min_element(cocientes.begin(), cocientes.end());
    state.counters["ratio_max"] = *std::max_element(cocientes.begin(), cocientes.end());
    state.counters["pdf_kb"] = double(bytes_pdf) / 1024;
    std::printf("report / plot: median %.2f, %.2f .. %.2f over %zu runs (target at most 1.3); PDF %.0f KB (target at most 150)\n",
                Mediana(cocientes), state.counters["ratio_min"].value, state.counters["ratio_max"].value, cocientes.size(),
                double(bytes_pdf) / 1024);
    if (!cocientes_otro.empty()) {
        state.counters["ratio_otro"] = Mediana(cocientes_otro);
        state.counters["pdf_kb_otro"] = double(bytes_pdf_otro) / 1024;
        std::printf("other build: median %.2f, %.2f .. %.2f; PDF %.0f KB\n", Mediana(cocientes_otro),
                    *std::min_element(cocientes_otro.begin(), cocientes_otro.end()),
                    *std::max_element(cocientes_otro.begin(), cocientes_otro.end()), double(bytes_pdf_otro) / 1024);
    }
}
BENCHMARK(BM_InformeFrenteAPlot)->Unit(benchmark::kMillisecond)->Iterations(15)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return qx4bench::CorrerBenchmarks(argc, argv);
}
