// Per-test constants, the per-sample power and torque step, the summary of a test and the
// empty-run check.
#include "banco.h"

#include "base/channel_table.h"
#include "base/numbers.h"

#include <QtTest>

using namespace qx4;

// Slots that need a bench build their own Banco, so settings and rows do not pass from one test to
// another.
class TstProceso : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void factorCorreccion_data();
    void factorCorreccion();
    void calcularFactores_data();
    void calcularFactores();
    void inicioProcesoLeeLaFila_data();
    void inicioProcesoLeeLaFila();
    void coloresDelEnsayo();
    void estadoPorEnsayoEmpiezaDeCero();
    void tasaDelEnsayo();
    void cascada_data();
    void cascada();
    void primeraMuestraSoloFijaOmega();
    void ensayoEnVivoSinPotenciaLasPrimeras20();
    void potenciaConstanteYPerdidas();
    void parEnElMotor_data();
    void parEnElMotor();
    void ensayoVacio_data();
    void ensayoVacio();
    void mismaPotenciaACualquierTasa_data();
    void mismaPotenciaACualquierTasa();
    void resultadosConLocaleDeComa();
};

void TstProceso::factorCorreccion_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("esperado");
    QTest::addColumn<double>("tolerancia");
    // Traced: dry air 101.3 kPa and 293 K give (99 / 101.3)^1.2 = 0.9728 times (293 / 298)^0.6 =
    // 0.9899, that is 0.9630.
    QTest::newRow("20C 1013mbar 0%") << 20.0 << 1013.0 << 0.0 << 0.9630 << 5e-5;
    QTest::newRow("25C 1000mbar 60%") << 25.0 << 1000.0 << 60.0 << 1.012 << 5e-4;
    // Vapour beyond the pressure: the dry-air pressure is taken as 50 kPa.
    QTest::newRow("negative dry air") << 25.0 << 10.0 << 100.0 << std::pow(99.0 / 50, 1.2) << 1e-9;
    // With no pressure the quotient would divide by zero; the factor is then exactly 1, hence
    // tolerance 0.
    QTest::newRow("no dry air") << 20.0 << 0.0 << 0.0 << 1.0 << 0.0;
    // Celsius becomes kelvin by adding 273, so this row is T = 0, where the power would give 0 and
    // wipe out the inertia it multiplies.
    QTest::newRow("absolute zero") << -273.0 << 1000.0 << 0.0 << 1.0 << 0.0;
    QTest::newRow("below absolute zero") << -300.0 << 1000.0 << 0.0 << 1.0 << 0.0;
}

void TstProceso::factorCorreccion()
{
    QFETCH(double, t);
    QFETCH(double, p);
    QFETCH(double, h);
    QFETCH(double, esperado);
    QFETCH(double, tolerancia);
    // The comparison is <= and not <, or the rows with tolerance 0 could never pass.
    const double f = Computo::FactorCorreccion(t, p, h);
    QVERIFY2(std::abs(f - esperado) <= tolerancia, qPrintable(QString::number(f, 'g', 10)));
}

void TstProceso::calcularFactores_data()
{
    QTest::addColumn<bool>("vehiculo");
    QTest::addColumn<bool>("imperial");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("velPorRPM");       // in units of v = km/h per roller rpm
    QTest::addColumn<double>("factorVelocidad"); // idem (engine mode: absolute)
    QTest::addColumn<double>("factorRPM");       // idem (engine mode: absolute)
    // One turn of a 325 mm roller covers 1.021 m, so one rpm is 0.01702 m/s or 0.06126 km/h.
    const double v = 325.0 / 1000 * 3.1415926535 / 60 * 3.6;
    // Without a ratio the rpm factor falls back to the speed factor instead of becoming 0.
    QTest::newRow("vehicle, no ratio") << true << false << 0.0 << v << v << v;
    // The ratio is engine rpm per km/h: 1000 roller rpm are 61.26 km/h, and 40 times that is 2450
    // engine rpm.
    QTest::newRow("vehicle, ratio 40") << true << false << 40.0 << v << v << 40 * v;
    // The ratio stays per km/h: only the speed shown is in mph.
    QTest::newRow("vehicle imperial") << true << true << 40.0 << v / 1.609 << v / 1.609 << 40 * v;
    QTest::newRow("vehicle imperial, no ratio") << true << true << 0.0 << v / 1.609 << v / 1.609 << v;
    // In engine mode the speed factor is 1, which leaves roller rpm as it is, and the ratio
    // multiplies roller rpm directly. Imperial units change velPorRPM alone.
    QTest::newRow("engine") << false << false << 2.5 << v << 1.0 << 2.5;
    QTest::newRow("engine imperial") << false << true << 2.5 << v / 1.609 << 1.0 << 2.5;
}

void TstProceso::calcularFactores()
{
    QFETCH(bool, vehiculo);
    QFETCH(bool, imperial);
    QFETCH(double, ratio);
    Banco b;
    b.n.g.vehiculo = vehiculo ? -1 : 0;
    b.n.g.imperial = imperial ? -1 : 0;
    Computo &c = *b.n.computo;
    // The factors depend on the vehicle and imperial settings, so those are set first.
    c.CalcularFactores(325, ratio);
    QFETCH(double, factorVelocidad);
    QFETCH(double, factorRPM);
    QTEST(c.velPorRPM, "velPorRPM");
    // These two are singles; the expected value is narrowed the same way before comparing.
    QCOMPARE(c.factorVelocidad, float(factorVelocidad));
    QCOMPARE(c.factorRPM, float(factorRPM));
}

void TstProceso::inicioProcesoLeeLaFila_data()
{
    QTest::addColumn<QString>("des");
    QTest::addColumn<bool>("cilindrada");
    QTest::addColumn<bool>("norma");
    QTest::addColumn<double>("desEsperado");
    QTest::addColumn<double>("inerciaEsperada");
    // The same air as the cells written in the test below, so the expected inertia follows
    // whatever factor that air gives, about 1.0123.
    const double f = Computo::FactorCorreccion(25, 1000, 60);
    // An empty, zero or unreadable des falls back to 1.01.
    QTest::newRow("des empty") << "" << false << false << 1.01 << 4.6;
    QTest::newRow("des 0") << "0" << false << false << 1.01 << 4.6;
    QTest::newRow("des of the test") << "1.07" << false << false << 1.07 << 4.6;
    QTest::newRow("des not a number") << "abc" << false << false << 1.01 << 4.6;
    QTest::newRow("engine inertia added") << "" << true << false << 1.01 << 4.6 + 0.25;
    QTest::newRow("atmospheric correction") << "" << false << true << 1.01 << 4.6 * f;
    // The order counts: the engine's inertia is added first and corrected with the rest. (4.6 +
    // 0.25) x 1.0123 = 4.9097, while correcting only the 4.6 would give 4.9066, far outside the
    // 1e-6 allowed.
    QTest::newRow("both") << "" << true << true << 1.01 << (4.6 + 0.25) * f;
}

void TstProceso::inicioProcesoLeeLaFila()
{
    QFETCH(QString, des);
    QFETCH(bool, cilindrada);
    QFETCH(bool, norma);
    QFETCH(double, desEsperado);
    QFETCH(double, inerciaEsperada);
    Banco b;
    const int r = b.Anadir(Tirada(50));
    auto &t = *b.n.tabla;
    t.Celda(r, col_des) = des;
    t.Celda(r, col_ieq) = QStringLiteral("0.25");
    t.Celda(r, col_temp) = QStringLiteral("25");
    t.Celda(r, col_presion) = QStringLiteral("1000");
    t.Celda(r, col_humedad) = QStringLiteral("60");
    b.n.g.chkCilindrada = cilindrada;
    b.n.g.chkNorma = norma;
    // Cells and options must be in place by now, since starting the row is what reads them.
    InicioProcesoFila(b.n);
    QCOMPARE(b.n.computo->des_ensayo, float(desEsperado));
    QVERIFY(std::abs(b.n.computo->inercia - inerciaEsperada) < 1e-6);
    // The test's channel list is mapped: "01" records the engine rpm in column 1.
    QCOMPARE(b.n.canal.columna_canal[1], int16_t(1));
}

void TstProceso::coloresDelEnsayo()
{
    Banco b;
    // Nine rows, so that the last one goes past the eighth colour set and has to come out like the
    // first.
    for (int i = 0; i < 9; ++i)
        b.Anadir(Tirada(50, 1, 1));
    // A reference, so the checks below see the colours of whichever row was started last.
    const Graficos &c = *b.n.graficos; // the curves take the test's colours as it starts
    b.n.tabla->ensayo_actual = 9;
    InicioProcesoFila(b.n);
    // A copy, because the next start overwrites the array.
    const auto noveno = c.color_curva;
    b.n.tabla->ensayo_actual = 1;
    InicioProcesoFila(b.n);
    QCOMPARE(noveno, c.color_curva);
    QCOMPARE(c.color_curva[0], RGBClasico(255, 50, 0));
    QCOMPARE(c.color_curva[1], RGBClasico(0, 255, 255));

    // Black-and-white printing: power dark red, torque grey-blue, the rest as on screen.
    b.n.g.imprimiendo = -1;
    b.n.g.colores_impresora = 0;
    InicioProcesoFila(b.n);
    // These numbers keep red in the lowest byte: 0x80 is red 128 alone, and 0xD08080 is blue 208
    // with green and red 128.
    QCOMPARE(c.color_curva[0], 0x80);
    QCOMPARE(c.color_curva[1], 0xD08080);
    QCOMPARE(c.color_curva[2], noveno[2]);
    // Colour printing: the paper's colour set, slot by slot as on screen.
    b.n.g.colores_impresora = -1;
    InicioProcesoFila(b.n);
    // The row started is number 1, yet asking for the colours of row 9 must match, as the paper's
    // sets repeat in the same way.
    for (int k = 0; k < 5; ++k)
        QCOMPARE(c.color_curva[size_t(k)], ColorEnsayo(b.n.colores_papel, 9, k));
    // Colours are taken when a row starts, so leaving print mode shows only after another start.
    b.n.g.imprimiendo = 0;
    InicioProcesoFila(b.n);
    QCOMPARE(c.color_curva, noveno);
}

void TstProceso::estadoPorEnsayoEmpiezaDeCero()
{
    Banco b;
    b.n.g.perdidas = -1;
    // Two equal pulls, one with 6 s of run-down and one with none. Only the losses can make their
    // results differ.
    const int con_bajada = b.Anadir(Tirada(50, 8, 6));
    const int sin_bajada = b.Anadir(Tirada(50, 8, 0));
    Evaluar(b.n, con_bajada);
    QVERIFY(b.n.computo->pot_perdidas < 0);
    const QString col27 = b.n.tabla->Celda(con_bajada, col_27);
    Evaluar(b.n, sin_bajada);
    // The second test never goes below zero: its losses are its own (none), not the first's.
    QCOMPARE(b.n.computo->pot_perdidas, 0.0f);
    QCOMPARE(b.n.computo->par_perdidas, 0.0f);
    const int d = b.n.canal.Decimales(b.n.canal.linea_canal2);
    // Column 27 is peak power less the losses, so with losses of 0 it must show the bare peak.
    QCOMPARE(b.n.tabla->Celda(sin_bajada, col_27), FormatoDecimal(b.n.computo->pot_max, d));
    // Had the losses of the first test been carried over, the equal pulls would give the same text
    // here.
    QVERIFY(b.n.tabla->Celda(sin_bajada, col_27) != col27);
}

void TstProceso::tasaDelEnsayo()
{
    Banco b;
    b.n.g.muestras_por_segundo = 50;
    // The row's rate differs from the unit's 50, so the check shows which of the two was taken.
    const int r = b.Anadir(Tirada(200), QStringLiteral("01"), 200);
    b.n.tabla->ensayo_actual = r;
    InicioProcesoFila(b.n);
    QCOMPARE(b.n.computo->muestras_por_segundo, int16_t(200));
    QCOMPARE(b.n.computo->TasaActual(), int16_t(200));

    // A row without a usable rate falls back to the unit's.
    b.n.tabla->filas[size_t(r)].muestras_por_segundo = 0;
    InicioProcesoFila(b.n);
    QCOMPARE(b.n.computo->muestras_por_segundo, int16_t(50));

    // While a run records, the unit's rate holds whatever the row says.
    b.n.tabla->filas[size_t(r)].muestras_por_segundo = 50;
    b.n.g.muestras_por_segundo = 200;
    b.n.g.grabando = -1;
    InicioProcesoFila(b.n);
    QCOMPARE(b.n.computo->muestras_por_segundo, int16_t(200));
    // Recording is switched off first, so it is the gauge screen alone that makes TasaActual
    // return the unit's 200 over the 50 held by the computation.
    b.n.g.grabando = 0;
    b.n.g.pantalla_gauge = -1;
    b.n.computo->muestras_por_segundo = 50;
    QCOMPARE(b.n.computo->TasaActual(), int16_t(200));
}

void TstProceso::cascada_data()
{
    QTest::addColumn<double>("filtro");
    QTest::addColumn<double>("filtrov");
    QTest::addColumn<bool>("primado");
    QTest::addColumn<int>("etapaUsada");
    // With no stages in use the acceleration is the raw quotient of the speed change and the
    // interval.
    QTest::newRow("filtro 0: raw quotient") << 0.0 << 2.0 << false << 0;
    QTest::newRow("7 stages, primed") << 7.0 << 2.0 << true << 7;
    QTest::newRow("7 stages, averaging") << 7.0 << 2.0 << false << 7;
    QTest::newRow("6.6 rounds to 7") << 6.6 << 2.0 << false << 7;
    // A setting beyond the last stage is held at 50; a negative one is held at 0.
    QTest::newRow("beyond the stages: 50") << 80.0 << 2.0 << false << 50;
    QTest::newRow("negative: 0") << -3.0 << 2.0 << false << 0;
    QTest::newRow("filtrov 0: speed not smoothed") << 0.0 << 0.0 << false << 0;
}

void TstProceso::cascada()
{
    QFETCH(double, filtro);
    QFETCH(double, filtrov);
    QFETCH(bool, primado);
    QFETCH(int, etapaUsada);
    Banco b;
    b.Anadir(Tirada(50));
    auto &g = b.n.g;
    g.filtro = float(filtro);
    g.filtrov = float(filtrov);
    Computo &c = *b.n.computo;
    InicioProcesoFila(b.n);
    // Filled after the row has started, so the stages hold a known 5 when the second sample
    // arrives; the first sample leaves them alone.
    c.etapas_alfa.fill(5); // stale stages of an earlier test
    c.Proceso(MuestraProceso{0, 1000}, true); // first sample: omega only
    // The single nearest to 1.01 is about 1e-8 lower, which shifts omega by some 1e-6 rad/s.
    // Writing 1.01 here would miss the 1e-9 tolerance below.
    const double des = double(1.01f); // the default des factor is a single
    // The constant is pi / 30, rpm to rad/s: 1000 rpm with the factor 1.01 is 105.767 rad/s.
    const double w0 = des * 1000 * 0.104719755119;
    QCOMPARE(c.omega, w0);
    // Set between the two samples, so the second one runs either as the first point, which takes
    // the raw value straight through, or as an ordinary one that averages.
    c.primer_punto = primado;
    c.Proceso(MuestraProceso{0, 1100}, true);
    const double medida = 1100 * 0.104719755119 * des;
    // With filtrov 2 the old speed weighs two parts and the new one: (2 x 105.767 + 116.344) / 3 =
    // 109.293 rad/s. With filtrov 0 the measured speed stays as it is.
    const double w1 = (filtrov * w0 + medida) / (filtrov + 1);
    QVERIFY(std::abs(c.omega - w1) < 1e-9);
    // 50 samples per second turn the change of 3.5256 rad/s into 176.28 rad/s2.
    const float bruto = float((w1 - w0) * 50);
    QCOMPARE(c.etapas_alfa[0], bruto);
    if (primado || etapaUsada == 0) {
        QCOMPARE(float(c.alfa), bruto);
    } else {
        // Averaging with the stale stages: stage k = (5 + stage k-1) / 2.
        float e = bruto;
        // Traced for 7 stages from 176.28: 90.64, 47.82, 26.41, 15.70, 10.35, 7.68 and 6.34. The
        // arithmetic is in singles, as the result is compared as a single.
        for (int k = 1; k <= etapaUsada; ++k)
            e = (5.0f + e) / 2;
        QCOMPARE(float(c.alfa), e);
    }
    // Stages beyond the one in use are untouched.
    if (etapaUsada < Computo::kEtapas - 1)
        QCOMPARE(c.etapas_alfa[size_t(etapaUsada + 1)], 5.0f);
}

void TstProceso::primeraMuestraSoloFijaOmega()
{
    Banco b;
    b.Anadir(Tirada(50));
    Computo &c = *b.n.computo;
    InicioProcesoFila(b.n);
    const MuestraProceso s{0, 500};
    c.Proceso(s, true);
    QCOMPARE(c.tiempo, 0.0);
    QVERIFY(!c.primera_muestra);
    // Both speeds start equal, so the first sample cannot show a jump from standstill as
    // acceleration.
    QCOMPARE(c.omega, c.omega_anterior);
    // Time counts the intervals between samples: the second sample brings the first 0.02 s.
    c.Proceso(s, true);
    QCOMPARE(c.tiempo, 1.0 / 50);
}

void TstProceso::ensayoEnVivoSinPotenciaLasPrimeras20()
{
    Banco b;
    b.Anadir(Tirada(50));
    auto &g = b.n.g;
    Computo &c = *b.n.computo;
    // The row is started before recording is switched on, and the live behaviour comes from the
    // flags set after it.
    InicioProcesoFila(b.n);
    g.grabando = -1;
    g.muestras_por_segundo = 50;
    MuestraProceso s;
    for (int i = 0; i < 20; ++i) {
        // The roller speeds up with each sample, so the zeros below come from the sample number
        // and not from a lack of acceleration.
        s = MuestraProceso{i, float(100 + 50 * i), float(3000 + 50 * i)};
        c.Proceso(s, true);
        QCOMPARE(c.potencia_actual, 0.0f);
        QCOMPARE(c.pot_max, 0.0f);
        QCOMPARE(c.energia, 0.0);
        QCOMPARE(c.rpm_motor_max, 0.0f);
        QCOMPARE(c.vel_max, 0.0f);
    }
    // The time and the filters did run.
    QVERIFY(std::abs(c.tiempo - 20.0 / 50) < 1e-9);
    QVERIFY(c.omega > 0);
    // Sample 20 is the first that counts. Only its row and roller speed change; the engine rpm
    // stays at the 3950 of the last loop, and becomes the maximum only now.
    s.fila = 20;
    s.rodillo = 1150;
    const PuntoCurva p = c.Proceso(s, true);
    QVERIFY(c.potencia_actual > 0);
    QVERIFY(c.energia > 0);
    QCOMPARE(c.rpm_motor_max, s.rpm_motor);
    // The point is the sample's.
    QVERIFY(p.evaluado);
    QCOMPARE(p.fila, int64_t(20));
    QCOMPARE(p.potencia, c.potencia_actual);
    QCOMPARE(p.tiempo, c.tiempo);
}

void TstProceso::potenciaConstanteYPerdidas()
{
    Banco b;
    auto &g = b.n.g;
    g.perdidas = -1;
    // Without smoothing there is no lag, and the peak can be held to 1 % of the known power.
    g.filtro = 0;
    g.filtrov = 0;
    g.pesoVehiculo = 1000;
    const int r = b.Anadir(Tirada(50, 8, 6, 20000, 4.6, 2, 100));
    Evaluar(b.n, r);
    Computo &c = *b.n.computo;
    // 736 W to the horsepower: 20000 W are 27.17.
    const double cv = 20000.0 / 736;
    QVERIFY2(std::abs(c.pot_max - cv) < 0.01 * cv, qPrintable(QString::number(c.pot_max)));
    // The run-down: drag torque 60 N m at the roller, the last negative value after the peak.
    const double w_fin = std::sqrt(100.0 * 100 + 2 * 20000.0 * 8 / 4.6) - 60 / 4.6 * (6 - 1.0 / 25);
    QVERIFY(std::abs(c.par_perdidas - (-60 / 9.8)) < 0.01 * 60 / 9.8);
    // The roller ends at about 204.3 rad/s, so 60 N m of drag take some 16.7 horsepower. The
    // tolerance is wider than for the torque because the speed enters as well.
    QVERIFY(std::abs(c.pot_perdidas - (-60 * w_fin / 736)) < 0.02 * 60 * w_fin / 736);

    auto &t = *b.n.tabla;
    const int dp = b.n.canal.Decimales(b.n.canal.linea_canal2);
    const int dq = b.n.canal.Decimales(b.n.canal.linea_canal3);
    QCOMPARE(t.Celda(r, col_pot_max),
             FormatoDecimal(c.pot_max, dp) + " / " + TextoCorto(std::nearbyint(c.x_pot_max * 10.0) / 10));
    // The losses are negative, so subtracting them adds: about 27.2 + 16.7. The subtraction is
    // done in double, as rounding in single first could change the last digit shown.
    QCOMPARE(t.Celda(r, col_27), FormatoDecimal(double(c.pot_max) - c.pot_perdidas, dp));
    QCOMPARE(t.Celda(r, col_28), FormatoDecimal(double(c.par_max) - c.par_perdidas, dq));
    QCOMPARE(t.Celda(r, col_17), FormatoDecimal(1000 * 400.0 / c.energia, 1));
    // The top speed is cut to a whole number, not rounded.
    QCOMPARE(t.Celda(r, col_max_vel), QString::number(int(std::floor(c.vel_max))));
    // The row keeps the numbers its cells show.
    QVERIFY(t.filas[size_t(r)].evaluado);
    const ResumenEnsayo &k = t.filas[size_t(r)].resumen;
    QCOMPARE(k.pot_max, c.pot_max);
    QCOMPARE(k.pot_perdidas, c.pot_perdidas);
    QCOMPARE(k.par_perdidas, c.par_perdidas);
    QCOMPARE(k.vel_max, c.vel_max);
    QCOMPARE(k.energia, c.energia);
    // The peak lies in the pull (seconds mode; the redraw starts at sample 4, 0.08 s in).
    QVERIFY2(c.x_pot_max >= 0.9 && c.x_pot_max <= 8.95, qPrintable(QString::number(c.x_pot_max)));
    // Energy is in horsepower seconds: 8 s of pull at 27.17 are about 217. The band of half a
    // second either way leaves no room for the run-down, which would take off more than 100.
    QVERIFY(c.energia > cv * 7.5 && c.energia < cv * 8.5);

    // Without the loss option columns 27 and 28 are left alone.
    g.perdidas = 0;
    // A marker no calculation could produce, so finding it afterwards proves the cell was not
    // written.
    t.Celda(r, col_27) = QStringLiteral("keep");
    Evaluar(b.n, r);
    QCOMPARE(t.Celda(r, col_27), QStringLiteral("keep"));
}

void TstProceso::parEnElMotor_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("menosUno");
    // The limit itself still counts as too small: at 0.05 the torque is the marker -1 instead of a
    // division by a tiny ratio, and 0.06 is already computed.
    QTest::newRow("factorRPM 0.05") << 0.05 << true;
    QTest::newRow("factorRPM 0") << 0.0 << true;
    QTest::newRow("factorRPM 0.06") << 0.06 << false;
    QTest::newRow("factorRPM 3") << 3.0 << false;
}

void TstProceso::parEnElMotor()
{
    QFETCH(double, ratio);
    QFETCH(bool, menosUno);
    Banco b;
    b.n.g.vehiculo = 0; // engine mode: factorRPM is the ratio itself
    b.n.g.parmotor = 1;
    const int r = b.Anadir(Tirada(50, 2, 2));
    // The ratio goes in through the cell because starting the row reads it from there.
    b.n.tabla->Celda(r, col_ratio) = QString::number(ratio);
    Computo &c = *b.n.computo;
    b.n.tabla->ensayo_actual = r;
    InicioProcesoFila(b.n);
    // Rows count from 1 and the stored samples from 0.
    const Muestras &m = b.n.tabla->MuestrasEnsayos[size_t(r) - 1];
    for (int i = 0; i < m.filas(); ++i) {
        c.Proceso(MuestraProceso{0, m(i, 0)}, true);
        // The first sample only fixes the speed, so there is no torque to check yet.
        if (i == 0)
            continue;
        if (menosUno) {
            QCOMPARE(c.par_actual, -1.0f);
        } else {
            // Torque at the roller in kgf m is inertia times acceleration over 9.8. At ratio 3 the
            // engine turns three times as fast and carries a third of it.
            const float roller = float(c.inercia * c.alfa / 9.8);
            // The relative part allows for single rounding; the fixed 1e-6 covers torques near 0,
            // where the relative part vanishes.
            QVERIFY(std::abs(c.par_actual - roller / float(ratio)) <= 1e-4f * std::abs(roller / float(ratio)) + 1e-6f);
        }
    }
}

void TstProceso::ensayoVacio_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<bool>("vacio");
    QTest::newRow("no samples") << "none" << true;
    QTest::newRow("standing roller") << "zero" << true;
    QTest::newRow("short spike") << "spike" << true;
    QTest::newRow("a real run") << "run" << false;
}

void TstProceso::ensayoVacio()
{
    QFETCH(QString, forma);
    Banco b;
    b.Anadir(Tirada(50));
    Muestras m;
    // The "zero" case adds nothing after this: it relies on the resized samples being 0.
    m.Redimensionar(1001, 2);
    int cuenta = 1000;
    if (forma == "none") {
        cuenta = 0;
    } else if (forma == "spike") {
        // Twenty samples are 0.4 s at 50 per second: high speed alone, if that brief, does not
        // make a run.
        for (int i = 500; i < 520; ++i)
            m(i, 0) = 3000;
    } else if (forma == "run") {
        const Muestras t = Tirada(50, 8, 6);
        for (int i = 0; i < t.filas() && i < 1001; ++i)
            m(i, 0) = t(i, 0);
        cuenta = t.filas();
    }
    // Replaces the loaded samples and their count, while the stored test remains a real run. The
    // empty cases therefore also show that starting the row does not load the stored samples
    // again.
    b.n.muestras = m;
    b.n.num_muestras = cuenta;
    InicioProcesoFila(b.n);
    QTEST(b.n.computo->EnsayoVacio(), "vacio");
}

void TstProceso::mismaPotenciaACualquierTasa_data()
{
    QTest::addColumn<float>("filtro");
    QTest::addColumn<float>("filtrov");
    QTest::addColumn<double>("tolerancia");
    QTest::newRow("unsmoothed") << 0.0f << 0.0f << 0.01;
    // The filters average per sample, so their lag in seconds is longer at 50 per second than at
    // 200. That calls for the wider tolerance.
    QTest::newRow("default filters") << 7.0f << 2.0f << 0.06;
}

void TstProceso::mismaPotenciaACualquierTasa()
{
    QFETCH(float, filtro);
    QFETCH(float, filtrov);
    QFETCH(double, tolerancia);
    Banco b;
    b.n.g.filtro = filtro;
    b.n.g.filtrov = filtrov;
    // The program runs at 50 per second; one test was recorded at 200.
    b.n.g.muestras_por_segundo = 50;
    const int r50 = b.Anadir(Tirada(50, 8, 6, 20000, 4.6, 2, 100), QStringLiteral("01"), 50);
    const int r200 = b.Anadir(Tirada(200, 8, 6, 20000, 4.6, 2, 100), QStringLiteral("01"), 200);
    Evaluar(b.n, r50);
    // Copied out because the next Evaluar overwrites the same computation.
    const float p50 = b.n.computo->pot_max;
    const double t50 = b.n.computo->tiempo;
    Evaluar(b.n, r200);
    const float p200 = b.n.computo->pot_max;
    const double t200 = b.n.computo->tiempo;
    const double cv = 20000.0 / 736;
    QVERIFY2(std::abs(p50 - cv) < tolerancia * cv, qPrintable(QString::number(p50)));
    QVERIFY2(std::abs(p200 - cv) < tolerancia * cv, qPrintable(QString::number(p200)));
    // Taking the program's 50 for the second test would make each interval four times too long: a
    // quarter of the power, and 60 s instead of 15.
    QVERIFY2(std::abs(p200 - p50) < tolerancia * cv, qPrintable(QStringLiteral("%1 %2").arg(p50).arg(p200)));
    // Both runs last 15 s, less the samples a redraw leaves out.
    QVERIFY(std::abs(t50 - 15) < 0.2);
    QVERIFY(std::abs(t200 - 15) < 0.2);
}

void TstProceso::resultadosConLocaleDeComa()
{
    const QLocale antes;
    // A locale that writes decimals with a comma, while cells are written and read with a point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Banco b;
    b.n.g.perdidas = -1;
    const int r = b.Anadir(Tirada(50));
    b.n.tabla->Celda(r, col_diametro) = QStringLiteral("325.5");
    Evaluar(b.n, r);
    // Put back before the checks, since a failed one returns at once and would leave the German
    // default in force.
    QLocale::setDefault(antes);
    for (int col : {int(col_pot_max), int(col_par_max), int(col_27), int(col_28), int(col_max_vel)}) {
        const QString t = b.n.tabla->Celda(r, col);
        QVERIFY2(!t.isEmpty() && !t.contains(u','), qPrintable(t));
    }
    // The lack of a comma could also mean a number without decimals; this proves the decimals are
    // there.
    QVERIFY(b.n.tabla->Celda(r, col_pot_max).contains(u'.'));
    // The diameter was read with its decimals.
    QCOMPARE(b.n.computo->velPorRPM, 325.5 / 1000 * 3.1415926535 / 60 * 3.6);
}

// Nothing here paints, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstProceso)
#include "tst_proceso.moc"
