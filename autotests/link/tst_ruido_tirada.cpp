// Pulls of the simulated unit recorded in-process through line noise (5 % of the bytes
// garbage), against the same pull on a clean line: for several seeds of the garbage the run
// ends on the unit's button, keeps the clean run's length and peaks within 2 % of it.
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
    r.pico = b.n->tabla->filas[size_t(fila)].picos.pot;
    r.muestras = b.n->tabla->CargarMuestras(fila) ? b.n->num_muestras : 0;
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
};

QTEST_GUILESS_MAIN(tst_ruido_tirada)
#include "tst_ruido_tirada.moc"
