// The zero-lag evaluation: the smoothing cascade run forward and backward keeps a steady rise
// where it is, the redraw pass gives what single steps give, bad samples stay where they are,
// and samples from the unit always take the causal filters.
#include "banco.h"

#include "base/numbers.h"
#include "compute/cero_retardo.h"
#include "app/core.h"
#include "runs/resumen_fila.h"

#include <QTest>
#include <cmath>

using namespace qx4;

class TstCeroRetardo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rampaSinRetardo_data();
    void rampaSinRetardo();
    void extremos_data();
    void extremos();
    void muestrasMalas();
    void pasadaComoPasosSueltos();
    void nuncaEnVivo();
    void conCeldaDeCarga();
    void celdaEnSuMuestra();
    void desdeRodilloParado();
};

void TstCeroRetardo::rampaSinRetardo_data()
{
    QTest::addColumn<double>("filtrov");
    QTest::addColumn<int>("etapas");
    QTest::addColumn<int>("margen"); // rows at each end where the filters' start may show
    QTest::newRow("the defaults") << 2.0 << 7 << 300;
    QTest::newRow("no smoothing") << 0.0 << 0 << 0;
    QTest::newRow("heavy") << 5.0 << 50 << 300;
    QTest::newRow("twelve stages") << 2.0 << 12 << 300;
}

// A roller speed rising at a steady rate: away from the ends the smoothed speed is the
// measured one at the same sample (the causal filter lags behind it) and the acceleration is
// the rate of rise.
void TstCeroRetardo::rampaSinRetardo()
{
    QFETCH(double, filtrov);
    QFETCH(int, etapas);
    QFETCH(int, margen);
    const int filas = 1200;
    Muestras m;
    m.Redimensionar(filas, 1);
    for (int i = 0; i < filas; ++i)
        m(i, 0) = float(1000 + 2.5 * i); // rpm, 2.5 rpm per sample
    EntradaCeroRetardo e;
    e.m = &m;
    e.desde = 0;
    e.hasta = filas - 1;
    e.des = 1.01;
    e.muestras_por_segundo = 50;
    e.filtrov = filtrov;
    e.etapas = etapas;
    SerieCeroRetardo s;
    CalcularCeroRetardo(e, s);
    QCOMPARE(s.desde, int64_t(0));
    QCOMPARE(s.hasta, int64_t(filas - 1));
    const double k = 0.104719755119 * 1.01;
    const double alfa = 2.5 * 50 * k;
    // Without smoothing that holds up to both ends: the first and the last sample's
    // acceleration are one-sided differences, still the full rate of rise.
    for (int i = margen; i < filas - margen; ++i) {
        QVERIFY2(std::abs(s.omega[size_t(i)] / (m(i, 0) * k) - 1) < 1e-9, qPrintable(QString::number(i)));
        QVERIFY2(std::abs(s.alfa[size_t(i)] / alfa - 1) < 1e-6, qPrintable(QString::number(i)));
    }
}

void TstCeroRetardo::extremos_data()
{
    QTest::addColumn<int>("desde");
    QTest::addColumn<int>("hasta");
    QTest::addColumn<int>("negativo"); // row set to `lectura`, -1 none
    QTest::addColumn<float>("lectura");
    QTest::addColumn<bool>("para");
    QTest::addColumn<int>("hasta_serie"); // desde - 1: no series
    QTest::newRow("one row") << 5 << 5 << -1 << -1.0f << false << 5;
    QTest::newRow("two rows") << 5 << 6 << -1 << -1.0f << false << 6;
    QTest::newRow("nothing") << 5 << 4 << -1 << -1.0f << false << 4;
    QTest::newRow("beyond the matrix") << 5 << 100 << -1 << -1.0f << false << 4;
    QTest::newRow("a reading below 0 ends the series") << 0 << 49 << 30 << -1.0f << true << 30;
    QTest::newRow("unless the pass goes on") << 0 << 49 << 30 << -1.0f << false << 49;
    // 0 is a roller standing still, which the unit sends on purpose.
    QTest::newRow("a standing roller does not end it") << 0 << 49 << 0 << 0.0f << true << 49;
    QTest::newRow("nor a stop on the way") << 0 << 49 << 30 << 0.0f << true << 49;
}

void TstCeroRetardo::extremos()
{
    QFETCH(int, desde);
    QFETCH(int, hasta);
    QFETCH(int, negativo);
    QFETCH(float, lectura);
    QFETCH(bool, para);
    QFETCH(int, hasta_serie);
    Muestras m;
    m.Redimensionar(50, 1);
    for (int i = 0; i < 50; ++i)
        m(i, 0) = float(500 + 3 * i);
    if (negativo >= 0)
        m(negativo, 0) = lectura;
    EntradaCeroRetardo e;
    e.m = &m;
    e.desde = desde;
    e.hasta = hasta;
    e.para_en_negativo = para;
    SerieCeroRetardo s;
    s.omega.assign(7, 1.0); // left over from another test
    CalcularCeroRetardo(e, s);
    QCOMPARE(s.hasta, int64_t(hasta_serie));
    QCOMPARE(s.omega.size(), size_t(std::max(0, hasta_serie - desde + 1)));
    QCOMPARE(s.alfa.size(), s.omega.size());
    for (size_t j = 0; j < s.omega.size(); ++j)
        QVERIFY(std::isfinite(s.omega[j]) && std::isfinite(s.alfa[j]));
    if (s.omega.size() == 1)
        QCOMPARE(s.alfa[0], 0.0);
}

// Unreadable samples leave the filters where they were: they do not spread over the test, and
// neither they nor absurd ones make anything that is not a number.
void TstCeroRetardo::muestrasMalas()
{
    Muestras m = Tirada(200, 6, 3);
    const int f = m.filas();
    m(f / 3, 0) = NAN;
    m(f / 3 + 5, 0) = INFINITY;
    m(f / 3 + 9, 0) = -INFINITY;
    m(f - 40, 0) = 3e38f;
    EntradaCeroRetardo e;
    e.m = &m;
    e.desde = 4;
    e.hasta = f - 2;
    e.muestras_por_segundo = 200;
    SerieCeroRetardo s;
    CalcularCeroRetardo(e, s);
    for (size_t j = 0; j < s.omega.size(); ++j)
        QVERIFY2(std::isfinite(s.omega[j]) && std::isfinite(s.alfa[j]), qPrintable(QString::number(j)));
    // Well before the bad samples the series is what a clean test gives.
    Muestras limpia = Tirada(200, 6, 3);
    e.m = &limpia;
    SerieCeroRetardo t;
    CalcularCeroRetardo(e, t);
    for (size_t j = 0; j < size_t(f / 3 - 4 - 60); ++j)
        QVERIFY2(std::abs(s.omega[j] - t.omega[j]) < 1e-9 * t.omega[j], qPrintable(QString::number(j)));
}

// The redraw pass with the zero-lag setting gives the results that single steps fed with the
// same zero-lag series give.
void TstCeroRetardo::pasadaComoPasosSueltos()
{
    Banco a, b;
    for (Banco *x : {&a, &b}) {
        x->n.g.cero_retardo = 1;
        x->n.g.optX = 2;
        x->Anadir(Tirada(50, 8, 6, 15000), QStringLiteral("01"), 50);
        x->Anadir(Tirada(200, 6, 3, 22000), QStringLiteral("01"), 200);
    }
    a.n.graficos->RedibujarGraficas();
    Nucleo &n = b.n;
    auto &t = *n.tabla;
    PasadaUnoAUno(n, false, [&](int64_t ultimo) { QVERIFY(n.computo->PrepararCeroRetardo(n.muestras, 4, ultimo, true)); });
    for (int r = 1; r <= 2; ++r) {
        for (int col = 0; col < kNumColumnas; ++col)
            QCOMPARE(a.n.tabla->Celda(r, col), t.Celda(r, col));
        QVERIFY(t.filas[size_t(r)].resumen.cero_retardo);
        QCOMPARE(a.n.tabla->filas[size_t(r)].resumen.pot_max, t.filas[size_t(r)].resumen.pot_max);
        QCOMPARE(a.n.tabla->filas[size_t(r)].resumen.x_pot_max, t.filas[size_t(r)].resumen.x_pot_max);
    }
    // And they differ from the ordinary evaluation's.
    a.n.g.cero_retardo = 0;
    a.n.graficos->RedibujarGraficas();
    QVERIFY(a.n.tabla->Celda(2, col_pot_max) != t.Celda(2, col_pot_max));
    QVERIFY(!a.n.tabla->filas[2].resumen.cero_retardo);
}

// After a zero-lag pass, samples from the unit (the live screen, a run) take the causal
// filters: the values are those of a core that never had the setting on.
void TstCeroRetardo::nuncaEnVivo()
{
    Banco a, b;
    for (Banco *x : {&a, &b}) {
        x->Anadir(Tirada(50), QStringLiteral("01"), 50);
        x->n.tabla->ensayo_actual = 1;
        x->n.tabla->CargarMuestras(1);
        InicioProcesoFila(x->n);
    }
    a.n.g.cero_retardo = 1;
    QVERIFY(a.n.computo->PrepararCeroRetardo(a.n.muestras, 0, a.n.muestras.filas() - 1));
    for (Banco *x : {&a, &b})
        x->n.g.pantalla_gauge = -1;
    for (int i = 0; i < 300; ++i)
        for (Banco *x : {&a, &b}) {
            x->n.computo->Proceso(MuestraProceso{i, x->n.muestras(i, 0)}, true);
        }
    QCOMPARE(a.n.computo->omega, b.n.computo->omega);
    QCOMPARE(a.n.computo->alfa, b.n.computo->alfa);
    QCOMPARE(a.n.computo->potencia_actual, b.n.computo->potencia_actual);
    // While the live screen is up, no zero-lag series is prepared either.
    QVERIFY(!a.n.computo->PrepararCeroRetardo(a.n.muestras, 0, 100));
}

// With a load cell the pass goes sample by sample; it takes the zero-lag values all the same,
// and the brake torque still counts.
void TstCeroRetardo::conCeldaDeCarga()
{
    auto pico = [](bool cero, float freno) {
        Banco b;
        b.n.g.loadcell = -1;
        b.n.g.cero_retardo = cero ? 1 : 0;
        Muestras m = Tirada(50, 8, 6, 15000, 4.6, 3);
        for (int i = 0; i < m.filas(); ++i)
            m(i, 2) = freno; // N m held back by the brake
        b.Anadir(m, QStringLiteral("01I"), 50);
        b.n.graficos->RedibujarGraficas();
        [&] { QVERIFY(b.n.canal.columna_canalI == 2); }();
        return std::pair{b.n.tabla->filas[1].resumen.pot_max, b.n.tabla->filas[1].resumen.cero_retardo};
    };
    const auto causal = pico(false, 0), cero = pico(true, 0), frenado = pico(true, 40);
    QVERIFY(!causal.second);
    QVERIFY(cero.second && frenado.second);
    QVERIFY(cero.first != causal.first);
    // The brake's torque adds to the acceleration's: more power at the same speeds.
    QVERIFY2(frenado.first > cero.first * 1.05f, qPrintable(QStringLiteral("%1 %2").arg(frenado.first).arg(cero.first)));
}

// The load cell's reading of a row counts, as in the per-sample step, at the sample after it:
// a roller at a steady speed (no acceleration of its own) with one brake reading of 46 N m on
// a 4.6 kg m2 roller gives 10 rad/s2 at that next sample and nothing elsewhere.
void TstCeroRetardo::celdaEnSuMuestra()
{
    Muestras m;
    m.Redimensionar(40, 3);
    for (int i = 0; i < 40; ++i) {
        m(i, 0) = 3000;
        m(i, 1) = 6000;
    }
    m(20, 2) = 46;
    EntradaCeroRetardo e;
    e.m = &m;
    e.desde = 4;
    e.hasta = 38;
    e.filtrov = 0;
    e.etapas = 0;
    e.columna_celda = 2;
    e.inercia = 4.6;
    SerieCeroRetardo s;
    CalcularCeroRetardo(e, s);
    QCOMPARE(s.hasta, int64_t(38));
    for (int64_t i = s.desde; i <= s.hasta; ++i)
        QVERIFY2(std::abs(s.alfa[size_t(i - s.desde)] - (i == 21 ? 10.0 : 0.0)) < 1e-9,
                 qPrintable(QStringLiteral("row %1: %2").arg(i).arg(s.alfa[size_t(i - s.desde)])));

    // The step, fed the same rows, puts it at the same sample.
    Banco b;
    b.n.g.loadcell = -1;
    b.n.g.filtro = 0;
    b.n.g.filtrov = 0;
    const int r = b.Anadir(m, QStringLiteral("01I"), 50);
    b.n.tabla->ensayo_actual = r;
    b.n.tabla->CargarMuestras(r);
    InicioProcesoFila(b.n);
    QCOMPARE(b.n.canal.columna_canalI, 2);
    for (int i = 4; i <= 38; ++i) {
        b.n.computo->Proceso(MuestraProceso{i, m(i, 0)}, true);
        if (i > 5)
            QVERIFY2(std::abs(b.n.computo->alfa - (i == 21 ? 10.0 : 0.0)) < 1e-6,
                     qPrintable(QStringLiteral("step, row %1: %2").arg(i).arg(b.n.computo->alfa)));
    }
}

// A test that starts with the roller at rest is evaluated zero-lag all through, not only up
// to its first sample. The pull: 1 s standing, 8 s at 20 rad/s2 up to 160 rad/s, 4 s of
// run-down. Readings with a little noise (half an rpm up and down, sample by sample) give the
// peak of clean readings: the smoothing keeps the noise out of the power over the whole test.
void TstCeroRetardo::desdeRodilloParado()
{
    auto pico = [](bool ruido) {
        Banco b;
        b.n.g.cero_retardo = 1;
        b.n.g.optX = 0;
        Muestras m;
        m.Redimensionar(50 * 13, 2);
        for (int i = 0; i < m.filas(); ++i) {
            const double t = i / 50.0;
            const double w = t < 1 ? 0 : t < 9 ? 20 * (t - 1) : std::max(0.0, 160 - 5 * (t - 9));
            m(i, 0) = float(RpmDe(w));
            if (ruido && w > 0)
                m(i, 0) += i % 2 ? 0.5f : -0.5f;
            m(i, 1) = float(40 * w * 0.1625 * 3.6);
        }
        [&] { QCOMPARE(m(10, 0), 0.0f); }();
        b.Anadir(m, QStringLiteral("01"), 50);
        b.n.graficos->RedibujarGraficas();
        [&] { QVERIFY(b.n.tabla->filas[1].resumen.cero_retardo); }();
        return double(b.n.tabla->filas[1].resumen.pot_max) * b.n.unidades->divisor_pot;
    };
    const double limpio = pico(false), ruidoso = pico(true);
    // 4.6 kg m2 x 20 rad/s2 x 160 rad/s = 14.7 kW where the pull ends; the smoothing rounds
    // the corner a little.
    QVERIFY2(limpio > 0.95 * 14720 && limpio < 1.01 * 14720, qPrintable(QString::number(limpio)));
    QVERIFY2(std::abs(ruidoso / limpio - 1) < 0.01, qPrintable(QStringLiteral("%1 %2").arg(ruidoso).arg(limpio)));
}

QTEST_GUILESS_MAIN(TstCeroRetardo)
#include "tst_cero_retardo.moc"
