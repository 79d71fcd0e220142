// The unit sets, metric and imperial labels and factors, the timer constant and the key filter.
#include "banco.h"

#include "plot/recording_canvas.h"

#include <QtTest>

using namespace qx4;

// Each test that needs settings starts from a new Banco, changes them in b.n.g, calls the update
// methods of Unidades and then reads back the units, factors and captions they leave.
class TstUnits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unidadesTabla_data();
    void unidadesTabla();
    void unidadesTablaRedibujaDosVeces();
    void actualizarUnidades_data();
    void actualizarUnidades();
    void cvYHpDifierenPorLosVatios();
    void constanteRPM_data();
    void constanteRPM();
    void filtroTecla_data();
    void filtroTecla();
};

// escalapot picks the pair of units and their divisors. optX picks the end of the headers: "/rpm"
// for 2, "/KMH" for 0 and 1. HP divides by 736 here because the imperial setting is not switched
// on.
void TstUnits::unidadesTabla_data()
{
    QTest::addColumn<int>("escalapot");
    QTest::addColumn<int>("optX");
    QTest::addColumn<QString>("pot");
    QTest::addColumn<QString>("par");
    QTest::addColumn<double>("divisorPot");
    QTest::addColumn<double>("divisorPar");
    QTest::addColumn<QString>("cabeceraPot");
    QTest::addColumn<QString>("cabeceraPar");
    QTest::newRow("CV/KGM") << 0 << 1 << "CV" << "KGM" << 736.0 << 9.8 << "CV/KMH" << "KGM/KMH";
    QTest::newRow("KW/N*M, engine rpm axis") << 1 << 2 << "KW" << "N*M" << 1000.0 << 1.0 << "KW/rpm" << "N*M/rpm";
    QTest::newRow("HP/FT*LB") << 2 << 0 << "HP" << "FT*LB" << 736.0 << 1.35 << "HP/KMH" << "FT*LB/KMH";
    QTest::newRow("HP/N*M") << 3 << 1 << "HP" << "N*M" << 736.0 << 1.0 << "HP/KMH" << "N*M/KMH";
    // An unknown set keeps the units in force (the fixture starts with set 0).
    QTest::newRow("unknown set") << 7 << 1 << "CV" << "KGM" << 736.0 << 9.8 << "CV/KMH" << "KGM/KMH";
}

void TstUnits::unidadesTabla()
{
    QFETCH(int, escalapot);
    QFETCH(int, optX);
    Banco b;
    b.n.g.escalapot = int16_t(escalapot);
    b.n.g.optX = optX;
    Unidades &u = *b.n.unidades;
    u.UnidadesTabla();
    QTEST(u.unidad_pot, "pot");
    QTEST(u.unidad_par, "par");
    QTEST(u.divisor_pot, "divisorPot");
    QTEST(u.divisor_par, "divisorPar");
    // Row 0 of the table holds the headers, and the two captions must carry the same text as their
    // cells.
    QTEST(b.n.tabla->Celda(0, col_pot_max), "cabeceraPot");
    QTEST(b.n.tabla->Celda(0, col_par_max), "cabeceraPar");
    QTEST(u.caption_lblPOT, "cabeceraPot");
    QTEST(u.caption_lblPAR, "cabeceraPar");
}

void TstUnits::unidadesTablaRedibujaDosVeces()
{
    Banco b;
    // This canvas records the drawing calls, so the redraws can be counted without a window.
    LienzoGrabador l;
    b.n.graficos->curva = &l;
    b.n.unidades->UnidadesTabla();
    int limpiezas = 0;
    // Each clearing of the canvas counts as one redraw; the comparison adds 1 or 0.
    for (const auto &c : l.llamadas)
        limpiezas += c.tipo == LlamadaLienzo::Limpiar;
    QCOMPARE(limpiezas, 2);
}

void TstUnits::actualizarUnidades_data()
{
    QTest::addColumn<bool>("vehiculo");
    QTest::addColumn<bool>("imperial");
    QTest::addColumn<QString>("velocidad");
    QTest::addColumn<QString>("presion");
    QTest::addColumn<double>("factorPresion");
    QTest::addColumn<QString>("temperatura");
    QTest::addColumn<double>("factorTemp");
    QTest::addColumn<double>("offsetTemp");
    QTest::addColumn<double>("vatios");
    QTest::newRow("vehicle metric") << true << false << "KMH" << "mbar" << 1.0 << "\u00baC" << 1.0 << 0.0 << 736.0;
    // Pressure is multiplied by 1 / 33.8638, so 1013.25 mbar reads about 29.92 inHg. Temperature
    // is multiplied by 1.8 and then gets 32 added: 100 degrees Celsius read 212.
    QTest::newRow("vehicle imperial") << true << true << "MPH" << "inHg" << 1 / 33.8638 << "\u00baF" << 1.8 << 32.0 << 745.0;
    // Without a vehicle the speed unit is RPM in both systems, while pressure, temperature and
    // watts still follow the imperial setting.
    QTest::newRow("engine metric") << false << false << "RPM" << "mbar" << 1.0 << "\u00baC" << 1.0 << 0.0 << 736.0;
    QTest::newRow("engine imperial") << false << true << "RPM" << "inHg" << 1 / 33.8638 << "\u00baF" << 1.8 << 32.0 << 745.0;
}

void TstUnits::actualizarUnidades()
{
    QFETCH(bool, vehiculo);
    QFETCH(bool, imperial);
    QFETCH(QString, velocidad);
    QFETCH(QString, temperatura);
    QFETCH(QString, presion);
    Banco b;
    b.n.g.vehiculo = vehiculo ? -1 : 0;
    b.n.g.imperial = imperial ? -1 : 0;
    b.n.g.diametro = 500;
    b.n.g.ratio = 30;
    Unidades &u = *b.n.unidades;
    u.ActualizarUnidades();
    QCOMPARE(u.unidad_velocidad, velocidad);
    QCOMPARE(u.unidad_presion, presion);
    QTEST(u.factor_presion, "factorPresion");
    QCOMPARE(u.unidad_temperatura, temperatura);
    QTEST(u.factor_temperatura, "factorTemp");
    QTEST(u.offset_temperatura, "offsetTemp");
    QTEST(u.vatios_por_cv, "vatios");
    // With a vehicle the axis option shows the speed unit. For an engine it shows text 151 instead
    // of unidad_velocidad.
    QCOMPARE(u.caption_optX1, vehiculo ? velocidad : b.n.T(151));
    QCOMPARE(u.caption_lblX, u.caption_optX1);
    QCOMPARE(u.caption_lblTemp, "Temp " + temperatura);
    QCOMPARE(u.caption_lblPresion, presion);
    QCOMPARE(u.campos_vehiculo_bloqueados, !vehiculo);
    // The live screens get their factors from the settings before any test is processed.
    const double v = 500.0 / 1000 * 3.1415926535 / 60 * 3.6;
    // For a vehicle the ratio of 30 gives about 2.8274; for an engine the factor is the bare
    // ratio. The imperial rows expect the same numbers, so no miles enter here.
    QCOMPARE(b.n.computo->factorRPM, float(vehiculo ? 30 * v : 30));
}

// The same run is evaluated twice, first with 736 W and then with 745 W to the unit, so the second
// figure must be smaller by 736 / 745, about 0.988.
void TstUnits::cvYHpDifierenPorLosVatios()
{
    Banco b;
    const int r = b.Anadir(Tirada(50));
    Evaluar(b.n, r);
    const float cv = b.n.computo->pot_max;
    b.n.g.imperial = -1;
    b.n.g.escalapot = 2;
    // This call sets the watts per unit from the imperial setting; the call after it applies the
    // chosen set of units.
    b.n.unidades->ActualizarUnidades();
    b.n.unidades->UnidadesTabla();
    Evaluar(b.n, r);
    const float hp = b.n.computo->pot_max;
    // The tolerance of 1e-5 is far below the gap of about 0.012 that would remain if both runs
    // used the same divisor.
    QVERIFY(std::abs(hp / cv - 736.0f / 745.0f) < 1e-5f);
}

void TstUnits::constanteRPM_data()
{
    QTest::addColumn<int>("dientes");
    QTest::addColumn<double>("frecuencia");
    QTest::addColumn<int>("esperado");
    // The expected numbers fit frequency * 960 / teeth with the fraction cut off: 921600 * 960 /
    // 110 is 8043054.55 and gives 8043054, not 8043055.
    QTest::newRow("110 teeth, 921600 Hz") << 110 << 921600.0 << 8043054;
    QTest::newRow("110 teeth, 3686400 Hz") << 110 << 3686400.0 << 32172218;
    QTest::newRow("60 teeth") << 60 << 921600.0 << 14745600;
    // No teeth: the constant keeps its value rather than dividing by zero.
    QTest::newRow("no teeth") << 0 << 921600.0 << 8043054;
}

void TstUnits::constanteRPM()
{
    QFETCH(int, dientes);
    QFETCH(double, frecuencia);
    Banco b;
    // A first update with known values gives the "no teeth" row a constant to keep; the second
    // update below applies the row's own values.
    b.n.g.dientes = 110;
    b.n.g.frecuencia_reloj = 921600;
    b.n.unidades->ActualizarUnidades();
    b.n.g.dientes = int16_t(dientes);
    b.n.g.frecuencia_reloj = frecuencia;
    b.n.unidades->ActualizarUnidades();
    QTEST(b.n.unidades->constanteRPM, "esperado");
}

// The result is the key to go on with, and 0 means that the key is dropped. A comma becomes a
// point.
void TstUnits::filtroTecla_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("resultado");
    QTest::newRow("comma") << int(',') << int('.');
    QTest::newRow("point") << int('.') << int('.');
    QTest::newRow("Enter is swallowed") << 13 << 0;
    QTest::newRow("digit") << int('7') << int('7');
}

void TstUnits::filtroTecla()
{
    QFETCH(int, tecla);
    QTEST(FiltroTeclaNumerica(tecla), "resultado");
}

QTEST_GUILESS_MAIN(TstUnits)
#include "tst_units.moc"
