// Pulls of the simulated unit recorded in-process through line noise (5 % of the bytes
// garbage), against the same pull on a clean line: for several seeds of the garbage the run
// ends on the unit's button, keeps the clean run's length and peaks within 2 % of it; and the
// whole power curve, at 2 % and 5 % garbage, against the clean pull with the same seed.
#include "tirada_simulada.h"

#include "runs/test_table.h"

#include <QTest>
#include <cmath>

using namespace qx4;
using qx4test::Banco;

namespace {

struct Resultado {
    bool grabada = false;
    double pico = 0;
    int64_t muestras = 0;
};

Resultado Tirada(int tipo, double ruido, std::uint64_t semilla)
{
    Banco b(qx4test::AjustesTirada());
    Resultado r;
    r.grabada = qx4test::GrabarTirada(b, tipo, ruido, semilla).grabada;
    const int fila = b.n->tabla->num_ensayos;
    r.pico = b.n->tabla->filas[size_t(fila)].resumen.pot_max;
    r.muestras = b.n->tabla->CargarMuestras(fila) ? b.n->num_muestras : 0;
    return r;
}

// Power at x on the rising part of a curve (up to its largest x), linearly between samples;
// NaN where the curve does not reach x.
double PotenciaEn(const qx4test::Curva &c, double x)
{
    size_t fin = 0;
    for (size_t i = 0; i < c.x.size(); ++i)
        if (c.x[i] > c.x[fin])
            fin = i;
    for (size_t i = fin; i > 0; --i)
        if (c.x[i - 1] <= x && x <= c.x[i] && c.x[i] > c.x[i - 1])
            return c.potencia[i - 1] + (c.potencia[i] - c.potencia[i - 1]) * (x - c.x[i - 1]) / (c.x[i] - c.x[i - 1]);
    return std::nan("");
}

struct Curvada {
    bool grabada = false;
    int64_t muestras = 0;
    qx4test::Curva curva;
};

Curvada TiradaCurva(int tipo, double ruido, std::uint64_t semilla)
{
    Banco b(qx4test::AjustesTirada());
    Curvada r;
    r.grabada = qx4test::GrabarTirada(b, tipo, ruido, semilla).grabada;
    const int fila = b.n->tabla->num_ensayos;
    r.muestras = b.n->tabla->CargarMuestras(fila) ? b.n->num_muestras : 0;
    r.curva = qx4test::CurvaDe(*b.n, fila);
    return r;
}

} // namespace

class tst_ruido_tirada : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void pico_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("type 1") << 1;
        QTest::newRow("type 3") << 3;
        QTest::newRow("type 4") << 4;
    }

    void pico()
    {
        QFETCH(int, tipo);
        constexpr int kSemillas = 8;
        const Resultado limpia = Tirada(tipo, 0, 1);
        QVERIFY(limpia.grabada);
        QVERIFY(limpia.pico > 0);
        double peor = 0;
        for (int s = 1; s <= kSemillas; ++s) {
            const Resultado r = Tirada(tipo, 0.05, std::uint64_t(s));
            const double e = r.pico / limpia.pico - 1;
            qInfo("seed %d: %.3f against %.3f (%+.2f %%), %lld samples against %lld", s, r.pico, limpia.pico, e * 100,
                  (long long)r.muestras, (long long)limpia.muestras);
            QVERIFY2(r.grabada, qPrintable(QStringLiteral("seed %1").arg(s)));
            QVERIFY2(std::abs(double(r.muestras) / double(limpia.muestras) - 1) < 0.03,
                     qPrintable(QStringLiteral("seed %1: %2 samples against %3").arg(s).arg(r.muestras).arg(limpia.muestras)));
            peor = std::max(peor, std::abs(e));
        }
        QVERIFY2(peor < 0.02, qPrintable(QStringLiteral("a peak %1 % off the clean one").arg(peor * 100)));
    }

    // The whole power curve of a pull through line noise against the same pull (the same
    // sensor jitter) on a clean line: every 100 rpm from 4000 to 9500 within 1 %, and every
    // pull recorded to its end.
    void curva_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<double>("ruido");
        for (const int tipo : {1, 3, 4})
            for (const double ruido : {0.02, 0.05})
                QTest::addRow("type %d, %g %% noise", tipo, ruido * 100) << tipo << ruido;
    }

    void curva()
    {
        QFETCH(int, tipo);
        QFETCH(double, ruido);
        constexpr int kSemillas = 12;
        QStringList fallos;
        double peor = 0;
        for (int s = 1; s <= kSemillas; ++s) {
            const Curvada limpia = TiradaCurva(tipo, 0, std::uint64_t(s));
            QVERIFY(limpia.grabada);
            const Curvada r = TiradaCurva(tipo, ruido, std::uint64_t(s));
            if (!r.grabada) {
                fallos << QStringLiteral("seed %1: not recorded").arg(s);
                continue;
            }
            double peor_aqui = 0, x_peor = 0;
            for (int rpm = 4000; rpm <= 9500; rpm += 100) {
                const double a = PotenciaEn(limpia.curva, rpm), b = PotenciaEn(r.curva, rpm);
                const double e = std::isnan(b) ? 1 : std::abs(b / a - 1);
                if (!std::isnan(a) && e > peor_aqui)
                    peor_aqui = e, x_peor = rpm;
            }
            qInfo("seed %d: worst %.2f %% at %.0f rpm, %lld samples against %lld", s, peor_aqui * 100, x_peor,
                  (long long)r.muestras, (long long)limpia.muestras);
            if (peor_aqui > 0.01)
                fallos << QStringLiteral("seed %1: %2 % at %3 rpm").arg(s).arg(peor_aqui * 100, 0, 'f', 2).arg(x_peor);
            peor = std::max(peor, peor_aqui);
        }
        qInfo("worst of all seeds: %.2f %%", peor * 100);
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(QStringLiteral("; "))));
    }
};

QTEST_GUILESS_MAIN(tst_ruido_tirada)
#include "tst_ruido_tirada.moc"
