// How exact the zero-lag evaluation is on rises whose truth is known: speeds that come as
// whole clock counts of a period, a pull cut off at its top, a fast and a slow pull of the same
// engine, and the top of a power curve that lies between two samples.
#include "base/samples.h"
#include "compute/cero_retardo.h"

#include <QTest>
#include <cmath>
#include <functional>

using namespace qx4;

namespace {

constexpr double kRadPorRpm = 0.104719755119;
constexpr int64_t kConstante = 8043054; // 921600 Hz, 110 teeth, 16 teeth a period

// A period of whole clock counts for a roller speed, and the speed the unit's frame gives for it.
double DePeriodo(double rpm)
{
    const double r = std::round(double(kConstante) / rpm);
    return std::floor(double(kConstante) / r);
}

Muestras Serie(int filas, const std::function<double(double)> &rpm, double fs, bool periodos)
{
    Muestras m;
    m.Redimensionar(filas, 1);
    for (int i = 0; i < filas; ++i) {
        const double v = rpm(i / fs);
        m(i, 0) = float(periodos ? DePeriodo(v) : v);
    }
    return m;
}

SerieCeroRetardo Evaluar(const Muestras &m, double fs, int64_t constante = 0)
{
    EntradaCeroRetardo e;
    e.m = &m;
    e.desde = 0;
    e.hasta = m.filas() - 1;
    e.des = 1.0;
    e.muestras_por_segundo = fs;
    e.constante_rpm = constante;
    SerieCeroRetardo s;
    CalcularCeroRetardo(e, s);
    return s;
}

} // namespace

class TstExactitud : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void velocidadDePeriodos_data()
    {
        QTest::addColumn<double>("rpm");
        QTest::addColumn<bool>("posible");
        QTest::addColumn<double>("centro");
        // 3637 rpm: only the period 2211 gives it (8043054 / 2211 = 3637.74); the speeds whose
        // period rounds to 2211 run from 8043054 / 2211.5 to 8043054 / 2210.5.
        QTest::newRow("one period") << 3637.0 << true << 0.5 * (8043054 / 2211.5 + 8043054 / 2210.5);
        // 3638 rpm falls between the speeds of the periods 2211 and 2210: no frame gives it.
        QTest::newRow("no period gives it") << 3638.0 << false << 0.0;
        // At 1500 rpm the periods 5359 to 5362 all give 1500.
        QTest::newRow("several periods") << 1500.0 << true << 0.5 * (8043054 / 5362.5 + 8043054 / 5358.5);
        QTest::newRow("not whole rpm") << 1500.5 << false << 0.0;
        QTest::newRow("standing") << 0.0 << false << 0.0;
    }
    void velocidadDePeriodos()
    {
        QFETCH(double, rpm);
        QFETCH(bool, posible);
        QFETCH(double, centro);
        double c = -1;
        QCOMPARE(VelocidadDePeriodos(rpm, kConstante, &c), posible);
        if (posible)
            QVERIFY2(std::abs(c - centro) < 1e-9, qPrintable(QString::number(c, 'f', 6)));
    }

    void periodosEnteros_data()
    {
        QTest::addColumn<double>("subida"); // share of the speed a second
        QTest::addColumn<double>("desde");  // rpm
        QTest::addColumn<double>("tolerancia");
        // A third of an rpm a sample in steps of 1 rpm: a pull of well over a minute.
        QTest::newRow("1 %, at 1500 rpm") << 0.01 << 1500.0 << 0.006;
        QTest::newRow("1 %, at 3000 rpm") << 0.01 << 3000.0 << 0.002;
        QTest::newRow("3 %, at 2500 rpm") << 0.03 << 2500.0 << 0.002;
        QTest::newRow("10 %, at 3000 rpm") << 0.1 << 3000.0 << 0.002;
    }
    // A rise at a steady share of its speed a second, as whole counts of a period: the
    // acceleration read stays close to the rise all along.
    void periodosEnteros()
    {
        QFETCH(double, subida);
        QFETCH(double, desde);
        QFETCH(double, tolerancia);
        const double fs = 50;
        auto rpm = [&](double t) { return desde * std::exp(subida * t); };
        const Muestras m = Serie(subida > 0.05 ? 600 : 1500, rpm, fs, true);
        const SerieCeroRetardo con = Evaluar(m, fs, kConstante), sin = Evaluar(m, fs);
        double peor_con = 0, peor_sin = 0;
        for (int i = 200; i < m.filas() - 200; ++i) {
            const double verdad = subida * rpm(i / fs) * kRadPorRpm;
            peor_con = std::max(peor_con, std::abs(con.alfa[size_t(i)] / verdad - 1));
            peor_sin = std::max(peor_sin, std::abs(sin.alfa[size_t(i)] / verdad - 1));
        }
        qInfo("worst acceleration: %.3f %% from the periods, %.3f %% from the speeds", peor_con * 100, peor_sin * 100);
        QVERIFY2(peor_con < tolerancia, qPrintable(QString::number(peor_con)));
    }

    void corte_data()
    {
        QTest::addColumn<double>("fs");
        QTest::newRow("50 samples a second") << 50.0;
        QTest::newRow("200 samples a second") << 200.0;
    }
    // A quick rise whose drive is cut at its top (the roller then runs down): the samples just
    // before the cut keep their acceleration; the run-down's does not reach back into them.
    void corte()
    {
        QFETCH(double, fs);
        const double t_corte = 2.0;
        // Speed rising with an acceleration that falls off (900 - 150 t rpm/s), then a drag of
        // 200 rpm/s.
        auto rpm = [&](double t) {
            const double tc = std::min(t, t_corte);
            const double v = 1000 + 900 * tc - 75 * tc * tc;
            return t <= t_corte ? v : v - 200 * (t - t_corte);
        };
        const int filas = int(4 * fs);
        const Muestras m = Serie(filas, rpm, fs, false);
        const SerieCeroRetardo s = Evaluar(m, fs);
        // From half a second into the rise to a tenth of a second before the cut.
        for (int i = int(0.5 * fs); i <= int((t_corte - 0.1) * fs); ++i) {
            const double verdad = (900 - 150 * i / fs) * kRadPorRpm;
            QVERIFY2(std::abs(s.alfa[size_t(i)] / verdad - 1) < 0.002,
                     qPrintable(QStringLiteral("%1 s: %2 for %3").arg(i / fs).arg(s.alfa[size_t(i)]).arg(verdad)));
        }
        // And the run-down has its drag.
        const int j = int((t_corte + 1) * fs);
        QVERIFY(std::abs(s.alfa[size_t(j)] / (-200 * kRadPorRpm) - 1) < 0.002);
    }

    // The same engine pulled fast and slow: at the same speeds the power curves agree within
    // 0.1 % (a smoothing of a fixed number of samples flattens the fast one), and the top of
    // the power curve, between two samples, is found where it is.
    void rapidaYLenta_data()
    {
        QTest::addColumn<double>("escala"); // torque of the pull: the higher, the quicker
        QTest::newRow("fast") << 4.0;
        QTest::newRow("default") << 1.0;
        QTest::newRow("slow") << 0.25;
    }
    void rapidaYLenta()
    {
        QFETCH(double, escala);
        const double fs = 50, I = 4.6;
        // A torque curve at the roller against its speed (rad/s), peaking in power at 280 rad/s.
        auto par = [&](double w) { return escala * 250 * (1 - std::pow((w - 200) / 300, 2)); };
        // Integrated finely; the samples every 1/fs.
        std::vector<double> w_muestra;
        double w = 90, t = 0;
        const double dt = 1e-4;
        for (int i = 0; w < 360; ++i) {
            while (t < i / fs) {
                w += par(w) / I * dt;
                t += dt;
            }
            w_muestra.push_back(w);
        }
        // The cut and a run-down.
        const size_t n_subida = w_muestra.size();
        for (int i = 1; i <= 100; ++i)
            w_muestra.push_back(w_muestra[n_subida - 1] - 2.0 * i / fs);
        Muestras m;
        m.Redimensionar(int64_t(w_muestra.size()), 1);
        for (size_t i = 0; i < w_muestra.size(); ++i)
            m(int64_t(i), 0) = float(w_muestra[i] / kRadPorRpm);
        const SerieCeroRetardo s = Evaluar(m, fs);
        for (size_t i = 20; i + 20 < n_subida; ++i) {
            const double v = s.omega[i];
            if (v < 120 || v > 340)
                continue;
            const double verdad = par(v) / I * v, leida = s.alfa[i] * v;
            QVERIFY2(std::abs(leida / verdad - 1) < 0.001,
                     qPrintable(QStringLiteral("%1 rad/s: %2 for %3").arg(v).arg(leida).arg(verdad)));
        }
        // d(w T(w))/dw = 0: T(w) + w T'(w) = 0 with T = 1 - ((w - 200) / 300)^2.
        const double w_pico = (400 + std::sqrt(400.0 * 400 + 3 * 50000)) / 3;
        QVERIFY(s.pico_potencia.hay);
        const size_t k = size_t(std::floor(s.pico_potencia.fila));
        const double f = s.pico_potencia.fila - double(k);
        const double w_hallada = (m(int64_t(k), 0) + f * (m(int64_t(k) + 1, 0) - m(int64_t(k), 0))) * kRadPorRpm;
        QVERIFY2(std::abs(w_hallada / w_pico - 1) < 0.002, qPrintable(QStringLiteral("%1 for %2").arg(w_hallada).arg(w_pico)));
        QCOMPARE(s.pico_potencia.rodillo, float(w_hallada / kRadPorRpm));
    }
};

QTEST_GUILESS_MAIN(TstExactitud)
#include "tst_exactitud.moc"
