// `qx4 results` on 40 tests of 62 500 samples x 4 channels, whole process, against the floor:
// floor_results, a plain program that reads and parses the same files and runs both
// evaluation passes with the results the table shows, drawing nothing. Both run side by side
// in each iteration; the counter "ratio" is qx4's time over the floor's. The target: at most 2.
// QX4_OTRO=PATH names another qx4 build (an older one, say) timed in the same iterations, with
// its ratio to the floor as "ratio_otro".
// What the floor leaves out of qx4's work: Qt and its start-up, the settings file, the tables
// and language file of the program's folder, the atmospheric correction (off on both sides)
// and the table's thirty text cells per test (it prints its figures with printf).
#include "bench_principal.h"
#include "bench_ficheros.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEnsayos = 40;
constexpr int kMuestras = 62500;

// A version 3 test as the program writes it: header lines, "#", then each channel's block of
// float32 samples (roller, engine rpm, two thermocouples). Each test is a slightly different
// pull: up from 800 rpm, a run-down at the end.
QByteArray Fichero(int k)
{
    QByteArray b = "VELTRAMOX-3 VFEB-9-2005\r\nversion=3.0\r\nf0=200\r\ntemp=25\r\nhumidity=60\r\npressure=1000\r\n"
                   "diameter=325\r\ninertia=4.6\r\ncm3=600\r\neqinertia=0.268\r\ndis=1.01\r\nmax_kmh=0\r\n"
                   "min_rpm=0\r\nmax_rpm=0\r\nmax_rpm_engine=0\r\nratio=40\r\nweight=0\r\ncomments=bench\r\n"
                   "datetime=01/01/2024 12:00:00\r\nchannels=01AB\r\nlenght=62500\r\n#";
    b.reserve(b.size() + kMuestras * 16);
    std::vector<float> rodillo(kMuestras);
    const double tope = 3600 + 20 * k;
    for (int i = 0; i < kMuestras; ++i) {
        const double f = i / double(kMuestras);
        rodillo[size_t(i)] = float(f < 0.9 ? 800 + tope * std::sqrt(f / 0.9) + 3 * std::sin(i * 0.37 + k)
                                            : 800 + tope * (1 - (f - 0.9) * 5));
    }
    return b + BloquesPrueba(rodillo, 2);
}

struct Entorno {
    QTemporaryDir dir;
    QStringList ficheros;
    QString ajustes;

    Entorno()
    {
        for (int k = 0; k < kEnsayos; ++k) {
            const QString f = dir.filePath(QStringLiteral("T%1.qx4").arg(k, 2, 10, QLatin1Char('0')));
            QFile o(f);
            if (o.open(QIODevice::WriteOnly))
                o.write(Fichero(k));
            ficheros << f;
        }
        // The defaults, with the atmospheric correction off (the floor leaves it out).
        ajustes = dir.filePath(QStringLiteral("settings.ini"));
        QFile s(ajustes);
        if (s.open(QIODevice::WriteOnly))
            s.write("[menu]\nnormas=0\n");
    }
};

Entorno &Fijo()
{
    static Entorno e;
    return e;
}

// Runs argv as a process with its output thrown away; returns the wall time in seconds, or
// a negative value when it failed.
double Ejecutar(const std::vector<QByteArray> &args)
{
    std::vector<char *> argv;
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int nulo = open("/dev/null", O_WRONLY);
        dup2(nulo, 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    const auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return -1;
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_ResultsProceso(benchmark::State &state)
{
    Entorno &e = Fijo();
    std::vector<QByteArray> qx4 = {QByteArrayLiteral(QX4_BIN_DIR "/qx4"), QByteArrayLiteral("--settings"),
                                   QFile::encodeName(e.ajustes), QByteArrayLiteral("--data"),
                                   QByteArrayLiteral(QX4_DATA_DIR), QByteArrayLiteral("results")};
    std::vector<QByteArray> suelo = {QByteArrayLiteral(QX4_BIN_DIR "/floor_results")};
    for (const QString &f : std::as_const(e.ficheros)) {
        qx4.push_back(QFile::encodeName(f));
        suelo.push_back(QFile::encodeName(f));
    }
    std::vector<QByteArray> otro;
    if (!qEnvironmentVariableIsEmpty("QX4_OTRO")) {
        otro = qx4;
        otro[0] = qgetenv("QX4_OTRO");
    }
    double t_qx4 = 0, t_suelo = 0, t_otro = 0;
    for (auto _ : state) {
        const double a = Ejecutar(qx4);
        const double b = Ejecutar(suelo);
        const double c = otro.empty() ? 0 : Ejecutar(otro);
        if (a < 0 || b < 0 || c < 0) {
            state.SkipWithError("qx4 results or floor_results failed");
            return;
        }
        t_qx4 += a;
        t_suelo += b;
        t_otro += c;
        state.SetIterationTime(a + b);
    }
    const double it = double(state.iterations());
    state.counters["qx4_ms"] = t_qx4 / it * 1e3;
    state.counters["floor_ms"] = t_suelo / it * 1e3;
    state.counters["ratio"] = t_suelo > 0 ? t_qx4 / t_suelo : 0;
    if (!otro.empty()) {
        state.counters["otro_ms"] = t_otro / it * 1e3;
        state.counters["ratio_otro"] = t_suelo > 0 ? t_otro / t_suelo : 0;
    }
}
BENCHMARK(BM_ResultsProceso)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char **argv) { return qx4bench::CorrerBenchmarks(argc, argv); }
