// The manual scale dialog's fields without widgets: what they show, how a field left by the
// user reads, and what they store.
#include "nucleo_fixture.h"

#include "plot/manual_scales.h"
#include "plot/plot.h"

#include <QStandardPaths>
#include <QTest>
#include <limits>

using namespace qx4;

// Each case but the table-driven one builds its own core, so values left in the global state by
// one cannot reach the next.
class tst_manual_scales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt's test mode redirects the standard paths, so a run does not touch the user's own
    // settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void leer()
    {
        NucleoPrueba b;
        Nucleo &n = *b.nucleo;
        GlobalState &g = n.g;
        g.MAX_SEC = 15;
        g.MIN_RPM1 = 1000;
        g.MAX_RPM1 = 5000;
        g.MIN_RPM2 = 1000;
        g.MAX_RPM2 = 5000;
        g.MAX_POT = 105;
        g.MAX_PAR = 8.5f;
        g.MAX_RPM_MOTOR = 12000;
        const CamposEscala c = LeerEscalas(n);
        QCOMPARE(c[0], QStringLiteral("15.0"));
        QCOMPARE(c[1], QStringLiteral("1000"));
        QCOMPARE(c[4], QStringLiteral("5000"));
        // Power and torque take their decimals from their channels, so the expected text is built
        // the same way instead of being fixed.
        QCOMPARE(c[5], FormatoDecimal(105, n.canal.Decimales(n.canal.linea_canal2)));
        QCOMPARE(c[6], FormatoDecimal(8.5, n.canal.Decimales(n.canal.linea_canal3)));
        QCOMPARE(c[7], QStringLiteral("12000.0"));
    }

    void normalizar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("numero");
        QTest::newRow("number") << "8.5" << "8.5";
        QTest::newRow("trailing zeros") << "15.0" << "15";
        // The leading blank is skipped and reading stops at the x, leaving 12.
        QTest::newRow("leading number") << " 12x" << "12";
        QTest::newRow("no number") << "abc" << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("negative") << "-3" << "-3";
    }

    void normalizar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, numero);
        QCOMPARE(NormalizarCampoEscala(texto), numero);
    }

    void aplicar()
    {
        NucleoPrueba b;
        Nucleo &n = *b.nucleo;
        GlobalState &g = n.g;
        // Starts switched on, so the check below proves that the call cleared it.
        g.autoscale = -1;
        // Texts go by position: seconds, min and max of RPM1, min and max of RPM2, power, torque,
        // engine rpm. 999.6 rounds up to 1000, 7000.4 down to 7000, and 1e39 exceeds a float's
        // range, so it ends at the largest float.
        AplicarEscalas(n, {"12.5", "999.6", "1e12", "abc", "-1e12", "1e39", "8.5", "7000.4"}, true);
        QVERIFY(!g.autoscale);
        QCOMPARE(g.MAX_SEC, 12.5f);
        QCOMPARE(g.MIN_RPM1, 1000);                 // whole numbers
        QCOMPARE(g.MAX_RPM1, 2147483647);           // clamped to what it holds
        QCOMPARE(g.MIN_RPM2, 0);                    // no number
        QCOMPARE(g.MAX_RPM2, -2147483647 - 1);
        QCOMPARE(g.MAX_POT, std::numeric_limits<float>::max());
        QCOMPARE(g.MAX_PAR, 8.5f);
        QCOMPARE(g.MAX_RPM_MOTOR, 7000);
        // Passing false turns autoscale back on.
        AplicarEscalas(n, LeerEscalas(n), false);
        QVERIFY(g.autoscale);
        // Whatever was typed, the scales that follow are finite.
        AplicarEscalas(n, {"0", "0", "0", "0", "0", "0", "0", "0"}, true);
        // The power scale divides by MAX_POT, so a top still at zero here would not give a finite
        // scale.
        n.graficos->RedibujarTodo();
        QCOMPARE(g.MAX_POT, 5.0f);
        QCOMPARE(g.MAX_PAR, 1.0f);
        QVERIFY(std::isfinite(n.graficos->escala_x) && n.graficos->escala_x > 0);
        QVERIFY(std::isfinite(n.graficos->escala_y[0]) && n.graficos->escala_y[0] > 0);
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(tst_manual_scales)
#include "tst_manual_scales.moc"
