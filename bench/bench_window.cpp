// The main window: start-up to the shown window with three tests on the command line beside a
// bare window with a menu bar; the curve area's repaint on resize with 8 tests of 12 000
// samples (target: one 60 Hz frame, 16.7 ms); opening 20 tests of 5 minutes at 200 samples/s
// into the window beside `qx4 results` of the same files (target: at most 1.5 times).
#include "bench_principal.h"
#include "app/core.h"
#include "base/settings_store.h"
#include "runs/test_table.h"
#include "ui/frm_avisos.h"
#include "ui/frm_main.h"
#include "ui/qt_lienzo_widget.h"
#include "ui_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Test files written once per run of the program.
struct Ficheros {
    QTemporaryDir dir;
    QStringList tres, ocho, veinte;
    Ficheros()
    {
        auto escribir = [&](const QString &nombre, int muestras, int hz) {
            const QString p = dir.filePath(nombre);
            QFile f(p);
            if (f.open(QIODevice::WriteOnly))
                f.write(qx4test::FicheroEnsayo(muestras, hz));
            return p;
        };
        for (int i = 0; i < 3; ++i)
            tres << escribir(QStringLiteral("T%1.qx4").arg(i), 3000, 50);
        for (int i = 0; i < 8; ++i)
            ocho << escribir(QStringLiteral("O%1.qx4").arg(i), 12000, 200);
        for (int i = 0; i < 20; ++i)
            veinte << escribir(QStringLiteral("V%1.qx4").arg(i), 5 * 60 * 200, 200);
    }
};

Ficheros &F()
{
    static Ficheros f;
    return f;
}

// Shown: the window is exposed (events are handled until it is; no sleeping poll in between).
bool Mostrada(QWidget &w)
{
    w.show();
    QElapsedTimer t;
    t.start();
    while (!w.windowHandle() || !w.windowHandle()->isExposed()) {
        QCoreApplication::processEvents();
        if (t.elapsed() > 5000)
            return false;
    }
    QCoreApplication::processEvents();
    return true;
}

void Minimo(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics(
        "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
}

// The start-up's peer: a main window with four menus, shown. It leaves out all the program's
// window holds besides (toolbar, test table, detail panel, curve area, status bar) and what its
// start-up reads (settings, tables, language file, the tests).
void BM_VentanaDesnuda(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow w;
        for (const char *m : {"&File", "&Test", "&Options", "&Help"}) {
            QMenu *menu = w.menuBar()->addMenu(QString::fromLatin1(m));
            for (int i = 0; i < 8; ++i)
                menu->addAction(QStringLiteral("Item %1").arg(i));
        }
        w.resize(1400, 900);
        if (!Mostrada(w))
            state.SkipWithError("the window was not shown");
    }
}
BENCHMARK(BM_VentanaDesnuda)->Apply(Minimo);

void BM_ArranqueVentana(benchmark::State &state)
{
    const QStringList &tres = F().tres;
    for (auto _ : state) {
        qx4test::Ventana v;
        v.w->Arrancar(tres);
        if (!Mostrada(*v.w) || v.n->tabla->num_ensayos != 3)
            state.SkipWithError("the window did not start with its tests");
    }
}
BENCHMARK(BM_ArranqueVentana)->Apply(Minimo);

void BM_RepintadoAlRedimensionar(benchmark::State &state)
{
    qx4test::Ventana v;
    v.n->g.muestras_por_segundo = 200;
    v.Arrancar(F().ocho);
    v.n->g.chkPotencia = v.n->g.chkPar = v.n->g.chkRPM = 1;
    auto *curva = static_cast<qx4::LienzoWidget *>(v.w->Curva());
    // The curve area of a full-HD screen: the window less its left column, toolbar and status bar.
    const QSize a(1560, 900), b = a - QSize(24, 16);
    bool impar = false;
    for (auto _ : state) {
        curva->resize((impar = !impar) ? b : a); // redraws into the new backing image
        curva->repaint();
    }
    state.counters["of_16.7ms"] =
        benchmark::Counter(0.0167, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(QStringLiteral("%1x%2 px").arg(a.width()).arg(a.height()).toStdString());
}
BENCHMARK(BM_RepintadoAlRedimensionar)->Apply(Minimo);

void BM_AbrirVeinteVentana(benchmark::State &state)
{
    qx4test::Ventana v;
    v.Arrancar();
    for (auto _ : state) {
        v.w->mnNuevo_Click();
        v.w->AbrirFicheros(F().veinte);
        if (v.n->tabla->num_ensayos != 20)
            state.SkipWithError("not all tests opened");
    }
}
BENCHMARK(BM_AbrirVeinteVentana)->Apply(Minimo);

// The peer of opening twenty tests in the window: qx4 results opens, evaluates and redraws
// the same files, but leaves out the window (the table's widget, the curve area's picture);
// being a process of its own, its start-up is in its time.
void BM_AbrirVeinteQx4Results(benchmark::State &state)
{
    // qx4 takes only a settings file that is there: the window's settings of the bench above.
    QTemporaryDir d;
    const QString ini = d.filePath(QStringLiteral("s.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly) || f.write("[main]\ncommport=0\npath=" + F().dir.path().toUtf8() + "/\n") < 0) {
        state.SkipWithError("the settings file could not be written");
        return;
    }
    f.close();
    QStringList args = {QStringLiteral("results"), QStringLiteral("--settings"), ini};
    args << F().veinte;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(QX4_BIN_DIR "/qx4"), args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError(("qx4 results failed: " + p.readAllStandardError().trimmed().toStdString()).c_str());
            break;
        }
    }
}
BENCHMARK(BM_AbrirVeinteQx4Results)->Apply(Minimo);

// Whole processes, as a user starts them: this program run again with --child-bare (a bare
// window with a menu bar) or --child-program FILES (the program's start-up as its main() runs
// it), each ending the moment its window is shown.
void Proceso(benchmark::State &state, const QStringList &args)
{
    QTemporaryDir config;
    QDir().mkpath(config.filePath(QStringLiteral("QX4")));
    QFile ini(config.filePath(QStringLiteral("QX4/QX4.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[main]\ncommport=0\npath=" + F().dir.path().toUtf8() + "/\n");
    ini.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            state.SkipWithError("the child did not show its window");
    }
}

void BM_ProcesoVentanaDesnuda(benchmark::State &state) { Proceso(state, {QStringLiteral("--child-bare")}); }
BENCHMARK(BM_ProcesoVentanaDesnuda)->Apply(Minimo);

void BM_ProcesoArranque(benchmark::State &state)
{
    Proceso(state, QStringList{QStringLiteral("--child-program")} + F().tres);
}
BENCHMARK(BM_ProcesoArranque)->Apply(Minimo);

int Hijo(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.at(1) == u"--child-bare") {
        QMainWindow w;
        for (const char *m : {"&File", "&Test", "&Options", "&Help"}) {
            QMenu *menu = w.menuBar()->addMenu(QString::fromLatin1(m));
            for (int i = 0; i < 8; ++i)
                menu->addAction(QStringLiteral("Item %1").arg(i));
        }
        w.resize(1400, 900);
        std::_Exit(Mostrada(w) ? 0 : 1);
    }
    QApplication::setApplicationName(QStringLiteral("QX4"));
    qx4::AlmacenAjustes ajustes;
    qx4::Nucleo n(QStringLiteral(QX4_DATA_DIR), ajustes);
    qx4::AvisosVentana avisos(nullptr);
    n.avisos = &avisos;
    qx4::frmMain w(n);
    avisos.padre_ = &w;
    w.show();
    if (!w.Arrancar(args.mid(2)) || n.tabla->num_ensayos != int(args.size()) - 2)
        std::_Exit(1);
    std::_Exit(Mostrada(w) ? 0 : 1);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::string(argv[1]).rfind("--child-", 0) == 0)
        return Hijo(argc, argv);
    QApplication app(argc, argv);
    F();
    return qx4bench::CorrerBenchmarks(argc, argv);
}
