// What the run screens show and take, without widgets: the live screen's readouts and pace, the
// checks of its boxes, and the ratio test's figures.
#include "app/core.h"
#include "base/channel_table.h"
#include "base/numbers.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "link/frame_decoder.h"
#include "link/pantalla_gauge.h"
#include "link/serial_link.h"
#include "nucleo_fixture.h"

#include <QStandardPaths>
#include <QTest>
#include <cmath>

using namespace qx4;

// Each row builds a fresh NucleoPrueba, writes settings and decoder values straight into its core,
// and asks the screen's functions for what they would show or accept. No port is opened and no
// frame decoded, so the expected texts follow from the numbers set in the test. Two rules recur: a
// speed is cut to whole km/h before a ratio is taken from it, and a refused entry leaves the
// setting as it was.
class tst_pantalla_gauge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Both rates give five full refreshes a second: 50 / 10 and 200 / 40. Without a channel list
    // there is no pacing.
    void ritmo_data()
    {
        QTest::addColumn<int>("mps");
        QTest::addColumn<bool>("lista");
        QTest::addColumn<int>("cada");
        QTest::newRow("50/s: every 10th call") << 50 << true << 10;
        QTest::newRow("200/s: every 40th call") << 200 << true << 40;
        QTest::newRow("no channel list: every call") << 200 << false << 1;
    }
    // Counts the full refreshes over exactly three periods. For 50 samples a second that is 30
    // calls and 3 full refreshes.
    void ritmo()
    {
        QFETCH(int, mps);
        QFETCH(bool, lista);
        QFETCH(int, cada);
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        n.g.muestras_por_segundo = int16_t(mps);
        n.enlace->lista_canales_recibida = lista;
        RefrescoGauge r(n);
        // This reading uses up the full refresh due on opening, so the count below starts clean.
        QVERIFY(r.Lecturas().completo); // the first refresh after opening shows everything
        int completos = 0;
        for (int i = 0; i < cada * 3; ++i) {
            r.Llamada();
            // A new value before each reading, so a dial that lagged by one call would fail the
            // comparison.
            n.decodificador->estado().valor_rpm = float(i);
            const LecturasGauge l = r.Lecturas();
            QCOMPARE(l.rpm, float(i)); // the dials follow every call
            completos += l.completo;
        }
        QCOMPARE(completos, 3);
    }

    void lecturas()
    {
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        TablaCanales &c = n.canal;
        MapaCanales(c, QStringLiteral("01ABJKL"));
        n.g.vehiculo = -1;
        // Sets velPorRPM, the km/h for each rpm of the roller, which the next lines divide by to
        // choose a speed.
        n.computo->CalcularFactores(n.g.diametro, 40);
        const double v = n.computo->velPorRPM;
        QVERIFY(v > 0);
        // The half km/h keeps rounding in float from dropping the value below 100; the readout
        // cuts it to 100.
        n.decodificador->estado().valor_rodillo = float(100.5 / v); // just over 100 km/h
        n.decodificador->estado().valor_rpm = 6000;
        n.computo->potencia_actual = 87.25f;
        n.computo->par_actual = 10.04f;
        const int a = c.linea_canalA;
        // Two figures for two rules: 1500 must meet the cap, while 412.4 only loses its decimal.
        // The channels follow one another, so a + 1 is B.
        c.valor_canal[size_t(a)] = 1500;    // above the readout's cap
        c.valor_canal[size_t(a + 1)] = 412.4f;
        const int j = c.linea_canalJ;
        c.valor_canal[size_t(j)] = 0.987f;
        c.valor_canal[size_t(j + 1)] = 5000; // boost, mbar: capped
        RefrescoGauge r(n);
        LecturasGauge l = r.Lecturas();
        QVERIFY(l.completo);
        QCOMPARE(l.kmh, 100.0f);
        QCOMPARE(l.rpm, 6000.0f);
        QVERIFY(l.ratio_nuevo);
        // 6000 rpm / 100 km/h, with the speed as shown and not the 100.5 set above.
        QCOMPARE(l.ratio_texto, QStringLiteral("60.0")); // rpm per km/h in vehicle mode
        // 87.25 is exact in float, so this also pins the rounding of a half upwards.
        QCOMPARE(l.pot, QStringLiteral("87.3"));         // decimals of the power line
        // A and B present, C, D, E not.
        QCOMPARE(l.temp_canal, (std::array<int, 5>{a, a + 1, -1, -1, -1}));
        QCOMPARE(l.temp[0], QStringLiteral("1000")); // 999.9 with the channel's 0 decimals
        QCOMPARE(l.temp[1], QStringLiteral("412"));
        // The dial gets the value as measured, 1500, although the text beside it stops at the cap.
        QCOMPARE(l.termo1, 1500.0f);
        QCOMPARE(l.termo2, 412.4f); // the channel after A
        // The extras from the channel before J: I absent, J, K, L present.
        QCOMPARE(l.ch_canal[0], -1);
        QCOMPARE(l.ch_canal[1], j);
        // 0.987 with two decimals.
        QCOMPARE(l.ch[1], QStringLiteral("0.99"));
        QCOMPARE(l.ch[2], QStringLiteral("1000")); // 999.9 with 0 decimals
        // Imperial: degrees F, capped at 1999 and whole.
        n.g.imperial = -1;
        // Changing g.imperial alone is not enough; the units have to be worked out again before
        // the next reading.
        n.unidades->ActualizarUnidades();
        // Asks for a full refresh at once. Without it the test would have to make the calls that
        // ritmo counts.
        r.completo_pendiente = true;
        l = r.Lecturas();
        // 1500 C is 2732 F, so the cap applies.
        QCOMPARE(l.temp[0], QStringLiteral("1999"));
        // 412.4 * 1.8 + 32 = 774.32, shown whole.
        QCOMPARE(l.temp[1], QStringLiteral("774"));
        // Engine mode: the ratio is engine rpm per roller rpm; at a crawl it is left as it was.
        n.g.imperial = 0;
        n.unidades->ActualizarUnidades();
        n.g.vehiculo = 0;
        r.completo_pendiente = true;
        QCOMPARE(r.Lecturas().ratio_texto, FormatoDecimal(6000 / n.vivo().valor_rodillo, 1));
        // 9 km/h, under the limit of 10 for the ratio. relacionSobre10 tests the limit itself.
        n.decodificador->estado().valor_rodillo = float(9 / n.computo->velPorRPM);
        r.completo_pendiente = true;
        QVERIFY(!r.Lecturas().ratio_nuevo);
    }

    // The ratio readout is refreshed only above 10 km/h (the speed shown, whole km/h); below,
    // it keeps what it showed.
    void relacionSobre10_data()
    {
        QTest::addColumn<double>("kmh");
        QTest::addColumn<bool>("vehiculo");
        QTest::addColumn<QString>("ratio"); // empty: not refreshed
        QTest::newRow("vehicle, 9.6 km/h") << 9.6 << true << "";
        QTest::newRow("vehicle, 10.4 km/h shows 10") << 10.4 << true << "";
        QTest::newRow("vehicle, 11.5 km/h shows 11") << 11.5 << true << "200.0"; // 2200 rpm / 11
        QTest::newRow("engine, 10.4 km/h") << 10.4 << false << "";
        // Not a text to expect but a mark: the figure depends on the roller's speed, so the test
        // works it out.
        QTest::newRow("engine, 11.5 km/h") << 11.5 << false << "engine";
    }
    // The speed is cut before it is compared: 10.4 becomes 10, which is not above 10, while 11.5
    // becomes 11 and gives 2200 / 11 = 200.0.
    void relacionSobre10()
    {
        QFETCH(double, kmh);
        QFETCH(bool, vehiculo);
        QFETCH(QString, ratio);
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        n.g.vehiculo = vehiculo ? -1 : 0;
        n.computo->CalcularFactores(n.g.diametro, 40);
        n.decodificador->estado().valor_rodillo = float(kmh / n.computo->velPorRPM);
        n.decodificador->estado().valor_rpm = 2200;
        RefrescoGauge r(n);
        // The first reading is a full one, so a ratio left out here is due to the speed and not to
        // the pace.
        const LecturasGauge l = r.Lecturas();
        QVERIFY(l.completo);
        QCOMPARE(l.ratio_nuevo, !ratio.isEmpty());
        if (ratio == u"engine")
            QCOMPARE(l.ratio_texto, FormatoDecimal(2200 / n.vivo().valor_rodillo, 1)); // per roller rpm
        else if (!ratio.isEmpty())
            QCOMPARE(l.ratio_texto, ratio);
    }

    void campos_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<bool>("imperial");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("caja"); // the box rewritten from the setting
        // The columns carry plain int, so the enum needs no registration with Qt's type system.
        const int t = int(CampoGauge::Temperatura), h = int(CampoGauge::Humedad), pr = int(CampoGauge::Presion),
                  w = int(CampoGauge::Peso), i = int(CampoGauge::Inercia);
        QTest::newRow("temperature") << t << false << "21.26" << true << "21.3";
        QTest::newRow("temperature below zero") << t << false << "-5" << true << "-5";
        // In a refused row caja is the value the test set beforehand, here 25 C.
        QTest::newRow("temperature 200 C") << t << false << "200" << false << "25";
        QTest::newRow("temperature F") << t << true << "77" << true << "77";
        // 200 F is about 93 C and is refused too. The box goes back to 77, which is the 25 C of
        // the setting in Fahrenheit.
        QTest::newRow("temperature 200 F") << t << true << "200" << false << "77";
        QTest::newRow("humidity") << h << false << "55.56" << true << "55.6";
        QTest::newRow("humidity 101") << h << false << "101" << false << "60";
        QTest::newRow("humidity negative") << h << false << "-1" << false << "60";
        // One decimal, with the half rounded up.
        QTest::newRow("pressure") << pr << false << "1013.25" << true << "1013.3";
        QTest::newRow("pressure 0") << pr << false << "0" << false << "1000";
        QTest::newRow("pressure empty") << pr << false << "" << false << "1000";
        QTest::newRow("pressure 5000") << pr << false << "5000" << false << "1000";
        QTest::newRow("pressure letters") << pr << false << "abc" << false << "1000";
        QTest::newRow("pressure inHg") << pr << true << "29.92" << true << "29.9";
        // The entry is judged in the unit shown: 1000 would be a normal pressure in metric but not
        // in inHg. The box returns to 29.5, the 1000 of the setting converted.
        QTest::newRow("pressure 1000 inHg") << pr << true << "1000" << false << "29.5";
        QTest::newRow("weight") << w << false << "180" << true << "180";
        QTest::newRow("weight negative") << w << false << "-3" << false << "0";
        QTest::newRow("inertia") << i << false << "0.054" << true << "0.054";
        QTest::newRow("inertia negative") << i << false << "-0.1" << false << "0";
    }
    void campos()
    {
        QFETCH(int, campo);
        QFETCH(bool, imperial);
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(QString, caja);
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        n.g.imperial = imperial ? -1 : 0;
        n.unidades->ActualizarUnidades();
        // Known values to fall back on. They differ from the entries of the refused rows, so an
        // entry stored by mistake would show in the box.
        n.g.temperatura = 25;
        n.g.presion = 1000;
        n.g.humedad = 60;
        n.g.pesoVehiculo = 0;
        n.g.ieq = 0;
        const CampoGauge c = CampoGauge(campo);
        QString mensaje;
        QCOMPARE(TomarCampo(n, c, texto, &mensaje), ok);
        // Checked after acceptance and refusal alike, as the box is written anew from the setting
        // in both cases.
        QCOMPARE(TextoCampo(n, c), caja);
        if (!ok) {
            // The message names the box and its range in the unit shown.
            QVERIFY2(mensaje.startsWith(NombreCampo(c)), qPrintable(mensaje));
            QVERIFY2(mensaje.contains(Rango(n, c).unidad), qPrintable(mensaje));
        }
    }

    // The setting stays in metric whatever unit is typed: 104 F is stored as (104 - 32) / 1.8 = 40
    // C, and 29.53 inHg as about 1000. 212 F is 100 C and is refused. The message pointer may be
    // null on both paths.
    void temperaturaImperialGuardaCelsius()
    {
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        n.g.imperial = -1;
        n.unidades->ActualizarUnidades();
        QVERIFY(TomarCampo(n, CampoGauge::Temperatura, QStringLiteral("212"), nullptr) == false);
        QVERIFY(TomarCampo(n, CampoGauge::Temperatura, QStringLiteral("104"), nullptr));
        QCOMPARE(n.g.temperatura, 40.0f);
        QVERIFY(TomarCampo(n, CampoGauge::Presion, QStringLiteral("29.53"), nullptr));
        QVERIFY(std::abs(n.g.presion - 1000) < 0.5);
    }

    // The entry is brought into 0 to 250 and not refused; an empty box counts as 0.
    void ratio_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<float>("ratio");
        QTest::newRow("40") << "40" << 40.0f;
        QTest::newRow("300 becomes 250") << "300" << 250.0f;
        QTest::newRow("negative") << "-5" << 0.0f;
        QTest::newRow("empty") << "" << 0.0f;
    }
    // The value returned and the value stored must be the same, since a corrected entry has to
    // reach both the box and the setting.
    void ratio()
    {
        QFETCH(QString, texto);
        QFETCH(float, ratio);
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        QCOMPARE(TomarRatio(n, texto), ratio);
        QCOMPARE(n.g.ratio, ratio);
        if (ratio > 0)
            QVERIFY(n.computo->factorRPM > 0); // the speed factors follow the ratio
    }

    // Five positions for the factors 0.25, 0.3, 0.5, 1 and 2. A factor outside the list selects
    // position 3 and is itself set to 1.
    void mulrpm_data()
    {
        QTest::addColumn<float>("antes");
        QTest::addColumn<int>("indice");
        QTest::addColumn<float>("despues");
        QTest::newRow("0.25") << 0.25f << 0 << 0.25f;
        QTest::newRow("0.3 selects /3") << 0.3f << 1 << 0.3f;
        QTest::newRow("0.5") << 0.5f << 2 << 0.5f;
        QTest::newRow("1") << 1.0f << 3 << 1.0f;
        QTest::newRow("1.5 selects x1 and becomes 1") << 1.5f << 3 << 1.0f;
        QTest::newRow("2") << 2.0f << 4 << 2.0f;
    }
    void mulrpm()
    {
        QFETCH(float, antes);
        QFETCH(int, indice);
        QFETCH(float, despues);
        // A copy, because IndiceMulRpm takes its argument by reference and may correct it.
        float m = antes;
        QCOMPARE(IndiceMulRpm(m), indice);
        QCOMPARE(m, despues);
        // The way back: the factor for a position must select that position again. The array of
        // one element supplies a modifiable object for the reference, which lives until the end of
        // the statement.
        QCOMPARE(IndiceMulRpm(*std::array<float, 1>{MulRpmDeIndice(indice)}.data()), indice);
    }

    // A displacement between two rows takes the inertia of the next larger: 125 gives 0.054, and
    // 126 already 0.065.
    void cilindrada_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("inercia");
        QTest::newRow("in the table") << "125" << true << "0.054";
        QTest::newRow("between rows: the next row") << "126" << true << "0.065";
        QTest::newRow("beyond the table") << "99999" << false << "";
        QTest::newRow("negative") << "-50" << false << "";
        QTest::newRow("not a number") << "abc" << false << "";
    }
    void cilindrada()
    {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(QString, inercia);
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        // Start values that none of the accepted rows produces, so both a change and its absence
        // can be seen.
        n.g.cc3 = 250;
        n.g.ieq = 0.11f;
        QString i, mensaje;
        QCOMPARE(TomarCilindrada(n, texto, &i, &mensaje), ok);
        if (ok) {
            QCOMPARE(i, inercia);
            // The displacement is kept as typed, 126 for instance, and not replaced by that of the
            // row found.
            QCOMPARE(int(n.g.cc3), int(Val(texto)));
            QCOMPARE(n.g.ieq, float(Val(inercia)));
        } else {
            // A refused entry changes neither setting, so displacement and inertia still belong
            // together.
            QCOMPARE(int(n.g.cc3), 250);
            QCOMPARE(n.g.ieq, 0.11f);
            QVERIFY(mensaje.startsWith(QStringLiteral("Displacement")));
        }
    }

    // Engine mode shows two decimals and vehicle mode one. 11.2 counts as 11 and gives 6000 / 11 =
    // 545.5, while 10.9 counts as 10 and is too slow for a figure.
    void relacion_data()
    {
        QTest::addColumn<bool>("vehiculo");
        QTest::addColumn<bool>("imperial");
        QTest::addColumn<double>("velocidad");
        QTest::addColumn<QString>("ratio");
        QTest::newRow("engine mode, 100") << false << false << 100.4 << "60.00";
        QTest::newRow("vehicle, 100 km/h") << true << false << 100.4 << "60.0";
        QTest::newRow("vehicle, imperial") << true << true << 100.4 << FormatoDecimal(60 / 1.609, 1);
        QTest::newRow("11 is measured") << true << false << 11.2 << FormatoDecimal(6000.0 / 11, 1);
        QTest::newRow("10 is too slow") << true << false << 10.9 << "***";
        QTest::newRow("standing") << true << false << 0.0 << "***";
    }
    void relacion()
    {
        QFETCH(bool, vehiculo);
        QFETCH(bool, imperial);
        QFETCH(double, velocidad);
        QFETCH(QString, ratio);
        NucleoPrueba p;
        Nucleo &n = *p.nucleo;
        n.g.vehiculo = vehiculo ? -1 : 0;
        n.g.imperial = imperial ? -1 : 0;
        n.unidades->ActualizarUnidades();
        // Works backwards from the speed wanted to the roller rpm that LeerRelacion will read.
        n.decodificador->estado().valor_rodillo = float(velocidad / n.computo->velPorRPM);
        const LecturaRelacion l = LeerRelacion(n, 6000);
        QCOMPARE(l.ratio, ratio);
        // The speed is cut, not rounded: 10.9 reads 10. It stays in km/h in the imperial row too;
        // there only the ratio changes.
        QCOMPARE(l.velocidad, FormatoDecimal(std::floor(velocidad + 1e-6), 0));
        QCOMPARE(l.rodillo, std::floor(n.vivo().valor_rodillo));
    }

    // 6.1 / 2.0 * 1000 / 60 = 50.83. A zero, an empty box or letters give the three asterisks in
    // place of a division.
    void calculadora_data()
    {
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("longitud");
        QTest::addColumn<QString>("ratio");
        QTest::newRow("design values") << "6.1" << "2.0" << "50.83";
        QTest::newRow("no circumference") << "6.1" << "0" << "***";
        QTest::newRow("empty") << "" << "2" << "***";
        QTest::newRow("letters") << "x" << "2" << "***";
    }
    void calculadora()
    {
        QFETCH(QString, num);
        QFETCH(QString, longitud);
        QFETCH(QString, ratio);
        QCOMPARE(CalculadoraRelacion(num, longitud), ratio);
    }

    // Turns the text of the ratio label back into a number. The asterisks and 0 both lead to 70.
    // The 545.5 that relacion yields at 11 km/h is cut to 250, the same upper limit TomarRatio
    // keeps.
    void ratioMedido_data()
    {
        QTest::addColumn<QString>("lbl");
        QTest::addColumn<float>("ratio");
        QTest::newRow("measured") << "60.00" << 60.0f;
        QTest::newRow("nothing measured: 70") << "***" << 70.0f;
        QTest::newRow("zero: 70") << "0" << 70.0f;
        QTest::newRow("beyond the box's limit") << "545.5" << 250.0f;
    }
    void ratioMedido()
    {
        QFETCH(QString, lbl);
        QFETCH(float, ratio);
        QCOMPARE(RatioMedido(lbl), ratio);
    }
};

// These functions work without widgets, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_pantalla_gauge)
#include "tst_pantalla_gauge.moc"
