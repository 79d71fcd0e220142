// The grid's model of the test table: its rows and columns follow the table, its cells show the
// row's texts, the marker, the result colours and their tips.
#include "nucleo_fixture.h"

#include "runs/test_table.h"
#include "ui/modelo_ensayos.h"

#include <QColor>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>

using namespace qx4;

class TstModeloEnsayos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsFollowTheTable();
    void cells_data();
    void cells();
    void headers();
};

// Table row 0 holds the headings, so model row n stands for table row n + 1. Changes in the table
// reach the row count and the signals at Refrescar(), which is why the spies are set up before the
// first change.
void TstModeloEnsayos::rowsFollowTheTable()
{
    NucleoPrueba p;
    TablaEnsayos &t = *p.nucleo->tabla;
    ModeloEnsayos m(t, {});
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(m.columnCount(), int(kNumColumnas));
    QSignalSpy altas(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy bajas(&m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy cambios(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy reinicios(&m, &QAbstractItemModel::modelReset);
    t.AnadirEnsayo(QStringLiteral("A"));
    t.AnadirEnsayo(QStringLiteral("B"));
    t.AnadirEnsayo(QStringLiteral("C"));
    QCOMPARE(m.rowCount(), 0); // until it is told
    m.Refrescar();
    QCOMPARE(m.rowCount(), 3);
    // Three added tests arrive as one insertion, not one signal per row.
    QCOMPARE(altas.size(), 1);
    QCOMPARE(m.index(2, col_nombre).data().toString(), QStringLiteral("C"));
    // ensayo_actual counts in table rows: 2 is "B". Once it is removed, "C" moves from model row 2
    // to model row 1.
    t.ensayo_actual = 2;
    t.QuitarActual();
    m.Refrescar();
    QCOMPARE(m.rowCount(), 2);
    QCOMPARE(bajas.size(), 1);
    QCOMPARE(m.index(1, col_nombre).data().toString(), QStringLiteral("C"));
    // The spy has run since the start, so this is the total over the two refreshes so far.
    QCOMPARE(cambios.size(), 2);
    // A reset would give the view's columns their default widths back.
    QCOMPARE(reinicios.size(), 0);
    t.QuitarTodos();
    m.Refrescar();
    QCOMPARE(m.rowCount(), 0);
    // With no rows left, index() gives an invalid index, and its data is an invalid QVariant, not
    // an empty text.
    QVERIFY(!m.index(0, col_nombre).data().isValid());
}

void TstModeloEnsayos::cells_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("rol");
    QTest::addColumn<QVariant>("esperado");
    // The same colours as in cells(), where they are packed with red in the low byte: 0x302010 is
    // red 0x10, green 0x20, blue 0x30.
    const QColor rojo(0x10, 0x20, 0x30), claro(0xf0, 0xf0, 0xe0);
    // cells() adds the test as "run"; the cell is expected in capitals.
    QTest::newRow("name") << int(col_nombre) << int(Qt::DisplayRole) << QVariant(QStringLiteral("RUN"));
    QTest::newRow("samples") << int(col_muestras) << int(Qt::DisplayRole) << QVariant(QStringLiteral("0"));
    // An empty QVariant() as the expected value means that the model has nothing for this role.
    QTest::newRow("marker has no text") << int(col_sel) << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("power colour") << int(col_pot_max) << int(Qt::BackgroundRole) << QVariant(rojo);
    QTest::newRow("white on dark") << int(col_pot_max) << int(Qt::ForegroundRole) << QVariant(QColor(Qt::white));
    QTest::newRow("torque colour") << int(col_par_max) << int(Qt::BackgroundRole) << QVariant(claro);
    QTest::newRow("black on light") << int(col_par_max) << int(Qt::ForegroundRole) << QVariant(QColor(Qt::black));
    QTest::newRow("other cells plain") << int(col_ratio) << int(Qt::BackgroundRole) << QVariant();
    QTest::newRow("power tip") << int(col_pot_max) << int(Qt::ToolTipRole) << QVariant(QStringLiteral("tip 1"));
    QTest::newRow("no tip elsewhere") << int(col_nombre) << int(Qt::ToolTipRole) << QVariant();
}

void TstModeloEnsayos::cells()
{
    QFETCH(int, col);
    QFETCH(int, rol);
    QFETCH(QVariant, esperado);
    NucleoPrueba p;
    TablaEnsayos &t = *p.nucleo->tabla;
    // The row and its colours are in the table before the model is built, so no Refrescar() is
    // needed here.
    t.AnadirEnsayo(QStringLiteral("run"));
    t.filas[1].color_pot = 0x302010;
    t.filas[1].color_par = 0xe0f0f0;
    // The tip function is called with the table row, hence "tip 1" for model row 0.
    ModeloEnsayos m(t, [](int fila) { return QStringLiteral("tip %1").arg(fila); });
    QCOMPARE(m.index(0, col).data(rol), esperado);
}

void TstModeloEnsayos::headers()
{
    NucleoPrueba p;
    TablaEnsayos &t = *p.nucleo->tabla;
    ModeloEnsayos m(t, {});
    for (int c = 0; c < kNumColumnas; ++c)
        QCOMPARE(m.headerData(c, Qt::Horizontal).toString(), t.Celda(0, c));
    t.AnadirEnsayo(QStringLiteral("run"));
    m.Refrescar();
    // The marker column shows the picture while the test is drawn.
    QVERIFY(!m.index(0, col_sel).data(Qt::DecorationRole).value<QIcon>().isNull());
    // Table row 1 is model row 0. The picture goes without a Refrescar(), so the decoration has to
    // be read from the table at the time of asking.
    t.PulsarCelda(1, col_sel);
    QVERIFY(!m.index(0, col_sel).data(Qt::DecorationRole).isValid());
}

QTEST_MAIN(TstModeloEnsayos)
#include "tst_modelo_ensayos.moc"
