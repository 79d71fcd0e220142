// The ratio histogram of the current test.
#include "banco.h"

#include "compute/histogram.h"
#include "plot/histograma_dibujo.h"
#include "plot/recording_canvas.h"

#include <QtTest>

using namespace qx4;

namespace {

// Roller rising by 1 rpm a sample from 1000; engine rpm = ratio x roller (engine mode) from
// sample `desde` on, the earlier ones at `antes` x roller.
Muestras Rampa(int filas, double ratio, int columnas = 2, int col_rpm = 1, int desde = 0, double antes = 0)
{
    Muestras m;
    m.Redimensionar(filas, columnas);
    for (int i = 0; i < filas; ++i) {
        m(i, 0) = float(1000 + i);
        m(i, col_rpm) = float((i >= desde ? ratio : antes) * m(i, 0));
    }
    return m;
}

} // namespace

class TstHistogram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void moda_data();
    void moda();
    void sinEnsayo();
    void muestrasAnterioresA100NoCuentan();
    void rodilloParadoOFrenando();
    void modoVehiculo();
    void delAlmacenODeUnaMatriz();
    void ratioFino_data();
    void ratioFino();
    void dibujo();

private:
    std::unique_ptr<Banco> b;
};

void TstHistogram::init()
{
    b = std::make_unique<Banco>();
    b->n.g.vehiculo = 0; // engine mode: the ratio is rpm per roller rpm, times 10 per bin
}

void TstHistogram::moda_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<float>("moda");
    QTest::addColumn<int>("bin");
    QTest::newRow("2.5") << 2.5 << 2.5f << 25;
    QTest::newRow("12.35 in bin 123") << 12.35 << 12.3f << 123;
    QTest::newRow("300 lands in the last bin, shown as 250") << 300.0 << 250.0f << 3000;
    QTest::newRow("beyond the bins") << 1e6 << 250.0f << 3000;
    QTest::newRow("bin 10 is never the mode") << 1.0 << 0.0f << 10;
}

void TstHistogram::moda()
{
    QFETCH(double, ratio);
    QFETCH(int, bin);
    b->Anadir(Rampa(400, ratio));
    HistogramaRelacion h(b->n);
    CalcularHistograma(h, b->n);
    QTEST(h.ratio_moda, "moda");
    QCOMPARE(h.cuentas[size_t(bin)], 300); // samples 100 .. 399
    QCOMPARE(h.ratio_max, int16_t(bin));
    QCOMPARE(h.ratio_min, int16_t(std::min(bin, 2500))); // the lowest bin starts at 2500
}

void TstHistogram::sinEnsayo()
{
    HistogramaRelacion h(b->n);
    h.cuentas[5] = 7;
    CalcularHistograma(h, b->n);
    QVERIFY(!h.hay_ensayo);
    QCOMPARE(h.cuenta_pico, 0);
    QCOMPARE(h.ratio_min, int16_t(2500));
    LienzoGrabador l;
    DibujarHistograma(h, l);
    QVERIFY(l.Lineas(0).empty());
}

void TstHistogram::muestrasAnterioresA100NoCuentan()
{
    // Samples 0..99 hold ratio 5, the rest 2: only the 2 counts.
    b->Anadir(Rampa(200, 2, 2, 1, 100, 5));
    HistogramaRelacion h(b->n);
    CalcularHistograma(h, b->n);
    QCOMPARE(h.cuentas[50], 0);
    QCOMPARE(h.cuentas[20], 100);
    QCOMPARE(h.ratio_moda, 2.0f);

    // A test of 100 samples: nothing to show.
    Banco c;
    c.n.g.vehiculo = 0;
    c.Anadir(Rampa(100, 2));
    HistogramaRelacion k(c.n);
    CalcularHistograma(k, c.n);
    QCOMPARE(k.cuenta_pico, 0);
    LienzoGrabador l;
    DibujarHistograma(k, l);
    QVERIFY(l.Lineas(0).empty());
}

void TstHistogram::rodilloParadoOFrenando()
{
    Muestras m = Rampa(300, 3);
    for (int i = 150; i < 300; ++i)
        m(i, 0) = i < 200 ? 0.0f : float(2000 - i); // standing, then slowing down
    b->Anadir(m);
    HistogramaRelacion h(b->n);
    CalcularHistograma(h, b->n);
    QCOMPARE(h.cuentas[30], 50);  // 100 .. 149
    QCOMPARE(h.cuentas[20], 1);   // 200: from standing to 1800 rpm is a rise
    QCOMPARE(h.cuentas[0], 149);  // 150 .. 199 standing, 201 .. 299 slowing down
    QCOMPARE(h.ratio_moda, 3.0f); // bin 0 is never the mode
}

void TstHistogram::modoVehiculo()
{
    b->n.g.vehiculo = -1;
    b->n.g.imperial = -1; // the ratio is per km/h whatever is shown
    const double v = 325.0 / 1000 * 3.1415926535 / 60 * 3.6;
    b->Anadir(Rampa(300, 40 * v));
    HistogramaRelacion h(b->n);
    CalcularHistograma(h, b->n);
    QCOMPARE(h.ratio_moda, 40.0f);
}

void TstHistogram::delAlmacenODeUnaMatriz()
{
    // The engine rpm sits where the test's channel list puts it: "0A1" -> column 1.
    const int r = b->Anadir(Rampa(300, 4, 3, 1), QStringLiteral("0A1"));
    b->n.muestras = Rampa(300, 7, 3, 1); // a different test in the working matrix
    HistogramaRelacion h(b->n);
    b->n.tabla->ensayo_actual = r;
    CalcularHistograma(h, b->n);
    QCOMPARE(h.ratio_moda, 4.0f);
    CalcularHistograma(h, b->n, b->n.muestras); // the end of a run: its matrix is not stored yet
    QCOMPARE(h.ratio_moda, 7.0f);
    // A test without engine rpm has no ratio to find.
    b->n.tabla->Celda(r, col_canales) = QStringLiteral("0A");
    CalcularHistograma(h, b->n);
    QCOMPARE(h.ratio_moda, 0.0f);
}

void TstHistogram::ratioFino_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("vehiculo");
    QTest::addColumn<double>("retraso"); // samples the engine rpm lags behind the roller
    QTest::addColumn<QString>("regla");  // the mode's estimate, to 0.1
    QTest::newRow("12.34, engine") << 12.34 << false << 0.0 << "12.3";
    QTest::newRow("12.34, engine rpm a sample late") << 12.34 << false << 1.0 << "12.3";
    QTest::newRow("40, vehicle, engine rpm half a sample early") << 40.0 << true << -0.5 << "40.0";
    QTest::newRow("39.96, vehicle, engine rpm two samples late") << 39.96 << true << 2.0 << "39.8";
}

// The ratio to its real resolution: engine rpm against roller speed, with the lag between the
// two readings taken out; the histogram's own mode keeps its bins.
void TstHistogram::ratioFino()
{
    QFETCH(double, ratio);
    QFETCH(bool, vehiculo);
    QFETCH(double, retraso);
    QFETCH(QString, regla);
    b->n.g.vehiculo = vehiculo ? -1 : 0;
    const double v = vehiculo ? 325.0 / 1000 * 3.1415926535 / 60 * 3.6 : 1;
    // A roller speeding up at a falling rate, as in a pull.
    auto rodillo = [](double i) { return 1000 + 8 * i - 0.004 * i * i; };
    Muestras m;
    m.Redimensionar(700, 2);
    for (int i = 0; i < 700; ++i) {
        m(i, 0) = float(rodillo(i));
        m(i, 1) = float(ratio * v * rodillo(i - retraso));
    }
    b->Anadir(m);
    HistogramaRelacion h(b->n);
    CalcularHistograma(h, b->n);
    QVERIFY2(std::abs(h.ratio_fino - ratio) < 0.005, qPrintable(QString::number(h.ratio_fino, 'f', 4)));
    QCOMPARE(h.TextoRatioEstimado(), regla);
    b->n.g.cero_retardo = 1;
    QCOMPARE(h.TextoRatioEstimado(), QString::number(ratio, 'f', 2));
}

void TstHistogram::dibujo()
{
    b->Anadir(Rampa(400, 2.5));
    HistogramaRelacion h(b->n);
    CalcularHistograma(h, b->n);
    LienzoGrabador l(25500, 10500);
    DibujarHistograma(h, l);
    const double base = 10000, s = 25000.0 / 2500;
    // Mode marker: a blue box at bin 25, the ratio in white, a blue bar for the bin.
    bool caja = false;
    for (const auto &c : l.llamadas)
        if (c.tipo == LlamadaLienzo::Caja && c.relleno && c.color == 0xFF0000 && c.x1 == s * 25 + 100)
            caja = true;
    QVERIFY(caja);
    QVERIFY(l.Textos(0xFFFFFF).contains(QStringLiteral("2.5")));
    const auto azules = l.Lineas(0xFF0000);
    QCOMPARE(int(azules.size()), 1);
    QCOMPARE(azules[0].y1, 0.0); // the tallest bar reaches the top
    QCOMPARE(azules[0].y2, base);
    // Tick labels every 10 of ratio.
    QVERIFY(l.Textos(0).contains(QStringLiteral("250")));
}

QTEST_GUILESS_MAIN(TstHistogram)
#include "tst_histogram.moc"
