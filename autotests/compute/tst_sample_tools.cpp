// "Recalcular RPM" and "Filtrar encendido" on tests in memory.
#include "banco.h"

#include "base/channel_table.h"
#include "compute/sample_tools.h"
#include "plot/herramientas_muestras.h"

#include <QtTest>

using namespace qx4;

namespace {

// Column 0 gets a constant 1000 and the given column gets the values, one row per value. The
// defaults make a two-column matrix with the values in column 1.
Muestras ConRPM(const QList<float> &valores, int columnas = 2, int columna = 1)
{
    Muestras m;
    m.Redimensionar(valores.size(), columnas);
    for (int i = 0; i < valores.size(); ++i) {
        m(i, 0) = 1000;
        m(i, columna) = valores[i];
    }
    return m;
}

// Copies one column into a list, so that a whole result can be compared with a literal in one
// check.
QList<float> Leer(const Muestras &m, int columna)
{
    QList<float> r;
    for (int i = 0; i < m.filas(); ++i)
        r << m(i, columna);
    return r;
}

} // namespace

// Each test builds its own matrix or its own Banco, so rows, settings and logged messages do not
// carry over from one test to the next.
class TstSampleTools : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filtro_data();
    void filtro();
    void filtrarTomaElEnsayoElegido();
    void filtrarSinCanalDeRPM();
    void recalcular_data();
    void recalcular();
    void recalcularNoPregunta();
    void recalcularTomaElEnsayoActual();
};

void TstSampleTools::filtro_data()
{
    QTest::addColumn<QList<float>>("entrada");
    QTest::addColumn<QList<float>>("salida");
    // Samples 0..3 and the last one are never touched (the 9000s at both ends).
    QTest::newRow("one spike") << QList<float>{9000, 9000, 9000, 9000, 3000, 3000, 9000, 3000, 9000}
                               << QList<float>{9000, 9000, 9000, 9000, 3000, 3000, 3000, 3000, 9000};
    // The first three 9000s are replaced by the last accepted 3000. The fourth in a row, at index
    // 8, is taken as real and stays, and so does the one after it.
    QTest::newRow("four outliers: a new level")
        << QList<float>{0, 0, 0, 0, 3000, 9000, 9000, 9000, 9000, 9000, 0}
        << QList<float>{0, 0, 0, 0, 3000, 3000, 3000, 3000, 9000, 9000, 0};
    // A fall of 2000 is held just like a rise: 1000 becomes 3000. The step of 100 that follows
    // passes.
    QTest::newRow("a dropout") << QList<float>{0, 0, 0, 0, 3000, 1000, 3000, 3100, 0}
                               << QList<float>{0, 0, 0, 0, 3000, 3000, 3000, 3100, 0};
    // Steps of 1000 between neighbours are left alone.
    QTest::newRow("plausible steps pass") << QList<float>{0, 0, 0, 0, 3000, 4000, 5000, 6000, 0}
                                          << QList<float>{0, 0, 0, 0, 3000, 4000, 5000, 6000, 0};
    QTest::newRow("five samples: no pass") << QList<float>{0, 0, 0, 0, 3000}
                                           << QList<float>{0, 0, 0, 0, 3000};
    // Only index 4 lies between the first four samples and the last one, so the 9000 at index 5
    // stays although it jumps by 6000.
    QTest::newRow("six samples: one") << QList<float>{0, 0, 0, 0, 3000, 9000}
                                      << QList<float>{0, 0, 0, 0, 3000, 9000};
}

void TstSampleTools::filtro()
{
    QFETCH(QList<float>, entrada);
    Muestras m = ConRPM(entrada);
    FiltroEncendido(m, 1, int(entrada.size()));
    QTEST(Leer(m, 1), "salida");
    // A count beyond the matrix stops at the matrix.
    Muestras m2 = ConRPM(entrada);
    FiltroEncendido(m2, 1, 1000000);
    QCOMPARE(m2.filas(), int(entrada.size()));
}

// The filter must work on the row in fila_actual, even when the working matrix holds another test.
void TstSampleTools::filtrarTomaElEnsayoElegido()
{
    Banco b;
    const QList<float> sucio{0, 0, 0, 0, 3000, 3000, 9000, 3000, 3000, 0};
    // Anadir returns a row number counted from 1, while MuestrasEnsayos counts from 0, hence the r
    // - 1 below.
    const int r1 = b.Anadir(ConRPM(sucio));
    const int r2 = b.Anadir(ConRPM(QList<float>(10, 5000)));
    b.n.graficos->RedibujarTodo(); // the working matrix now holds the last test drawn
    // Confirms the starting position: if the working matrix already held r1, the test could not
    // tell which source the filter used.
    QCOMPARE(b.n.muestras, b.n.tabla->MuestrasEnsayos[size_t(r2) - 1]);
    b.n.tabla->fila_actual = r1;
    HerramientasMuestras h(b.n);
    h.FiltrarEncendido();
    QVERIFY(h.mnFiltrar_checked);
    QCOMPARE(Leer(b.n.tabla->MuestrasEnsayos[size_t(r1) - 1], 1),
             (QList<float>{0, 0, 0, 0, 3000, 3000, 3000, 3000, 3000, 0}));
    // Fails if the filtered samples of r1 were stored in the other row.
    QCOMPARE(Leer(b.n.tabla->MuestrasEnsayos[size_t(r2) - 1], 1), QList<float>(10, 5000));
    // Filtering also makes the chosen row the current test.
    QCOMPARE(b.n.tabla->ensayo_actual, r1);
    h.FiltrarEncendido();
    QVERIFY(!h.mnFiltrar_checked); // the mark toggles, the filter runs every time
}

void TstSampleTools::filtrarSinCanalDeRPM()
{
    Banco b;
    // Column 1 holds the thermocouple here: it is no engine speed and stays as it is.
    const QList<float> termopar{0, 0, 0, 0, 300, 300, 900, 300, 300, 0};
    // The channel list "0A" has no '1', and that is what marks column 1 as something other than
    // engine speed.
    const int r = b.Anadir(ConRPM(termopar), QStringLiteral("0A"));
    b.n.tabla->fila_actual = r;
    HerramientasMuestras h(b.n);
    h.FiltrarEncendido();
    QCOMPARE(Leer(b.n.tabla->MuestrasEnsayos[size_t(r) - 1], 1), termopar);
}

void TstSampleTools::recalcular_data()
{
    QTest::addColumn<QString>("canales");
    QTest::addColumn<bool>("imperial");
    QTest::addColumn<QString>("canalesDespues");
    QTest::addColumn<int>("columnaA"); // where the thermocouple is afterwards, -1 none
    QTest::newRow("roller only") << "0" << false << "01" << -1;
    QTest::newRow("already has engine rpm") << "01" << false << "01" << -1;
    QTest::newRow("imperial: the same rpm") << "0" << true << "01" << -1;
    // The new '1' goes to the end of the list while the speed goes into column 1 and the
    // thermocouple shifts to column 2, so the order of the list is not the order of the columns.
    QTest::newRow("thermocouple moves on") << "0A" << false << "0A1" << 2;
}

void TstSampleTools::recalcular()
{
    QFETCH(QString, canales);
    QFETCH(bool, imperial);
    QFETCH(QString, canalesDespues);
    QFETCH(int, columnaA);
    Banco b;
    // The settings hold true as -1 and false as 0.
    b.n.g.imperial = imperial ? -1 : 0;
    Muestras m;
    // One column more than the list has channels. For "0A" that makes three, with column 2 free
    // for the thermocouple to move into.
    m.Redimensionar(50, canales.size() + 1);
    for (int i = 0; i < 50; ++i) {
        // The roller speed differs in each row, from 100 to 590, so a result written to the wrong
        // row shows up.
        m(i, 0) = float(100 + 10 * i);
        if (canales.contains(u'A'))
            m(i, 1) = float(400 + i); // the thermocouple's column while there is no engine rpm
    }
    const int r = b.Anadir(m, canales);
    HerramientasMuestras h(b.n);
    h.RecalcularRPM();
    // One use logs exactly one entry, and it ends with text 152.
    QCOMPARE(b.n.avisos->registro.size(), 1);
    QVERIFY(b.n.avisos->registro.constLast().endsWith(b.n.T(152)));
    QCOMPARE(b.n.tabla->Celda(r, col_canales), canalesDespues);
    const Muestras &s = b.n.tabla->MuestrasEnsayos[size_t(r) - 1];
    // Same form as the factorRPM expected in tst_units.cpp, with 40 in the place of the ratio and
    // 325 in that of the diameter. It comes to about 2.4504, so a roller speed of 100 gives about
    // 245.
    const float factor = float(40 * 325.0 / 1000 * 3.1415926535 / 60 * 3.6);
    for (int i = 0; i < 50; ++i) {
        // m is the test's own matrix, so its column 0 still gives the input of the calculation.
        QCOMPARE(s(i, 1), factor * m(i, 0));
        if (columnaA >= 0)
            QCOMPARE(s(i, columnaA), float(400 + i));
    }
    // A second use leaves the list as it is.
    h.RecalcularRPM();
    QCOMPARE(b.n.tabla->Celda(r, col_canales), canalesDespues);
    // Row 10 still reads 400 + 10, so the second use did not shift the thermocouple again or write
    // over it.
    if (columnaA >= 0)
        QCOMPARE(b.n.tabla->MuestrasEnsayos[size_t(r) - 1](10, columnaA), 410.0f);
}

void TstSampleTools::recalcularNoPregunta()
{
    Banco b;
    HerramientasMuestras h(b.n);
    h.RecalcularRPM(); // no test: not even the question
    QVERIFY(b.n.avisos->registro.isEmpty());
    const int r = b.Anadir(ConRPM(QList<float>(10, 5000)), QStringLiteral("0"));
    // From here the question is answered with no. It is still logged, but the channel list and
    // column 1 must stay as they were.
    b.n.avisos->respuesta = false;
    h.RecalcularRPM();
    QCOMPARE(b.n.avisos->registro.size(), 1);
    QCOMPARE(b.n.tabla->Celda(r, col_canales), QStringLiteral("0"));
    QCOMPARE(b.n.tabla->MuestrasEnsayos[size_t(r) - 1](5, 1), 5000.0f);
}

// The recalculation must read the row in ensayo_actual and not whatever the working matrix was
// left with.
void TstSampleTools::recalcularTomaElEnsayoActual()
{
    Banco b;
    // Column 1 starts at 0 in both tests, so a value other than 0 there can only come from the
    // recalculation.
    Muestras a = ConRPM(QList<float>(10, 0), 2);
    Muestras z = ConRPM(QList<float>(10, 0), 2);
    for (int i = 0; i < 10; ++i)
        z(i, 0) = 2000;
    const int r1 = b.Anadir(a, QStringLiteral("0"));
    b.Anadir(z, QStringLiteral("0"));
    b.n.graficos->RedibujarTodo(); // leaves the second test in the working matrix
    b.n.tabla->ensayo_actual = r1;
    HerramientasMuestras h(b.n);
    h.RecalcularRPM();
    // Row 1's own roller speed (1000) was used, not the second test's (2000).
    const float factor = float(40 * 325.0 / 1000 * 3.1415926535 / 60 * 3.6);
    // Expects about 2450. Reading the second test's roller speed would give about 4901.
    QCOMPARE(b.n.tabla->MuestrasEnsayos[size_t(r1) - 1](3, 1), factor * 1000);
    // The second test keeps its zeros: only the current test is written.
    QCOMPARE(b.n.tabla->MuestrasEnsayos[1](3, 1), 0.0f);
}

QTEST_GUILESS_MAIN(TstSampleTools)
#include "tst_sample_tools.moc"
