// `qx4 results --json` on 40 tests of 62 500 samples x 4 channels, whole process, against the
// floor: floor_results, a plain program that maps the same files, reads their singles in place
// and runs both evaluation passes with the results the table shows, drawing nothing. Before
// timing, both are run once and the floor's figures are checked against qx4's (the peaks with
// their x, top speed, top engine rpm, samples, the energy figure): a floor that gives other
// results fails the benchmark. Both then run side by side in each iteration; "ratio" is qx4's
// time over the floor's in all iterations, "ratio_min", "ratio_med" and "ratio_max" the spread
// of the iterations' own ratios. The target: at most 1.3.
// QX4_OTRO=PATH names another qx4 build (an older one, say) timed in the same iterations, with
// its ratio to the floor as "ratio_otro".
// What the floor leaves out of qx4's work: Qt and its start-up, the settings file, the tables
// and language file of the program's folder, the atmospheric correction (off on both sides),
// the table's thirty text cells per test and the JSON text (it prints its figures with
// printf), and the sample matrix qx4 keeps of each test (the floor reads the mapped files).
#include "bench_principal.h"
#include "bench_ficheros.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <algorithm>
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

// The standard output of a run, or an empty array when it did not end well.
QByteArray Salida(const std::vector<QByteArray> &args)
{
    QProcess p;
    QStringList resto;
    for (size_t i = 1; i < args.size(); ++i)
        resto << QFile::decodeName(args[i]);
    p.start(QFile::decodeName(args[0]), resto);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Empty when the floor's lines give qx4's figures for every test, else what differs.
QString Diferencias(const QByteArray &json, const QByteArray &suelo)
{
    const QJsonArray filas = QJsonDocument::fromJson(json).array();
    const QList<QByteArray> lineas = suelo.trimmed().split('\n');
    if (filas.size() != kEnsayos || lineas.size() != kEnsayos)
        return QStringLiteral("%1 rows from qx4, %2 lines from the floor").arg(filas.size()).arg(lineas.size());
    for (int k = 0; k < kEnsayos; ++k) {
        const QJsonObject fila = filas[k].toObject()["row"].toObject();
        const QJsonObject valores = filas[k].toObject()["values"].toObject();
        const QList<QByteArray> c = lineas[k].split('\t');
        if (c.size() != 10)
            return QStringLiteral("floor line %1: %2").arg(k).arg(QString::fromLatin1(lineas[k]));
        // The peaks as singles (qx4 writes seven significant digits), the cells as text.
        auto igual = [](double a, double b) { return std::fabs(a - b) <= 2e-6 * std::max(std::fabs(a), std::fabs(b)); };
        const char *const picos[] = {"peak_power", "peak_power_x", "peak_torque", "peak_torque_x"};
        for (int i = 0; i < 4; ++i)
            if (!igual(valores[QLatin1String(picos[i])].toDouble(), c[1 + i].toDouble()))
                return QStringLiteral("test %1: %2 %3 from qx4, %4 from the floor")
                    .arg(k)
                    .arg(QLatin1String(picos[i]))
                    .arg(valores[QLatin1String(picos[i])].toDouble(), 0, 'g', 9)
                    .arg(QString::fromLatin1(c[1 + i]));
        const char *const celdas[] = {"col_max_vel", "col_max_rpm_motor", "col_muestras", "col_17"};
        for (int i = 0; i < 4; ++i)
            if (fila[QLatin1String(celdas[i])].toString() != QString::fromLatin1(c[5 + i]))
                return QStringLiteral("test %1: %2 \"%3\" from qx4, \"%4\" from the floor")
                    .arg(k)
                    .arg(QLatin1String(celdas[i]), fila[QLatin1String(celdas[i])].toString(),
                         QString::fromLatin1(c[5 + i]));
    }
    return {};
}

void BM_ResultsProceso(benchmark::State &state)
{
    Entorno &e = Fijo();
    std::vector<QByteArray> qx4 = {QByteArrayLiteral(QX4_BIN_DIR "/qx4"), QByteArrayLiteral("--settings"),
                                   QFile::encodeName(e.ajustes), QByteArrayLiteral("--data"),
                                   QByteArrayLiteral(QX4_DATA_DIR), QByteArrayLiteral("results"), QByteArrayLiteral("--json")};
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
    const QString diferencias = Diferencias(Salida(qx4), Salida(suelo));
    if (!diferencias.isEmpty()) {
        state.SkipWithError(("the floor's results are not qx4's: " + diferencias.toStdString()).c_str());
        return;
    }
    double t_qx4 = 0, t_suelo = 0, t_otro = 0;
    std::vector<double> ratios;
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
        ratios.push_back(a / b);
        state.SetIterationTime(a + b);
    }
    const double it = double(state.iterations());
    state.counters["qx4_ms"] = t_qx4 / it * 1e3;
    state.counters["floor_ms"] = t_suelo / it * 1e3;
    state.counters["ratio"] = t_suelo > 0 ? t_qx4 / t_suelo : 0;
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_med"] = ratios[ratios.size() / 2];
    state.counters["ratio_max"] = ratios.back();
    if (!otro.empty()) {
        state.counters["otro_ms"] = t_otro / it * 1e3;
        state.counters["ratio_otro"] = t_suelo > 0 ? t_otro / t_suelo : 0;
    }
}
BENCHMARK(BM_ResultsProceso)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char **argv) { return qx4bench::CorrerBenchmarks(argc, argv); }
