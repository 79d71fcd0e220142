// The test table: rows and the sample store, colours, headers, the detail panel and its edit
// rules, the save timer, clicks, and the remove commands.
#include "banco.h"

#include "base/numbers.h"

#include <cmath>

using namespace qx4;
using banco::Banco;

namespace {

// A row with a matrix whose roller column holds marca, so that rows and store items can be
// told apart.
void Fila(Banco &b, const QString &nombre, float marca)
{
    // The order matters: adding a test makes its row the current one, and GuardarMuestras then
    // copies the working matrix n->muestras into the store item of that current row. Marking the
    // matrix before the row exists would leave the mark to whatever adding a test does with the
    // matrix.
    b.t().AnadirEnsayo(b.Ruta(nombre + QStringLiteral(".qx4")));
    b.n->muestras(0, 0) = marca;
    b.t().GuardarMuestras();
}

} // namespace

// Qt Test runs each function that has a _data partner once per newRow. A test that needs a table
// builds its own Banco as a local, so rows, settings and the message log start afresh for each
// data row. Only the value set by QFETCH tells one pass from the next.
class TstTestTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void columnNames();
    void firstTest();
    void colours();
    void layout_data();
    void layout();
    void detailPanel();
    void detailEdits_data();
    void detailEdits();
    void editsIgnored();
    void boxesShownAgain_data();
    void boxesShownAgain();
    void setters_data();
    void setters();
    void nameThatCannotBeAFile_data();
    void nameThatCannotBeAFile();
    void automaticRatio();
    void sampleCount_data();
    void sampleCount();
    void saveTimer();
    void clicks();
    void storeFollowsRows();
    void removeAll();
    void removeCurrent_data();
    void removeCurrent();
    void deleteCurrent();
    void redrawsAsked_data();
    void redrawsAsked();
};

void TstTestTable::columnNames()
{
    QCOMPARE(QLatin1String(kNombresColumnas[col_sel]), QLatin1String("col_sel"));
    QCOMPARE(QLatin1String(kNombresColumnas[col_muestras]), QLatin1String("col_muestras"));
    // The number itself is pinned, so a column inserted or removed ahead of col_muestras shows up
    // here even when names and enum still agree.
    QCOMPARE(int(col_muestras), 22);
    QCOMPARE(QLatin1String(kNombresColumnas[col_modificado]), QLatin1String("col_modificado"));
    // A set drops repeats, so its size equals kNumColumnas only when no two columns share a name.
    // A name copied twice into the list would leave it one short.
    QSet<QString> vistos;
    for (const char *c : kNombresColumnas)
        vistos.insert(QLatin1String(c));
    QCOMPARE(vistos.size(), int(kNumColumnas));
}

void TstTestTable::firstTest()
{
    // Each setting has a different value, so a cell filled from the wrong setting cannot pass by
    // chance.
    Banco b("[main]\nratio=42.5\ncc3=125\nieq=0.05\ntemperatura=19\ndiametro=318\ninercia=3.2\n"
            "maxensayo=300\n[menu]\ncanales=01A\n");
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(QStringLiteral("/some/where/run_7.qx4"));
    QCOMPARE(b.n->estado[1], QStringLiteral("1") + b.n->T(174));
    QCOMPARE(t.num_ensayos, 1);
    QCOMPARE(t.ensayo_actual, 1);
    QCOMPARE(t.fila_actual, 1);
    QVERIFY(t.filas[1].seleccionado);
    // The name comes from the path: folder and extension go and the rest is put in upper case, so
    // /some/where/run_7.qx4 gives RUN_7. The file column keeps the path exactly as it was given.
    QCOMPARE(b.Celda(1, col_nombre), QStringLiteral("RUN_7"));
    QCOMPARE(b.Celda(1, col_ratio), QStringLiteral("42.5"));
    QCOMPARE(b.Celda(1, col_cc), QStringLiteral("125"));
    QCOMPARE(b.Celda(1, col_ieq), QStringLiteral("0.05"));
    QCOMPARE(b.Celda(1, col_temp), QStringLiteral("19"));
    QCOMPARE(b.Celda(1, col_diametro), QStringLiteral("318"));
    QCOMPARE(b.Celda(1, col_inercia), QStringLiteral("3.2"));
    QCOMPARE(b.Celda(1, col_canales), QStringLiteral("01A"));
    QCOMPARE(b.Celda(1, col_muestras), QStringLiteral("0"));
    QCOMPARE(b.Celda(1, col_tiempo), QStringLiteral("0"));
    QCOMPARE(b.Celda(1, col_fichero), QStringLiteral("/some/where/run_7.qx4"));
    QVERIFY(b.Celda(1, col_pot_max).isEmpty());
    QVERIFY(!b.Celda(1, col_fecha).isEmpty());
    QCOMPARE(t.TextosDetalle(t.fila_detalle)[col_nombre], QStringLiteral("RUN_7"));
    QCOMPARE(t.MuestrasEnsayos.size(), size_t(1));
    // The matrix has one row more than maxensayo: 300 gives 301. removeAll expects the same rule
    // with 100 and 101.
    QCOMPARE(t.MuestrasEnsayos[0].filas(), 301);
    QCOMPARE(t.MuestrasEnsayos[0].columnas(), 4);
    // An extension in upper case is cut as well, and a bare file name without a folder is
    // accepted.
    t.AnadirEnsayo(QStringLiteral("B.QX4"));
    QCOMPARE(b.Celda(2, col_nombre), QStringLiteral("B"));
    QCOMPARE(b.n->estado[1], QStringLiteral("2") + b.n->T(174));
}

void TstTestTable::colours()
{
    Banco b;
    // Nine rows are the fewest that show the colours coming round again: row 9 must match row 1,
    // eight rows earlier, while row 2 must differ from it.
    for (int i = 0; i < 9; ++i)
        b.t().AnadirEnsayo(QStringLiteral("T%1").arg(i));
    b.t().ColorearFilas();
    const auto &f = b.t().filas;
    QCOMPARE(f[9].color_pot, f[1].color_pot);
    QCOMPARE(f[9].color_par, f[1].color_par);
    QVERIFY(f[2].color_pot != f[1].color_pot);
    // Colours depend on the row number alone; the last argument picks color_pot with 0 and
    // color_par with 1.
    QCOMPARE(f[3].color_pot, ColorEnsayo(b.n->colores, 3, 0));
    QCOMPARE(f[3].color_par, ColorEnsayo(b.n->colores, 3, 1));
    // Setting ensayo_actual by hand does not move fila_actual; the ColorearFilas call that follows
    // brings the two together.
    b.t().ensayo_actual = 4;
    b.t().ColorearFilas();
    QCOMPARE(b.t().fila_actual, 4);
}

void TstTestTable::layout_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("pot");
    QTest::addColumn<QString>("par");
    // The speed header depends on the imperial setting alone, while the other two join a unit
    // chosen by escalapot to the unit of the X axis.
    QTest::addColumn<QString>("vel");
    QTest::newRow("KW, engine rpm X") << QByteArray("[main]\nescalapot=1\noption=2\n") << "KW/rpm" << "N*M/rpm" << "KMH";
    QTest::newRow("CV, speed X") << QByteArray("[main]\nescalapot=0\noption=1\n") << "CV/KMH" << "KGM/KMH" << "KMH";
    // With option=0 the X axis is time, yet the headers still divide by speed; only option=2
    // brings in rpm.
    QTest::newRow("HP FT*LB, seconds X") << QByteArray("[main]\nescalapot=2\noption=0\n") << "HP/KMH" << "FT*LB/KMH" << "KMH";
    QTest::newRow("imperial") << QByteArray("[main]\nescalapot=3\noption=1\n[menu]\nimperial=1\n") << "HP/MPH" << "N*M/MPH" << "MPH";
}

void TstTestTable::layout()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, pot);
    QFETCH(QString, par);
    QFETCH(QString, vel);
    Banco b(ini);
    // The units are chosen before the headers are laid out, because the header texts checked below
    // contain them.
    b.n->unidades->UnidadesTabla();
    b.t().DisponerTabla();
    QCOMPARE(b.Celda(0, col_pot_max), pot);
    QCOMPARE(b.Celda(0, col_par_max), par);
    QCOMPARE(b.Celda(0, col_max_vel), vel);
    QCOMPARE(b.Celda(0, col_nombre), b.n->T(14));
    QCOMPARE(b.Celda(0, col_sel), b.n->T(134));
    QCOMPARE(b.Celda(0, col_muestras), b.n->T(81));
    QCOMPARE(b.Celda(0, col_max_rpm), QStringLiteral("RPM"));
    QCOMPARE(b.Celda(0, col_fichero), b.n->T(133));
    QCOMPARE(b.Celda(0, col_hp_medio), b.n->T(127));
    QCOMPARE(b.Celda(0, col_min_rpm), b.n->T(131));
    QVERIFY(!b.Celda(0, col_nombre).isEmpty());
    // Three kinds of width are covered: columns with a width of their own, col_des with none at
    // all, and col_fecha, which falls back to kAnchoDefecto.
    const auto &a = b.t().anchos;
    QCOMPARE(a[col_sel], 200);
    QCOMPARE(a[col_nombre], 2100);
    QCOMPARE(a[col_pot_max], 1400);
    QCOMPARE(a[col_comentarios], 2500);
    QCOMPARE(a[col_des], 0);
    QCOMPARE(a[col_fecha], kAnchoDefecto);
    QCOMPARE(a[col_modificado], 200);
}

void TstTestTable::detailPanel()
{
    Banco b("[main]\nvehiculo=1\n[menu]\nimperial=1\nperdidas=0\n");
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(QStringLiteral("P1"));
    // Cells are written directly here, past the edit rules, so they hold metric values even though
    // the user's units are imperial. Conversion happens only on the way to the panel: 25 * 9 / 5 +
    // 32 = 77, and 1000 / 33.8638 = 29.53, shown as 29.5.
    t.Celda(1, col_temp) = QStringLiteral("25");
    t.Celda(1, col_presion) = QStringLiteral("1000");
    // The panel merges two cells: the value of col_27 goes in brackets after the first figure,
    // before the slash. col_28 does the same for col_par_max.
    t.Celda(1, col_pot_max) = QStringLiteral("12.3 / 45.6");
    t.Celda(1, col_27) = QStringLiteral("13.1");
    t.Celda(1, col_par_max) = QStringLiteral("2.5 / 40");
    t.Celda(1, col_28) = QStringLiteral("2.9");
    t.Celda(1, col_comentarios) = QStringLiteral("note");
    t.Celda(1, col_max_rpm) = QStringLiteral("7777");
    t.MostrarDetalle();
    const std::array<QString, 16> txtEnsayo = t.TextosDetalle(t.fila_detalle);
    QCOMPARE(txtEnsayo[col_temp], QStringLiteral("77"));
    QCOMPARE(txtEnsayo[col_presion], QStringLiteral("29.5"));
    QCOMPARE(txtEnsayo[col_pot_max], QStringLiteral("12.3 (13.1) / 45.6"));
    QCOMPARE(txtEnsayo[col_par_max], QStringLiteral("2.5 (2.9) / 40"));
    QCOMPARE(txtEnsayo[col_comentarios], QStringLiteral("note"));
    QVERIFY(txtEnsayo[col_max_rpm].isEmpty()); // box 7 does not exist
    // The settings give perdidas=0, so the flag has been turned on since. ocupado must be back at
    // zero, because while it is not, EditarDetalle and PulsarCelda ignore the user.
    QVERIFY(b.n->g.perdidas);
    QVERIFY(!b.n->g.ocupado);
}

void TstTestTable::detailEdits_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("caja");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<int>("otra");       // another column the edit writes, -1 none
    QTest::addColumn<QString>("otro_valor");
    const QByteArray metrico;
    QTest::newRow("name to upper case") << metrico << int(col_nombre) << "run b2" << "RUN B2" << -1 << "";
    QTest::newRow("ratio above 250") << metrico << int(col_ratio) << "300" << "250" << -1 << "";
    QTest::newRow("ratio kept") << metrico << int(col_ratio) << "52.5" << "52.5" << -1 << "";
    // Changing the cm3 also rewrites the inertia cell of the same row, so the two always have to
    // be checked together.
    QTest::newRow("cm3 with its inertia") << metrico << int(col_cc) << "126" << "126" << int(col_ieq) << "0.065";
    // The limit is applied first, and the inertia cell is then left empty rather than keeping the
    // figure of the former cm3.
    QTest::newRow("cm3 at most 30000") << metrico << int(col_cc) << "45000" << "30000" << int(col_ieq) << "";
    // Only the leading number counts: 250cc is stored as 250, and the inertia is the one for 250.
    QTest::newRow("cm3 as a number") << metrico << int(col_cc) << "250cc" << "250" << int(col_ieq) << "0.11";
    QTest::newRow("temperature, metric") << metrico << int(col_temp) << "30.5" << "30.5" << -1 << "";
    // The cell stays metric whatever the user types: (77 - 32) / 1.8 = 25.
    QTest::newRow("temperature from F") << QByteArray("[menu]\nimperial=1\n") << int(col_temp) << "77" << "25" << -1 << "";
    QTest::newRow("pressure, metric") << metrico << int(col_presion) << "1013" << "1013" << -1 << "";
    // The weight is stored as a number written out again, so the trailing zero goes; the ratio, in
    // contrast, keeps its typed text.
    QTest::newRow("weight formatted") << metrico << int(col_peso) << "80.50" << "80.5" << -1 << "";
    QTest::newRow("comments as typed") << metrico << int(col_comentarios) << "a, b | c" << "a, b | c" << -1 << "";
    QTest::newRow("humidity as typed") << metrico << int(col_humedad) << "45" << "45" << -1 << "";
}

void TstTestTable::detailEdits()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, caja);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QFETCH(int, otra);
    QFETCH(QString, otro_valor);
    Banco b(ini);
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(QStringLiteral("E1"));
    t.AnadirEnsayo(QStringLiteral("E2"));
    // Adding E2 left row 2 current. Going back to row 1 proves that an edit follows the clicked
    // row and not the last one added, which is why row 2 must end without a mark.
    t.PulsarCelda(1, col_nombre);
    t.EditarDetalle(caja, texto);
    // The number of a detail box is also the number of its column, so caja serves for both.
    QCOMPARE(b.Celda(1, caja), esperado);
    if (otra >= 0)
        QCOMPARE(b.Celda(1, otra), otro_valor);
    QCOMPARE(b.Celda(1, col_modificado), QStringLiteral("*"));
    QVERIFY(b.Celda(2, col_modificado).isEmpty());
    QVERIFY(t.guardado_pendiente);
    // This flag is raised by a ratio edit and by no other edit in the data. redrawsAsked expects
    // one more redraw when a ratio edit comes before the save tick.
    QCOMPARE(t.ratio_editado, caja == col_ratio);
}

void TstTestTable::editsIgnored()
{
    Banco b;
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(QStringLiteral("E1"));
    // Result boxes are read-only.
    t.EditarDetalle(col_pot_max, QStringLiteral("999"));
    t.EditarDetalle(col_fecha, QStringLiteral("today"));
    QVERIFY(b.Celda(1, col_pot_max).isEmpty());
    QVERIFY(b.Celda(1, col_modificado).isEmpty());
    // Edits while the program fills the boxes are not taken.
    b.n->g.ocupado = -1;
    // Any non-zero ocupado blocks the edit. The empty list tells the window that no box has to be
    // refreshed, and the text is dropped, not kept for later: the cell is still empty once ocupado
    // is back at 0.
    QVERIFY(t.EditarDetalle(col_comentarios, QStringLiteral("x")).empty());
    b.n->g.ocupado = 0;
    QVERIFY(b.Celda(1, col_comentarios).isEmpty());
    QVERIFY(!t.guardado_pendiente);
}

void TstTestTable::boxesShownAgain_data()
{
    QTest::addColumn<int>("caja");
    QTest::addColumn<QString>("texto");
    // An empty list does not mean that the edit failed. It also stands for an edit that was taken
    // but whose box must stay as typed, and for one after which the whole panel has been shown
    // anyway.
    QTest::addColumn<std::vector<int>>("cajas");
    QTest::newRow("name") << int(col_nombre) << "b2" << std::vector<int>{col_nombre};
    QTest::newRow("ratio") << int(col_ratio) << "40" << std::vector<int>{col_ratio};
    // A ratio of 0 is not stored as such: it asks for the ratio to be worked out from the samples.
    QTest::newRow("automatic ratio: the whole panel") << int(col_ratio) << "0" << std::vector<int>{};
    QTest::newRow("cm3 and its inertia") << int(col_cc) << "126" << std::vector<int>{col_cc, col_ieq};
    // The cell holds degrees Celsius, so copying it back into the box would show an imperial user
    // who typed 77 the figure 25.
    QTest::newRow("temperature keeps the user's units") << int(col_temp) << "30" << std::vector<int>{};
    QTest::newRow("pressure keeps the user's units") << int(col_presion) << "990" << std::vector<int>{};
    QTest::newRow("weight") << int(col_peso) << "80" << std::vector<int>{col_peso};
    QTest::newRow("comments") << int(col_comentarios) << "x" << std::vector<int>{col_comentarios};
    QTest::newRow("read-only result") << int(col_pot_max) << "1" << std::vector<int>{};
}

void TstTestTable::boxesShownAgain()
{
    // An edit tells the window which boxes now show the row's text again.
    QFETCH(int, caja);
    QFETCH(QString, texto);
    QFETCH(std::vector<int>, cajas);
    Banco b;
    TablaEnsayos &t = b.t();
    // The path lies in the bench's own folder because the automatic ratio can write the run's
    // file, as automaticRatio shows.
    t.AnadirEnsayo(b.Ruta(QStringLiteral("B1.qx4")));
    QCOMPARE(t.EditarDetalle(caja, texto), cajas);
}

void TstTestTable::setters_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("orden");
    QTest::addColumn<int>("fila");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("esperado"); // null: the cell keeps what it had
    QTest::addColumn<bool>("pendiente");
    const QByteArray metrico, imperial("[menu]\nimperial=1\n");
    // 250 is itself allowed, so the text stays as typed; only a value above it is replaced by 250.
    QTest::newRow("ratio 250 as typed") << metrico << "ratio" << 1 << "250.0" << int(col_ratio) << "250.0" << true;
    QTest::newRow("ratio keeps its text") << metrico << "ratio" << 1 << "52.50" << int(col_ratio) << "52.50" << true;
    QTest::newRow("pressure from inHg") << imperial << "pressure" << 1 << "1" << int(col_presion) << "33.8638" << true;
    // (98.6 - 32) / 1.8 = 37, with no rounding debris left in the cell's text.
    QTest::newRow("temperature from F, body heat") << imperial << "temperature" << 1 << "98.6" << int(col_temp) << "37"
                                                   << true;
    QTest::newRow("refused name") << metrico << "name" << 1 << "a/b" << int(col_nombre) << QString() << false;
    // The test adds a single run, so row 2 lies past the end. Such a row has to be ignored
    // quietly: no cell changes and nothing waits to be saved.
    QTest::newRow("not a test row") << metrico << "text" << 2 << "12" << int(col_humedad) << QString() << false;
    QTest::newRow("header row") << metrico << "text" << 0 << "12" << int(col_humedad) << QString() << false;
}

void TstTestTable::setters()
{
    // The typed edits of a row, each by its rule (the detail box edits go through them).
    QFETCH(QByteArray, ini);
    QFETCH(QString, orden);
    QFETCH(int, fila);
    QFETCH(QString, valor);
    QFETCH(int, col);
    QFETCH(QString, esperado);
    QFETCH(bool, pendiente);
    Banco b(ini);
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(QStringLiteral("E1"));
    // Taken before the edit, since a null esperado means that the cell must still hold this text.
    // An empty but non-null esperado would instead demand an empty cell.
    const QString antes = b.Celda(1, col);
    bool aceptado = true;
    if (orden == u"ratio")
        t.PonerRatio(fila, valor);
    else if (orden == u"pressure")
        t.PonerPresion(fila, Val(valor));
    else if (orden == u"temperature")
        t.PonerTemperatura(fila, Val(valor));
    else if (orden == u"name")
        aceptado = t.PonerNombre(fila, valor);
    else
        t.PonerTexto(fila, col, valor);
    QCOMPARE(b.Celda(1, col), esperado.isNull() ? antes : esperado);
    // Only PonerNombre reports a refusal. For the other orders aceptado is still the true it
    // started with, and for the name it must agree with whether a save is now due.
    QCOMPARE(aceptado, orden != u"name" || pendiente);
    QCOMPARE(t.guardado_pendiente, pendiente);
    QCOMPARE(b.Celda(1, col_modificado).isEmpty(), !pendiente);
    QCOMPARE(b.Celda(0, col_humedad), b.n->T(141)); // the header row is never a test's
}

void TstTestTable::nameThatCannotBeAFile_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::newRow("folder part") << QStringLiteral("a/b");
    QTest::newRow("parent") << QStringLiteral("..");
    QTest::newRow("empty") << QString();
}

void TstTestTable::nameThatCannotBeAFile()
{
    // The name is the file's name: a rename that cannot be one is refused at once, with a
    // message; the row keeps its name and nothing waits to be saved.
    QFETCH(QString, nombre);
    Banco b;
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(QStringLiteral("KEEP"));
    // The log is emptied after the row is added, so the count of 1 at the end is the refusal's
    // message alone.
    b.n->avisos->registro.clear();
    // The box shows the row's name again.
    QCOMPARE(t.EditarDetalle(col_nombre, nombre), std::vector<int>{col_nombre});
    QCOMPARE(b.Celda(1, col_nombre), QStringLiteral("KEEP"));
    QVERIFY(b.Celda(1, col_modificado).isEmpty());
    QVERIFY(!t.guardado_pendiente);
    QCOMPARE(b.n->avisos->registro.size(), 1);
}

// The samples count of a header as given, whole, and as a count; the file's cut compares with
// the first, the passes take the others.
void TstTestTable::sampleCount_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("leida");
    QTest::addColumn<qint64>("cuenta");
    QTest::addColumn<qint64>("muestras");
    QTest::newRow("whole") << "6000" << 6000.0 << qint64(6000) << qint64(6000);
    // The count is rounded to the nearest whole number, not cut: 12.7 gives 13.
    QTest::newRow("not whole") << "12.7" << 12.7 << qint64(13) << qint64(13);
    // Cuenta keeps the sign, but NumMuestras stops at 0, so a loop bounded by it does not run for
    // a negative header.
    QTest::newRow("negative") << "-5" << -5.0 << qint64(-5) << qint64(0);
    QTest::newRow("empty") << "" << 0.0 << qint64(0) << qint64(0);
}

void TstTestTable::sampleCount()
{
    QFETCH(QString, texto);
    FilaEnsayo f;
    f.celda[col_muestras] = texto;
    QTEST(f.CuentaLeida(), "leida");
    QTEST(qint64(f.Cuenta()), "cuenta");
    QTEST(qint64(f.NumMuestras()), "muestras");
}

void TstTestTable::automaticRatio()
{
    Banco b("[main]\nvehiculo=1\ndiametro=318\n[menu]\ncanales=01\n");
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(b.Ruta(QStringLiteral("AUTO.qx4")));
    // Engine rpm 8.35 x km/h throughout an acceleration: the histogram's mode is 8.3.
    const double v = 318 / 1000.0 * 3.1415926535 / 60 * 3.6;
    // v is the km/h for one roller rpm: 0.318 m * pi / 60 * 3.6 = 0.0599. The first sample, at 200
    // rpm, is thus 11.99 km/h with the engine at 100.1 rpm, and the roller climbs by 5 rpm a
    // sample up to 2195.
    for (int i = 0; i < 400; ++i) {
        const float rodillo = 200.0f + 5.0f * i;
        b.n->muestras(i, 0) = rodillo;
        b.n->muestras(i, 1) = float(8.35 * v * rodillo);
    }
    // Filling the matrix by hand does not touch the count in the row, so it is set to the number
    // of samples written, and GuardarMuestras then puts them in the store.
    t.Celda(1, col_muestras) = QStringLiteral("400");
    t.GuardarMuestras();
    t.EditarDetalle(col_ratio, QStringLiteral("0"));
    QCOMPARE(b.Celda(1, col_ratio), QStringLiteral("8.3"));
    QCOMPARE(t.TextosDetalle(t.fila_detalle)[col_ratio], QStringLiteral("8.3"));
    // Unlike an ordinary edit, which only marks the row and waits for the timer, the automatic
    // ratio writes the file at once. That is why the modified mark is already empty on the next
    // line.
    QVERIFY(banco::Leer(b.Ruta(QStringLiteral("AUTO.qx4"))).contains("\r\nratio=8.3\r\n"));
    QVERIFY(b.Celda(1, col_modificado).isEmpty());
}

void TstTestTable::saveTimer()
{
    Banco b;
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(b.Ruta(QStringLiteral("S1.qx4")));
    t.AnadirEnsayo(b.Ruta(QStringLiteral("S2.qx4")));
    t.AnadirEnsayo(b.Ruta(QStringLiteral("S3.qx4")));
    // The mark is what makes the tick write a row. Rows 1 and 2 get it and row 3 does not, so no
    // S3 file may appear.
    t.Celda(1, col_modificado) = QStringLiteral("*");
    t.Celda(2, col_modificado) = QStringLiteral("*");
    // The name goes straight into the cell because PonerNombre would refuse it; this way the
    // failure happens during the save itself.
    t.Celda(2, col_nombre) = QStringLiteral("BAD/NAME");
    // The current row is neither of the marked ones, so the checks at the end show that saving
    // other rows leaves the user's selection where it was.
    t.ensayo_actual = 3;
    b.n->avisos->registro.clear();
    t.TickGuardado();
    QVERIFY(QFileInfo::exists(b.Ruta(QStringLiteral("S1.qx4"))));
    QVERIFY(!QFileInfo::exists(b.Ruta(QStringLiteral("S3.qx4"))));
    QVERIFY(b.Celda(1, col_modificado).isEmpty());
    // The row that could not be written keeps its mark.
    QCOMPARE(b.Celda(2, col_modificado), QStringLiteral("*"));
    QCOMPARE(b.n->avisos->registro.size(), 1);
    QCOMPARE(t.ensayo_actual, 3);
    QCOMPARE(t.fila_actual, 3);
}

void TstTestTable::clicks()
{
    Banco b;
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(QStringLiteral("C1"));
    t.AnadirEnsayo(QStringLiteral("C2"));
    // A click outside col_sel only makes the row current and fills the panel; nothing has changed
    // that would need saving.
    t.PulsarCelda(1, col_comentarios);
    QCOMPARE(t.ensayo_actual, 1);
    QCOMPARE(t.TextosDetalle(t.fila_detalle)[col_nombre], QStringLiteral("C1"));
    QVERIFY(!t.guardado_pendiente);
    // A click on col_sel also flips the row's selection, and that does call for a save. New rows
    // start selected, so the first click turns it off and the second turns it on again.
    t.PulsarCelda(2, col_sel);
    QCOMPARE(t.ensayo_actual, 2);
    QVERIFY(!t.filas[2].seleccionado);
    QVERIFY(t.guardado_pendiente);
    t.PulsarCelda(2, col_sel);
    QVERIFY(t.filas[2].seleccionado);
    // The header row and clicks while busy do nothing.
    t.PulsarCelda(0, col_nombre);
    QCOMPARE(t.ensayo_actual, 2);
    b.n->g.ocupado = -1;
    t.PulsarCelda(1, col_nombre);
    QCOMPARE(t.ensayo_actual, 2);
}

void TstTestTable::storeFollowsRows()
{
    Banco b;
    Fila(b, QStringLiteral("A"), 1);
    Fila(b, QStringLiteral("B"), 2);
    Fila(b, QStringLiteral("C"), 3);
    TablaEnsayos &t = b.t();
    // Only the index changes here; the working matrix still holds the samples of C until it is
    // replaced below.
    t.ensayo_actual = 2;
    b.n->muestras = Muestras();
    // The new matrix has another size than the stored ones, so the item for row 2 has to be
    // replaced whole.
    b.n->muestras.Redimensionar(5, 2);
    b.n->muestras(0, 0) = 22;
    t.GuardarMuestras();
    QCOMPARE(t.MuestrasEnsayos.size(), size_t(3));
    QCOMPARE(t.MuestrasEnsayos[0](0, 0), 1.0f);
    // Store items count from 0 and rows from 1, the header being row 0: row 2 is item 1. Its
    // neighbours must keep their marks.
    QCOMPARE(t.MuestrasEnsayos[1](0, 0), 22.0f);
    QCOMPARE(t.MuestrasEnsayos[2](0, 0), 3.0f);
    QCOMPARE(t.fila_actual, 2);
    // Loading goes the other way, from the store to the working matrix, and returns false for a
    // row past the last.
    QVERIFY(t.CargarMuestras(3));
    QCOMPARE(b.n->muestras(0, 0), 3.0f);
    QVERIFY(!t.CargarMuestras(4));
}

void TstTestTable::removeAll()
{
    Banco b("[main]\nmaxensayo=100\n");
    Fila(b, QStringLiteral("A"), 1);
    Fila(b, QStringLiteral("B"), 2);
    TablaEnsayos &t = b.t();
    t.QuitarTodos();
    QCOMPARE(t.num_ensayos, 0);
    QCOMPARE(t.ensayo_actual, 0);
    // The one row left is the header, so filas is always one longer than num_ensayos.
    QCOMPARE(t.filas.size(), size_t(1));
    QVERIFY(t.MuestrasEnsayos.empty());
    // The working matrix is made anew at its full size and zeroed, so samples of the removed runs
    // cannot leak into the next one.
    QCOMPARE(b.n->muestras.filas(), 101);
    QCOMPARE(b.n->muestras(0, 0), 0.0f);
    QVERIFY(!b.Celda(0, col_nombre).isEmpty()); // headers stay
    // The table works as before afterwards.
    Fila(b, QStringLiteral("C"), 3);
    QCOMPARE(t.num_ensayos, 1);
    QCOMPARE(t.MuestrasEnsayos.size(), size_t(1));
}

void TstTestTable::removeCurrent_data()
{
    QTest::addColumn<int>("filas");
    QTest::addColumn<int>("actual");
    QTest::addColumn<QString>("quedan"); // the names left, in order
    QTest::addColumn<int>("nuevo_actual");
    QTest::newRow("no test") << 0 << 0 << "" << 0;
    QTest::newRow("the only test") << 1 << 1 << "" << 0;
    QTest::newRow("last of three") << 3 << 3 << "AB" << 2;
    // The current number stays where it is and so falls on the run that moved up, here C. It drops
    // only when it would pass the end: 3 becomes 2 when two runs are left, and 1 becomes 0 when
    // none is.
    QTest::newRow("middle of three") << 3 << 2 << "AC" << 2;
    QTest::newRow("first of three") << 3 << 1 << "BC" << 1;
}

void TstTestTable::removeCurrent()
{
    QFETCH(int, filas);
    QFETCH(int, actual);
    QFETCH(QString, quedan);
    QFETCH(int, nuevo_actual);
    Banco b;
    const QString nombres = QStringLiteral("ABC");
    for (int i = 0; i < filas; ++i)
        Fila(b, nombres.mid(i, 1), float(nombres[i].unicode()));
    TablaEnsayos &t = b.t();
    t.ensayo_actual = actual;
    t.QuitarActual();
    QCOMPARE(t.num_ensayos, int(quedan.size()));
    QCOMPARE(t.filas.size(), size_t(quedan.size()) + 1);
    QCOMPARE(t.MuestrasEnsayos.size(), size_t(quedan.size()));
    QCOMPARE(t.ensayo_actual, nuevo_actual);
    for (int i = 0; i < quedan.size(); ++i) {
        QCOMPARE(b.Celda(i + 1, col_nombre), quedan.mid(i, 1));
        QCOMPARE(t.MuestrasEnsayos[size_t(i)](0, 0), float(quedan[i].unicode()));
        // Colours belong to the position and not to the run: when B is removed, C moves to row 2
        // and takes that row's colour.
        QCOMPARE(t.filas[size_t(i) + 1].color_pot, ColorEnsayo(b.n->colores, i + 1, 0));
    }
}

void TstTestTable::deleteCurrent()
{
    Banco b;
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(b.Ruta(QStringLiteral("D1.qx4")));
    // Saving acts on the current run, so it is called while D1 is the only row. That leaves D1
    // with a file on disk and the two runs added next without one.
    QVERIFY(b.n->ficheros->GuardarEnsayo());
    t.AnadirEnsayo(b.Ruta(QStringLiteral("NEVER_SAVED.qx4")));
    t.AnadirEnsayo(b.Ruta(QStringLiteral("D3.qx4")));
    // The bench answers the question with this value. With false, both the row and its file must
    // survive, though the question is still logged.
    b.n->avisos->respuesta = false;
    t.PulsarCelda(1, col_nombre);
    t.BorrarActual();
    QCOMPARE(t.num_ensayos, 3);
    QVERIFY(QFileInfo::exists(b.Ruta(QStringLiteral("D1.qx4"))));
    QVERIFY(b.n->avisos->registro.last().endsWith(b.n->T(144)));
    b.n->avisos->respuesta = true;
    t.BorrarActual();
    QCOMPARE(t.num_ensayos, 2);
    QVERIFY(!QFileInfo::exists(b.Ruta(QStringLiteral("D1.qx4"))));
    // A run never saved has no file: removed without a word.
    t.PulsarCelda(1, col_nombre);
    const qsizetype antes = b.n->avisos->registro.size();
    t.BorrarActual();
    QCOMPARE(t.num_ensayos, 1);
    QCOMPARE(b.n->avisos->registro.size(), antes + 1); // the question only
    QCOMPARE(b.Celda(1, col_nombre), QStringLiteral("D3"));
}

void TstTestTable::redrawsAsked_data()
{
    QTest::addColumn<QString>("orden");
    QTest::addColumn<int>("redibujos");
    QTest::newRow("remove all") << "remove all" << 1;
    QTest::newRow("remove current") << "remove current" << 1;
    QTest::newRow("save tick") << "save tick" << 1;
    // The count covers the edit and the tick together, one more than for a tick alone.
    QTest::newRow("save tick after a ratio edit") << "ratio edit" << 2;
    QTest::newRow("automatic ratio") << "automatic ratio" << 2;
}

void TstTestTable::redrawsAsked()
{
    // The table has the curves redrawn through the hook the core sets, as often as before.
    QFETCH(QString, orden);
    QFETCH(int, redibujos);
    Banco b;
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(b.Ruta(QStringLiteral("R1.qx4")));
    t.AnadirEnsayo(b.Ruta(QStringLiteral("R2.qx4")));
    int pedidos = 0;
    // The hook is set after both rows are added, so redraws asked for while adding them are not
    // counted.
    b.n->ganchos_ensayos.redibujar = [&] { ++pedidos; };
    if (orden == u"remove all")
        t.QuitarTodos();
    else if (orden == u"remove current")
        t.QuitarActual();
    else if (orden == u"save tick")
        t.TickGuardado();
    else if (orden == u"ratio edit") {
        t.EditarDetalle(col_ratio, QStringLiteral("40"));
        t.TickGuardado();
    } else
        t.RatioAutomatico();
    QCOMPARE(pedidos, redibujos);
}

// The guiless main starts a core application with no window system, so the table's rules can run
// on a machine without a display. The moc include that follows is needed because the Q_OBJECT
// class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TstTestTable)
#include "tst_test_table.moc"
