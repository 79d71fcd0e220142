// Test files: writing and reading back, old versions, the reader's key variants, bad input,
// read-only and failing saves, refused names, folders, save as and the cut.
#include "banco.h"

#include "base/numbers.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <csignal>
#include <sys/resource.h>

using namespace qx4;
using banco::Banco;

namespace {

// Runs the test file reader and writer against real files in temporary folders. Cabecera and
// Singles build raw files, which are loaded into a fresh Banco; the checks then look at the table
// cells, the stored sample matrices, the messages in avisos->registro and the bytes on disk.
// Saving is tested the other way round: cells and samples are set, the file is written, and its
// bytes or a second load are compared. Table row r keeps its samples in MuestrasEnsayos[r - 1],
// because row 0 is the header.
QByteArray Cabecera(const QStringList &lineas)
{
    return (lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n#")).toLatin1();
}

// Builds one channel's block: Singles(3, 100, 10) holds 100, 110 and 120. Blocks follow one
// another in a file, so adding two results gives two channels.
QByteArray Singles(int cuenta, float base, float paso)
{
    QByteArray b;
    for (int i = 0; i < cuenta; ++i)
        b += banco::Single(base + paso * i);
    return b;
}

// Columns a test file writes and reads back as they stand.
const int kEscritas[] = {col_temp, col_humedad, col_presion, col_diametro, col_inercia, col_cc,
                         col_ieq,  col_des,     col_min_rpm, col_max_rpm,  col_ratio,   col_peso,
                         col_comentarios, col_fecha, col_canales, col_muestras};

} // namespace

// QTest calls the private slots in the order declared here, with initTestCase before the others.
// Nearly all state lives in a Banco local to each test function; the shared parts are home_ and
// the process settings that some tests change and put back.
class TstTestFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void oldVersions_data();
    void oldVersions();
    void keyVariants_data();
    void keyVariants();
    void otherExtension();
    void badInput_data();
    void badInput();
    void readOnly_data();
    void readOnly();
    void refusedNames_data();
    void refusedNames();
    void failedSaveKeepsOld();
    void renameReplacesOldFile();
    void savesIntoCurrentFolder();
    void decimalComma();
    void folders();
    void openMultiple();
    void saveAs();
    void cut_data();
    void cut();

private:
    // HOME points here from initTestCase on, so it has to live as long as the test object; the
    // directory is deleted with it.
    QTemporaryDir home_;
};

void TstTestFile::initTestCase()
{
    // The fallback test folder lives in the documents folder: keep it inside the test.
    qputenv("HOME", home_.path().toLocal8Bit());
    // QStandardPaths looks for the user's own folder settings under this path. Left set, it could
    // name a documents folder outside home_, and the startsWith check in folders() would fail.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
}

void TstTestFile::roundTrip_data()
{
    QTest::addColumn<bool>("vehiculo");
    QTest::addColumn<QByteArray>("clave_velocidad");
    QTest::newRow("vehicle") << true << QByteArray("\r\nmax_kmh=112\r\n");
    // Engine speed in rpm: its own key, so that it does not collide with max_rpm.
    QTest::newRow("engine") << false << QByteArray("\r\nmax_speed_rpm=112\r\n");
}

// Saves a test with known cells and samples, loads it as a second row, saves that under another
// name and loads it as a third. The first comparison covers the columns that the file carries as
// they stand, the second nearly the whole row.
void TstTestFile::roundTrip()
{
    QFETCH(bool, vehiculo);
    QFETCH(QByteArray, clave_velocidad);
    Banco b;
    b.n->g.vehiculo = vehiculo ? 1 : 0;
    // Called after the vehicle setting changes and before the row is added. The setting decides
    // which key carries the top speed: max_kmh for a vehicle, max_speed_rpm for an engine.
    b.n->unidades->ActualizarUnidades();
    TablaEnsayos &t = b.t();
    // Channel 40 ("!") is the last channel index: its block is the last of the file.
    b.n->g.canales = QStringLiteral("01A!");
    t.AnadirEnsayo(b.Ruta(QStringLiteral("RT1.qx4")));
    // The table row, counted from 1. It is kept because each later load moves ensayo_actual to the
    // new row.
    const int r = t.ensayo_actual;
    // Values chosen to be recognisable after the load. The comment text contains '#', which ends
    // the header, and '=', which parts key and value; both must come back, since col_comentarios
    // is among the columns compared.
    const QList<QPair<int, QString>> celdas = {
        {col_temp, QStringLiteral("21.5")},      {col_humedad, QStringLiteral("40")},
        {col_presion, QStringLiteral("990.5")},  {col_diametro, QStringLiteral("318")},
        {col_inercia, QStringLiteral("4.25")},   {col_cc, QStringLiteral("600")},
        {col_ieq, QStringLiteral("0.268")},      {col_des, QStringLiteral("1.03")},
        {col_min_rpm, QStringLiteral("15")},     {col_max_rpm, QStringLiteral("9000")},
        {col_max_vel, QStringLiteral("112")},    {col_ratio, QStringLiteral("52.3")},     {col_peso, QStringLiteral("180")},
        {col_comentarios, QStringLiteral("dry | #2 = second")},
        {col_fecha, QStringLiteral("01/02/2024 10:11:12")}, {col_muestras, QStringLiteral("100")}};
    for (const auto &c : celdas)
        t.Celda(r, c.first) = c.second;
    t.filas[size_t(r)].muestras_por_segundo = 200;
    // The channel map must be set from the row's channel codes before columna_canal is read below,
    // as the columns depend on which channels the test has.
    MapaCanales(b.n->canal, t.Celda(r, col_canales));
    const int cA = b.n->canal.columna_canal[size_t(b.n->canal.LineaDeCodigo(QStringLiteral("A")))];
    const int cX = b.n->canal.columna_canal[40];
    // Columns are packed in channel order and do not follow the channel index: with the codes 01A!
    // channel 40 lands in column 3.
    QCOMPARE(cX, 3);
    for (int i = 0; i < 100; ++i) {
        // The base and the step differ per channel, so blocks written or read in the wrong order
        // cannot pass as equal.
        b.n->muestras(i, 0) = 100.0f + 30.0f * i + 0.125f;
        b.n->muestras(i, 1) = 2000.0f + 61.0f * i;
        b.n->muestras(i, cA) = 500.0f + i * 0.5f;
        b.n->muestras(i, cX) = 40.0f + i * 0.01f;
    }
    // The loop above filled the working matrix of the bench. The comparison further down reads
    // MuestrasEnsayos[0], so the samples have to be stored with their row before the next load
    // takes over the working matrix.
    t.GuardarMuestras();
    QVERIFY(b.n->ficheros->GuardarEnsayo());
    const QString f1 = b.Ruta(QStringLiteral("RT1.qx4"));
    const QByteArray bytes = banco::Leer(f1);
    const QByteArray cab = b.n->ficheros->CabeceraEnsayo().toLatin1();
    QVERIFY(bytes.startsWith(cab + '#'));
    // Header, one byte for '#', then 4 channels of 100 samples at 4 bytes, which makes 1600 bytes.
    // A padded or missing block would show here.
    QCOMPARE(bytes.size(), cab.size() + 1 + 4 * 4 * 100);
    QVERIFY(cab.contains("\r\nf0=200\r\n"));
    QVERIFY(cab.contains("\r\nlenght=100\r\n"));
    QVERIFY(cab.contains(clave_velocidad));
    // For an engine test the speed key must not add a second max_rpm; max_speed_rpm= does not
    // contain the text counted here.
    QCOMPARE(cab.count("max_rpm="), 1);
    QCOMPARE(b.Celda(r, col_fichero), QDir::toNativeSeparators(f1));

    QVERIFY(b.n->ficheros->CargarEnsayo(f1));
    const int r2 = t.ensayo_actual;
    QCOMPARE(r2, 2);
    // col_max_vel is set above but is not in this list, because the evaluation after a load fills
    // that column again.
    for (int c : kEscritas)
        QCOMPARE(b.Celda(r2, c), b.Celda(r, c));
    QCOMPARE(t.filas[size_t(r2)].muestras_por_segundo, int16_t(200));
    // 100 samples at 200 per second last 0.5 s. With the default rate of 50 it would read 2 s, so
    // this also shows that the file's f0 is used.
    QCOMPARE(b.Celda(r2, col_tiempo), QStringLiteral("0.5"));
    const Muestras &m1 = t.MuestrasEnsayos[0], &m2 = t.MuestrasEnsayos[1];
    for (int i = 0; i < 100; ++i)
        for (int c : {0, 1, cA, cX})
            QCOMPARE(m2(i, c), m1(i, c));

    // Written again and read again: every column and sample as before, results included.
    QVERIFY(b.n->ficheros->GuardarComo(b.Ruta(QStringLiteral("RT2.qx4"))));
    // Rows 2 and 3 both come from a load, so calculated columns can be compared as well. The name
    // and the path differ by design and are skipped.
    QVERIFY(b.n->ficheros->CargarEnsayo(b.Ruta(QStringLiteral("RT2.qx4"))));
    const int r3 = t.ensayo_actual;
    for (int c = 0; c < kNumColumnas; ++c)
        if (c != col_nombre && c != col_fichero)
            QCOMPARE(b.Celda(r3, c), b.Celda(r2, c));
    QCOMPARE(t.MuestrasEnsayos[2], t.MuestrasEnsayos[1]);
}

// Each row names a fixture file, then the sample count, channel codes and des value that the load
// must give, and a few samples from the first and last rows or where a value is converted.
void TstTestFile::oldVersions_data()
{
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<int>("cuenta");
    QTest::addColumn<QString>("canales");
    QTest::addColumn<QString>("des");
    // (row, column, value) triples that the load must give.
    QTest::addColumn<QList<float>>("esperado");

    QTest::newRow("version 1, channels 01A") << "v1_01A.qx4" << 5 << "01A" << "1.07"
        << QList<float>{0, 0, 100, 4, 0, 500, 0, 1, 1000, 4, 1, 1400,
                        // thermocouple column: limited to 1024, then in tenths
                        0, 2, 500, 2, 2, 10240, 3, 2, 1000, 4, 2, 10240};
    QTest::newRow("no version, no channels") << "v1_sin_canales.qx4" << 4 << "0" << "1.07"
        << QList<float>{0, 0, 10, 3, 0, 40};
    QTest::newRow("version 0.5, four values per roller sample") << "v05.qx4" << 3 << "0J" << "1.07"
        << QList<float>{0, 0, 100, 1, 0, 201, 2, 0, -1, 0, 1, 1.0f, 1, 1, 0.95f, 2, 1, 1.1f};
    QTest::newRow("version 2.5, 2-byte samples") << "v2.qx4" << 4 << "01" << "1.02"
        << QList<float>{0, 0, 10, 3, 0, 40, 0, 1, 5, 3, 1, 8};
}

// Loads a fixture written in an older layout and checks the cells and the samples that its row
// lists.
void TstTestFile::oldVersions()
{
    QFETCH(QString, fichero);
    QFETCH(int, cuenta);
    QFETCH(QString, canales);
    QFETCH(QString, des);
    QFETCH(QList<float>, esperado);
    Banco b;
    const QString f = QStringLiteral(QX4_FIXTURES "/tests/") + fichero;
    QVERIFY2(b.n->ficheros->CargarEnsayo(f), qPrintable(b.n->ficheros->ultimo_error));
    const int r = b.t().ensayo_actual;
    QCOMPARE(b.Celda(r, col_muestras), QString::number(cuenta));
    QCOMPARE(b.Celda(r, col_canales), canales);
    QCOMPARE(b.Celda(r, col_des), des);
    const Muestras &m = b.t().MuestrasEnsayos[size_t(r) - 1];
    // A stored matrix has one row more than the test has samples: 5 samples give 6 rows.
    QCOMPARE(m.filas(), cuenta + 1);
    // Steps through the triples. The bound k + 2 keeps an incomplete triple at the end from being
    // read past the list.
    for (int k = 0; k + 2 < esperado.size(); k += 3)
        QCOMPARE(m.Leer(int(esperado[k]), int(esperado[k + 1])), esperado[k + 2]);
    QCOMPARE(b.t().TextosDetalle(b.t().fila_detalle)[col_temp], b.Celda(r, col_temp)); // the panel shows the file's test
    if (fichero == u"v1_01A.qx4") {
        // Spanish keys, the inertia from the displacement when the file has none.
        QCOMPARE(b.Celda(r, col_temp), QStringLiteral("18"));
        QCOMPARE(b.Celda(r, col_humedad), QStringLiteral("55"));
        QCOMPARE(b.Celda(r, col_presion), QStringLiteral("1005"));
        QCOMPARE(b.Celda(r, col_inercia), QStringLiteral("3.9"));
        QCOMPARE(b.Celda(r, col_ratio), QStringLiteral("30"));
        QCOMPARE(b.Celda(r, col_comentarios), QStringLiteral("old v1"));
        // Two checks for one cell: the first ties it to the table lookup for a displacement of
        // 250, the second to the figure itself, so a change in the lookup cannot go unnoticed.
        QCOMPARE(b.Celda(r, col_ieq), InerciaMotor(b.n->inercias, 250));
        QCOMPARE(b.Celda(r, col_ieq), QStringLiteral("0.11"));
    }
}

// Each row is a header with one key under test and the cell it must give. The samples are the same
// for all rows: three of channel 0, added in keyVariants().
void TstTestFile::keyVariants_data()
{
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<int>("columna"); // -1: the row's rate, -2: the sample count
    QTest::addColumn<QString>("esperado");
    const QStringList base = {QStringLiteral("VELTRAMOX-3 VFEB-9-2005"), QStringLiteral("version=3.0"),
                              QStringLiteral("channels=0")};
    // The 4.6 is the inercia setting that keyVariants() gives its Banco. An inertia of zero in the
    // file counts as not given.
    QTest::newRow("Inertia=0 takes the bench setting") << (base + QStringList{"Inertia=0", "lenght=3"}) << int(col_inercia) << "4.6";
    QTest::newRow("INERCIA=0.0") << (base + QStringList{"INERCIA=0.0", "lenght=3"}) << int(col_inercia) << "4.6";
    QTest::newRow("inertia kept") << (base + QStringList{"inertia=3.1", "lenght=3"}) << int(col_inercia) << "3.1";
    QTest::newRow("lenght") << (base + QStringList{"lenght=3"}) << -2 << "3";
    // The file holds three samples here and in the next row, but 2 and 1 are expected. A reader
    // that missed the key and counted the bytes would give 3.
    QTest::newRow("length") << (base + QStringList{"length=2"}) << -2 << "2";
    QTest::newRow("longitud") << (base + QStringList{"LONGITUD=1"}) << -2 << "1";
    QTest::newRow("no des: 1.07") << (base + QStringList{"lenght=3"}) << int(col_des) << "1.07";
    QTest::newRow("dis") << (base + QStringList{"dis=1.05", "lenght=3"}) << int(col_des) << "1.05";
    QTest::newRow("des") << (base + QStringList{"des=1.02", "lenght=3"}) << int(col_des) << "1.02";
    QTest::newRow("no f0: 50 per second") << (base + QStringList{"lenght=3"}) << -1 << "50";
    QTest::newRow("f0") << (base + QStringList{"f0=200", "lenght=3"}) << -1 << "200";
    // A rate of zero cannot be used, since the duration is the sample count divided by the rate;
    // the default stays in place.
    QTest::newRow("f0=0 keeps 50") << (base + QStringList{"f0=0", "lenght=3"}) << -1 << "50";
    // 3 samples at 2 per second give 1.5 s.
    QTest::newRow("duration at the file's rate") << (base + QStringList{"f0=2", "lenght=3"}) << int(col_tiempo) << "1.5";
    QTest::newRow("max_rpm") << (base + QStringList{"max_rpm=8800", "lenght=3"}) << int(col_max_rpm) << "8800";
    QTest::newRow("min_rpm") << (base + QStringList{"min_rpm=120", "lenght=3"}) << int(col_min_rpm) << "120";
    QTest::newRow("relacion") << (base + QStringList{"relacion=41.5", "lenght=3"}) << int(col_ratio) << "41.5";
    QTest::newRow("cilindrada") << (base + QStringList{"cilindrada=125", "lenght=3"}) << int(col_cc) << "125";
    QTest::newRow("cm3 0 gives 0") << (base + QStringList{"cm3=", "lenght=3"}) << int(col_cc) << "0";
    // The engine inertia follows the displacement only where the file leaves it to it.
    const QStringList v2 = {QStringLiteral("version=2"), QStringLiteral("channels=0")};
    // The same two keys as in the row "eqinertia 0 saved with cm3 kept", but under version 2.
    // There a zero means that the value was never worked out, so it is taken from the
    // displacement; under version 3 the zero stands.
    QTest::newRow("eqinertia 0 of an older file from cm3") << (v2 + QStringList{"cm3=126", "eqinertia=0", "lenght=3"}) << int(col_ieq) << "0.065";
    QTest::newRow("no eqinertia: from cm3") << (base + QStringList{"cm3=126", "lenght=3"}) << int(col_ieq) << "0.065";
    QTest::newRow("eqinertia 0 saved with cm3 kept") << (base + QStringList{"cm3=126", "eqinertia=0", "lenght=3"}) << int(col_ieq) << "0";
    QTest::newRow("cm3 -1: no engine inertia") << (v2 + QStringList{"cm3=-1", "eqinertia=0", "lenght=3"}) << int(col_ieq) << "0";
    QTest::newRow("cm3 0: no engine inertia") << (base + QStringList{"cm3=0", "lenght=3"}) << int(col_ieq) << "0";
    // Engine tests: the speed in rpm has its own key; older files carry max_rpm twice, the
    // speed first (the speed column itself is filled again by the evaluation).
    QTest::newRow("max_rpm with max_speed_rpm") << (base + QStringList{"max_speed_rpm=4100", "max_rpm=9000", "lenght=3"}) << int(col_max_rpm) << "9000";
    // When a key comes twice the later value wins, so 9000 replaces 4100.
    QTest::newRow("max_rpm twice: the engine second") << (base + QStringList{"max_rpm=4100", "min_rpm=0", "max_rpm=9000", "lenght=3"}) << int(col_max_rpm) << "9000";
    QTest::newRow("inerciaeq") << (base + QStringList{"inerciaeq=0.5", "lenght=3"}) << int(col_ieq) << "0.5";
    QTest::newRow("value after the first =") << (base + QStringList{"comments=a=b", "lenght=3"}) << int(col_comentarios) << "a=b";
    QTest::newRow("weight") << (base + QStringList{"weight=95", "lenght=3"}) << int(col_peso) << "95";
    QTest::newRow("datetime") << (base + QStringList{"datetime=5/6/2007 8:09", "lenght=3"}) << int(col_fecha) << "5/6/2007 8:09";
    // One list entry with bare line feeds inside, so Cabecera puts its CR LF only after the last
    // line. Keys in the middle, such as humidity, are found only if a lone LF ends a line.
    QTest::newRow("LF line ends") << QStringList{"version=3\nchannels=0\nhumidity=33\nlenght=3"} << int(col_humedad) << "33";
}

void TstTestFile::keyVariants()
{
    QFETCH(QStringList, lineas);
    QFETCH(int, columna);
    QFETCH(QString, esperado);
    Banco b("[main]\ninercia=4.6\n");
    const QString f = b.Ruta(QStringLiteral("KEYS.QX4")); // the extension in upper case too
    banco::Escribir(f, Cabecera(lineas) + Singles(3, 100, 10));
    QVERIFY2(b.n->ficheros->CargarEnsayo(f), qPrintable(b.n->ficheros->ultimo_error));
    const int r = b.t().ensayo_actual;
    QCOMPARE(b.Celda(r, col_nombre), QStringLiteral("KEYS"));
    // The negative codes stand for things checked apart: the rate is a field of the row and not a
    // cell, and -2 is the sample count. Other values are column numbers.
    if (columna == -1)
        QCOMPARE(QString::number(b.t().filas[size_t(r)].muestras_por_segundo), esperado);
    else if (columna == -2)
        QCOMPARE(b.Celda(r, col_muestras), esperado);
    else
        QCOMPARE(b.Celda(r, columna), esperado);
}

// Apart from its extension the file is a valid test, so the name alone makes the load fail. Unlike
// the unreadable files in badInput(), it brings no message.
void TstTestFile::otherExtension()
{
    Banco b;
    const QString f = b.Ruta(QStringLiteral("run.txt"));
    banco::Escribir(f, Cabecera({"version=3", "channels=0", "lenght=1"}) + Singles(1, 1, 0));
    QVERIFY(!b.n->ficheros->CargarEnsayo(f));
    QCOMPARE(b.t().num_ensayos, 0);
    QVERIFY(b.n->avisos->registro.isEmpty()); // ignored silently
}

// Each row gives the raw bytes, whether the load succeeds and how many samples it lists. What
// makes a load fail in these rows is a missing '#'; odd or absurd header values still load, with
// the count limited by the bytes that follow.
void TstTestFile::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("carga");
    QTest::addColumn<int>("cuenta"); // -1: any count the file can hold

    const QByteArray v3 = "version=3.0\r\nchannels=0\r\n";
    QTest::newRow("empty file") << QByteArray() << false << 0;
    QTest::newRow("no # after the header") << QByteArray("version=3.0\r\nchannels=0\r\nlenght=10\r\n") + QByteArray(40, 'x')
                                           << false << 0;
    QTest::newRow("header of 2 MB without #") << QByteArray(2 << 20, 'a') << false << 0;
    // 1000 bytes at 4 per sample hold 250. The count has to be limited before the matrix is sized,
    // or the claim of 2147483647 rows would decide how much memory is asked for.
    QTest::newRow("2^31 samples claimed in 1 kB") << v3 + "lenght=2147483647\r\n#" + QByteArray(1000, 0) << true << 250;
    QTest::newRow("count beyond a long") << v3 + "lenght=1E+30\r\n#" + QByteArray(400, 0) << true << 100;
    // A negative count, like one that is not a number in the next row, gives a test with no
    // samples, although the bytes after the header could hold 100.
    QTest::newRow("negative count") << v3 + "lenght=-5\r\n#" + QByteArray(400, 0) << true << 0;
    QTest::newRow("count not a number") << v3 + "lenght=many\r\n#" + QByteArray(400, 0) << true << 0;
    QTest::newRow("channel 0 cut short") << v3 + "lenght=10\r\n#" + Singles(5, 100, 1) << true << 5;
    // The last channel has none of its block: the length is cut to what every channel holds.
    QTest::newRow("other channels cut short") << QByteArray("version=3\r\nchannels=0AB\r\nlenght=10\r\n#") + Singles(10, 1, 1) + Singles(3, 1, 1)
                                              << true << 4;
    // 40 bytes give 5 samples, which is 8 bytes for each and not the 4 of a version 3 file. A
    // version that is no number is therefore read in an old layout, as is the negative one below,
    // where 16 bytes give 2.
    QTest::newRow("version not a number") << QByteArray("version=abc\r\nchannels=0\r\nlenght=10\r\n#") + QByteArray(40, 1) << true << 5;
    QTest::newRow("future version") << QByteArray("version=9\r\nchannels=0\r\nlenght=10\r\n#") + Singles(10, 5, 0) << true << 10;
    QTest::newRow("negative version") << QByteArray("version=-2\r\nchannels=0\r\nlenght=2\r\n#") + QByteArray(16, 0) << true << 2;
    // The 16 bytes are just enough for channel 0. The count stays at 4 because unknown codes claim
    // no block of their own.
    QTest::newRow("unknown channel codes") << QByteArray("version=3\r\nchannels=0@~%{\r\nlenght=4\r\n#") + Singles(4, 5, 1) << true << 4;
    // 8 singles are 32 bytes. If each of the 5000 repeated codes claimed a block, no sample would
    // fit; the count of 4 shows that repeats do not.
    QTest::newRow("huge channel list") << QByteArray("version=3\r\nchannels=") + QByteArray(5000, 'A') + "\r\nlenght=4\r\n#" + Singles(8, 5, 1)
                                       << true << 4;
    QTest::newRow("empty and non-numeric cells") << QByteArray("version=3\r\nchannels=0\r\ntemp=\r\ncm3=abc\r\ninertia=\r\nratio=x\r\nf0=\r\nlenght=2\r\n#") + Singles(2, 5, 1)
                                                 << true << 2;
    QTest::newRow("only a #") << QByteArray("#") << true << 0;
    QByteArray junk(4096, 0);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. What they
    // decode to is not pinned, hence the -1.
    QRandomGenerator rnd(12345);
    for (char &c : junk)
        c = char(rnd.bounded(256));
    QTest::newRow("binary junk") << junk << true << -1;
    QTest::newRow("NUL bytes in the header") << QByteArray("version=3") + QByteArray(2, '\0') + "\r\nchannels=0\r\nlenght=1\r\n#" + Singles(1, 5, 0) << true << 1;
}

// Loads the bytes and checks the count, then limits that must hold for any input: no more samples
// than the file has bytes, a bounded number of columns, and a usable rate.
void TstTestFile::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, carga);
    QFETCH(int, cuenta);
    Banco b;
    const QString f = b.Ruta(QStringLiteral("BAD.qx4"));
    banco::Escribir(f, bytes);
    const bool ok = b.n->ficheros->CargarEnsayo(f);
    TablaEnsayos &t = b.t();
    // One matrix per listed test, checked before the two outcomes part: a refused file must not
    // leave a matrix without a row, nor a row without a matrix.
    QCOMPARE(t.MuestrasEnsayos.size(), size_t(t.num_ensayos));
    if (!carga) {
        // A file that is no test: nothing listed, and the user is told which file and why.
        QVERIFY(!ok);
        QCOMPARE(t.num_ensayos, 0);
        QCOMPARE(b.n->avisos->registro.size(), 1);
        QVERIFY(b.n->avisos->registro[0].contains(QStringLiteral("BAD.qx4")));
        return;
    }
    QVERIFY2(ok, qPrintable(b.n->ficheros->ultimo_error));
    QCOMPARE(t.num_ensayos, 1);
    const int n = int(Val(t.Celda(1, col_muestras)));
    if (cuenta >= 0)
        QCOMPARE(n, cuenta);
    QVERIFY(n >= 0 && n <= bytes.size());
    QCOMPARE(t.MuestrasEnsayos[0].filas(), n + 1);
    QVERIFY(t.MuestrasEnsayos[0].columnas() <= kMaxCanales + 1);
    // The duration divides by this rate, so it must stay above zero even where f0 is empty or
    // junk.
    QVERIFY(t.filas[1].muestras_por_segundo > 0);
}

void TstTestFile::readOnly_data()
{
    QTest::addColumn<bool>("si");
    QTest::newRow("No keeps the file") << false;
    QTest::newRow("Yes replaces it") << true;
}

// Saves a test, takes the write permission from its file and saves again with the answer set
// beforehand. The result of the save must equal the answer, and exactly one question is asked.
void TstTestFile::readOnly()
{
    QFETCH(bool, si);
    Banco b;
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(b.Ruta(QStringLiteral("RO.qx4")));
    // The row has no samples recorded; the count alone makes the writer store 3 rows of the
    // working matrix.
    t.Celda(1, col_muestras) = QStringLiteral("3");
    QVERIFY(b.n->ficheros->GuardarEnsayo());
    const QString f = b.Ruta(QStringLiteral("RO.qx4"));
    const QByteArray antes = banco::Leer(f);
    QVERIFY(QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    t.Celda(1, col_comentarios) = QStringLiteral("changed");
    b.n->avisos->registro.clear();
    b.n->avisos->respuesta = si;
    QCOMPARE(b.n->ficheros->GuardarEnsayo(), si);
    QCOMPARE(b.n->avisos->registro.size(), 1);
    QVERIFY(b.n->avisos->registro[0].endsWith(b.n->T(178)));
    // Needed beside the check above, since any text ends with an empty string and a missing
    // message 178 would pass it.
    QVERIFY(!b.n->T(178).isEmpty());
    if (si)
        QVERIFY(banco::Leer(f).contains("comments=changed\r\n"));
    else
        QCOMPARE(banco::Leer(f), antes);
    QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Names that could leave the folder, that mean a folder, or that hold characters some file systems
// refuse. The rule does not depend on the system the test runs on: a colon or a star is refused on
// Linux too.
void TstTestFile::refusedNames_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("folder part") << "SUB/RUN";
    QTest::newRow("backslash") << "SUB\\RUN";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("dot") << ".";
    QTest::newRow("parent path") << "../RUN";
    QTest::newRow("colon") << "C:RUN";
    QTest::newRow("star") << "RUN*";
    QTest::newRow("question mark") << "RUN?";
    QTest::newRow("quote") << "RUN\"1";
    QTest::newRow("angle") << "RUN<1>";
    QTest::newRow("pipe") << "A|B";
    QTest::newRow("control character") << "RUN\t1";
}

void TstTestFile::refusedNames()
{
    QFETCH(QString, nombre);
    Banco b;
    TablaEnsayos &t = b.t();
    // Added without a path, so the row has no file yet and the name cell alone decides where the
    // save would go.
    t.AnadirEnsayo(QString());
    t.Celda(1, col_nombre) = nombre;
    b.n->avisos->registro.clear();
    QVERIFY(!b.n->ficheros->GuardarEnsayo());
    QCOMPARE(b.n->avisos->registro.size(), 1);
    QVERIFY(b.n->avisos->registro[0].startsWith(QStringLiteral("Writing file: The test cannot be saved")));
    // The message is not enough: the disk must be untouched. The test folder is checked here, and
    // b.dir on the next line, where a name that climbs out of its folder could leave a file.
    QVERIFY(QDir(b.carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(QDir(b.dir.path()).entryList(QDir::Files).size() == 1); // settings.ini only
    QVERIFY(b.Celda(1, col_fichero).isEmpty());
}

// Makes the write fail halfway and checks that the old file survives byte for byte. The process's
// own file size limit stands in for the full disk.
void TstTestFile::failedSaveKeepsOld()
{
    Banco b;
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(b.Ruta(QStringLiteral("KEEP.qx4")));
    t.Celda(1, col_muestras) = QStringLiteral("10");
    QVERIFY(b.n->ficheros->GuardarEnsayo());
    const QString f = b.Ruta(QStringLiteral("KEEP.qx4"));
    const QByteArray antes = banco::Leer(f);

    // A full disk, as far as this process goes: files cannot grow beyond the old one's size.
    t.Celda(1, col_muestras) = QStringLiteral("3000");
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit viejo{};
    getrlimit(RLIMIT_FSIZE, &viejo);
    rlimit limite = viejo;
    // The new file needs 2990 samples more than the old one, at least 11960 bytes, so 100 bytes of
    // room cannot hold it. The hard limit keeps its value, which lets the process raise the soft
    // one again.
    limite.rlim_cur = rlim_t(antes.size() + 100);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
    b.n->avisos->registro.clear();
    b.n->estado[3].clear();
    const bool ok = b.n->ficheros->GuardarEnsayo();
    // Put back before the first check, because a failing QVERIFY leaves the function at once and
    // the limit would then stay for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &viejo);
    QVERIFY(!ok);
    QCOMPARE(b.n->avisos->registro.size(), 1);
    QVERIFY(b.n->avisos->registro[0].startsWith(QStringLiteral("Writing file: ")));
    QVERIFY(b.n->estado[3] != QStringLiteral("Dyno run saved."));
    QCOMPARE(banco::Leer(f), antes);
    // Also shows that no half-written file is left in the listing beside the old one.
    QCOMPARE(QDir(b.carpeta).entryList(QDir::Files), QStringList{QStringLiteral("KEEP.qx4")});
}

// Editing the name does not touch the disk at once: it marks the row with "*" and sets
// guardado_pendiente. TickGuardado then writes the file under the new name, removes the old one
// and clears both marks.
void TstTestFile::renameReplacesOldFile()
{
    Banco b;
    TablaEnsayos &t = b.t();
    t.AnadirEnsayo(b.Ruta(QStringLiteral("OLD.qx4")));
    QVERIFY(b.n->ficheros->GuardarEnsayo());
    t.EditarDetalle(col_nombre, QStringLiteral("new name"));
    QCOMPARE(b.Celda(1, col_nombre), QStringLiteral("NEW NAME"));
    QCOMPARE(b.Celda(1, col_modificado), QStringLiteral("*"));
    QVERIFY(t.guardado_pendiente);
    t.TickGuardado();
    QVERIFY(!t.guardado_pendiente);
    QVERIFY(b.Celda(1, col_modificado).isEmpty());
    QCOMPARE(QDir(b.carpeta).entryList(QDir::Files), QStringList{QStringLiteral("NEW NAME.qx4")});
}

// Loading moves the current folder to that of the file. After a change of folder, the save follows
// the current folder and not the path the test came from, and the row takes the new path.
void TstTestFile::savesIntoCurrentFolder()
{
    Banco b;
    const QString otra = b.dir.filePath(QStringLiteral("other"));
    QDir().mkpath(otra);
    const QString origen = QDir(otra).filePath(QStringLiteral("AWAY.qx4"));
    banco::Escribir(origen, Cabecera({"version=3", "channels=0", "lenght=2"}) + Singles(2, 1, 1));
    QVERIFY(b.n->ficheros->CargarEnsayo(origen));
    QCOMPARE(QDir::fromNativeSeparators(b.n->g.path), otra + u'/');
    b.n->ficheros->CambiarCarpeta(b.carpeta);
    QVERIFY(b.n->ficheros->GuardarEnsayo());
    QVERIFY(QFileInfo::exists(b.Ruta(QStringLiteral("AWAY.qx4"))));
    QCOMPARE(b.Celda(1, col_fichero), QDir::toNativeSeparators(b.Ruta(QStringLiteral("AWAY.qx4"))));
}

// Runs a save and a load under a German locale, where a decimal comma is the rule. Files and cells
// must keep the point: a header with 4,6 would not read back as 4.6 elsewhere.
void TstTestFile::decimalComma()
{
    // A default-constructed QLocale is a copy of the current default, so this keeps the setting to
    // restore at the end.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing on the machine; Qt's default is enough
    {
        Banco b("[main]\ninercia=4.6\ntemperatura=21.5\n");
        TablaEnsayos &t = b.t();
        t.AnadirEnsayo(b.Ruta(QStringLiteral("COMMA.qx4")));
        t.Celda(1, col_muestras) = QStringLiteral("2");
        t.Celda(1, col_des) = QStringLiteral("1.05");
        b.n->muestras(0, 0) = 1.5f;
        b.n->muestras(1, 0) = 2.25f;
        t.GuardarMuestras();
        QVERIFY(b.n->ficheros->GuardarEnsayo());
        const QByteArray bytes = banco::Leer(b.Ruta(QStringLiteral("COMMA.qx4")));
        QVERIFY(bytes.contains("\r\ninertia=4.6\r\n"));
        QVERIFY(bytes.contains("\r\ntemp=21.5\r\n"));
        QVERIFY(bytes.contains("\r\ndis=1.05\r\n"));
        QVERIFY(b.n->ficheros->CargarEnsayo(b.Ruta(QStringLiteral("COMMA.qx4"))));
        QCOMPARE(b.Celda(2, col_inercia), QStringLiteral("4.6"));
        QCOMPARE(b.Celda(2, col_des), QStringLiteral("1.05"));
        // The duration is formatted text, so this would show "0,0" if the locale reached it.
        QCOMPARE(b.Celda(2, col_tiempo), QStringLiteral("0.0"));
        QCOMPARE(b.t().MuestrasEnsayos[1](1, 0), 2.25f);
    }
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(antes);
}

void TstTestFile::folders()
{
    Banco b;
    FicherosEnsayo &fe = *b.n->ficheros;
    const QString sub = b.dir.filePath(QStringLiteral("a/b"));
    QDir().mkpath(sub);
    // RUN.QX4 does not exist, only the folder a/b was made. The name is split off by its
    // extension, and the path keeps a closing slash whether a file or a folder was given.
    fe.CambiarCarpeta(sub + QStringLiteral("/RUN.QX4"));
    QCOMPARE(b.n->g.path, sub + u'/');
    QCOMPARE(fe.titulo_ventana, QStringLiteral("VELTRAMOX QX-4. V3.0  ") + sub + QStringLiteral("/RUN.QX4"));
    fe.CambiarCarpeta(sub);
    QCOMPARE(b.n->g.path, sub + u'/');

    // A folder that cannot be entered: the user is told, the fallback folder is used.
    b.n->avisos->registro.clear();
    fe.CambiarCarpeta(b.dir.filePath(QStringLiteral("missing")));
    QCOMPARE(b.n->avisos->registro.size(), 1);
    QVERIFY(b.n->avisos->registro[0].contains(QStringLiteral("missing")));
    const QString fallback = CarpetaPorDefecto();
    QCOMPARE(b.n->g.path, fallback);
    QVERIFY(QFileInfo(fallback).isDir());
    QVERIFY(fallback.startsWith(home_.path()));
    QVERIFY(fallback.contains(QStringLiteral("Veltramox")));

    // An empty setting starts in the fallback folder, quietly.
    b.n->avisos->registro.clear();
    fe.CambiarCarpeta(QString());
    QCOMPARE(b.n->g.path, fallback);
    QVERIFY(b.n->avisos->registro.isEmpty());
}

// One string carries the whole selection. The tests must be listed in the order given, here B, C,
// A, and not sorted by name.
void TstTestFile::openMultiple()
{
    Banco b;
    for (const char *nombre : {"A", "B", "C"})
        banco::Escribir(b.Ruta(QLatin1String(nombre) + QStringLiteral(".qx4")),
                        Cabecera({"version=3", "channels=0", "lenght=2"}) + Singles(2, 1, 1));
    // A multiple selection: folder, NUL, names in the dialog's order.
    const QChar nul(0);
    // Starts from another folder, so that the later check of g.path shows the folder being taken
    // from the selection.
    b.n->ficheros->CambiarCarpeta(b.dir.path());
    b.n->ficheros->AbrirEnsayo(b.carpeta.chopped(1) + nul + QStringLiteral("B.qx4") + nul + QStringLiteral("C.qx4") + nul +
                               QStringLiteral("A.qx4"));
    QCOMPARE(b.t().num_ensayos, 3);
    QCOMPARE(b.Celda(1, col_nombre), QStringLiteral("B"));
    QCOMPARE(b.Celda(2, col_nombre), QStringLiteral("C"));
    QCOMPARE(b.Celda(3, col_nombre), QStringLiteral("A"));
    QCOMPARE(b.n->g.path, b.carpeta);
    // One file by its full path.
    b.n->ficheros->AbrirEnsayo(b.Ruta(QStringLiteral("A.qx4")));
    // A.qx4 was already listed as row 3. Opening it again adds a row and makes it the current one;
    // the earlier row is not reused.
    QCOMPARE(b.t().num_ensayos, 4);
    QCOMPARE(b.t().ensayo_actual, 4);
}

// The chosen path gives the row its name and the program its current folder. The name keeps its
// case, unlike one edited in the detail panel, which is put in capitals, and the extension is
// written as .qx4.
void TstTestFile::saveAs()
{
    Banco b;
    const QString f = b.Ruta(QStringLiteral("FIRST.qx4"));
    banco::Escribir(f, Cabecera({"version=3", "channels=0", "lenght=2"}) + Singles(2, 1, 1));
    QVERIFY(b.n->ficheros->CargarEnsayo(f));
    const QString otra = b.dir.filePath(QStringLiteral("chosen"));
    QDir().mkpath(otra);
    QVERIFY(b.n->ficheros->GuardarComo(otra + QStringLiteral("/Second.QX4")));
    QCOMPARE(b.Celda(1, col_nombre), QStringLiteral("Second"));
    QCOMPARE(b.t().TextosDetalle(b.t().fila_detalle)[col_nombre], QStringLiteral("Second"));
    QVERIFY(QFileInfo::exists(otra + QStringLiteral("/Second.qx4")));
    QVERIFY(QFileInfo::exists(f)); // the old file is left alone
    QCOMPARE(QDir::fromNativeSeparators(b.n->g.path), otra + u'/');
    // Nothing listed: nothing happens.
    Banco vacio;
    QVERIFY(!vacio.n->ficheros->GuardarComo(vacio.Ruta(QStringLiteral("X.qx4"))));
}

void TstTestFile::cut_data()
{
    QTest::addColumn<double>("segundos");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QString>("cuenta");
    QTest::newRow("at 1 s of 2 s") << 1.0 << true << "50";
    QTest::newRow("at 1.33 s") << 1.33 << true << "66";
    QTest::newRow("beyond the end") << 2.5 << true << "100";
    QTest::newRow("answered No") << 1.0 << false << "100";
}

// A cut needs graficos->modo_corte to be set and asks for confirmation first. Yes shortens the
// test and its file and switches the mode off; No changes nothing and leaves the mode on for
// another try.
void TstTestFile::cut()
{
    QFETCH(double, segundos);
    QFETCH(bool, si);
    QFETCH(QString, cuenta);
    Banco b;
    const QString f = b.Ruta(QStringLiteral("CUT.qx4"));
    banco::Escribir(f, Cabecera({"version=3", "channels=0", "lenght=100"}) + Singles(100, 100, 10));
    QVERIFY(b.n->ficheros->CargarEnsayo(f));
    const QByteArray antes = banco::Leer(f);
    // Not armed: nothing at all.
    QVERIFY(!b.n->ficheros->CortarEnsayo(segundos));
    QCOMPARE(b.Celda(1, col_muestras), QStringLiteral("100"));

    b.n->graficos->modo_corte = true;
    b.n->avisos->respuesta = si;
    b.n->avisos->registro.clear();
    b.n->ficheros->CortarEnsayo(segundos);
    QCOMPARE(b.n->avisos->registro.size(), 1);
    QVERIFY(b.n->avisos->registro[0].endsWith(b.n->T(147)));
    QCOMPARE(b.n->graficos->modo_corte, !si);
    QCOMPARE(b.Celda(1, col_muestras), cuenta);
    // Two rows end here, the one answered No and the one cut beyond the end. In both the file must
    // keep its bytes.
    if (cuenta == u"100") {
        QCOMPARE(banco::Leer(f), antes);
        return;
    }
    // The file holds the samples up to the cut; memory keeps them all.
    QCOMPARE(b.t().MuestrasEnsayos[0](99, 0), 1090.0f);
    QVERIFY(b.n->ficheros->CargarEnsayo(f));
    QCOMPARE(b.Celda(2, col_muestras), cuenta);
    // The shortened file is loaded as row 2; its matrix has the usual extra row, so 66 samples
    // give 67.
    QCOMPARE(b.t().MuestrasEnsayos[1].filas(), cuenta.toInt() + 1);
}

QTEST_GUILESS_MAIN(TstTestFile)
#include "tst_test_file.moc"
