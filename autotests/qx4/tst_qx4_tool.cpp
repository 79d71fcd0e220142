// The qx4 command-line tool, run as a user runs it: exit codes, messages, and what each command
// writes, with a settings file of its own that the tool must never change.
#include "salida_proceso.h"
#include "../runs/simulacion.h"

#include "base/colours.h"
#include "base/numbers.h"
#include "base/settings_store.h"
#include "runs/journal.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace qx4;

namespace {

using qx4test::Salida;

// Gives an empty array when the file cannot be opened, so a missing output fails the content check
// of the caller, with no message of its own.
QByteArray LeerTodo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The slots run in the order they are declared. initTestCase writes the settings, two good tests
// and a broken one; the slots after it start qx4 and read back what it printed or wrote. Expected
// sample counts and peaks come from simulacion::Marcha rather than from stored files.
class TstQx4Tool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void usage_data();
    void usage();
    void info();
    void resultsJson();
    void resultsOptions();
    void resultsText();
    void resultsNumbers_data();
    void resultsNumbers();
    void exports();
    void exportZeroLag();
    void plot();
    void settingsUntouched();
    void recordNameAfterRecovery_data();
    void recordNameAfterRecovery();

private:
    Salida Ejecutar(QStringList args);
    QTemporaryDir dir_;
    // a_ and b_ are relative to dir_, where qx4 runs; code in this class that opens the files
    // itself has to go through dir_.filePath.
    QString ini_, a_, b_;
    QByteArray ini_bytes_;
};

Salida TstQx4Tool::Ejecutar(QStringList args)
{
    // Prepended from the last to the first, so the command line reads --data, its folder,
    // --settings, ini_ and then the arguments of the test.
    args.prepend(ini_);
    args.prepend(QStringLiteral("--settings"));
    args.prepend(QStringLiteral(QX4_DATA_DIR));
    args.prepend(QStringLiteral("--data"));
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    return qx4test::CorrerProceso(p, QStringLiteral(QX4_BIN_DIR "/qx4"), args, 120000);
}

void TstQx4Tool::initTestCase()
{
    QVERIFY(QFileInfo::exists(QStringLiteral(QX4_BIN_DIR "/qx4")));
    ini_ = dir_.filePath(QStringLiteral("settings.ini"));
    ini_bytes_ = simulacion::Ajustes();
    QVERIFY(simulacion::EscribirAjustes(ini_, ini_bytes_));
    QDir(dir_.path()).mkdir(QStringLiteral("runs"));
    a_ = QStringLiteral("runs/A.qx4");
    b_ = QStringLiteral("runs/B.qx4");
    simulacion::Marcha a, b;
    b.relacion = 30;
    b.par_pico = 70;
    QVERIFY(a.Escribir(dir_.filePath(a_), QStringLiteral("first")));
    QVERIFY(b.Escribir(dir_.filePath(b_), QStringLiteral("second")));
    // The header announces ten samples and none follow. lenght is how the test files spell that
    // key, so the spelling must stay.
    QFile bad(dir_.filePath(QStringLiteral("runs/BAD.qx4")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("version=3.0\r\nchannels=0\r\nlenght=10\r\n");
}

void TstQx4Tool::usage_data()
{
    // Exit code 2 is for a command line that is wrong in itself, 1 for an input file that is
    // missing or is no test, 0 for help.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensaje"); // in stderr (stdout for --help)
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: qx4";
    QTest::newRow("help of a command") << QStringList{"results", "--help"} << 0 << "export-csv";
    QTest::newRow("no command") << QStringList{} << 2 << "no command";
    QTest::newRow("unknown command") << QStringList{"bogus"} << 2 << "unknown command bogus";
    QTest::newRow("results without files") << QStringList{"results"} << 2 << "at least one file";
    QTest::newRow("unknown option") << QStringList{"results", "--frobnicate", "runs/A.qx4"} << 2 << "--frobnicate";
    QTest::newRow("units out of range") << QStringList{"results", "--units", "7", "runs/A.qx4"} << 2 << "--units";
    QTest::newRow("bad x") << QStringList{"results", "--x", "furlongs", "runs/A.qx4"} << 2 << "--x";
    QTest::newRow("both unit systems") << QStringList{"results", "--imperial", "--metric", "runs/A.qx4"} << 2 << "--imperial";
    QTest::newRow("norma neither a standard, on nor off") << QStringList{"results", "--norma", "yes", "runs/A.qx4"} << 2 << "--norma";
    QTest::newRow("export without -o") << QStringList{"export-csv", "runs/A.qx4"} << 2 << "-o";
    QTest::newRow("plot size") << QStringList{"plot", "--size", "12", "runs/A.qx4", "-o", "x.png"} << 2 << "--size";
    QTest::newRow("missing file") << QStringList{"results", "runs/A.qx4", "runs/NONE.qx4"} << 1 << "runs/NONE.qx4: no such file";
    QTest::newRow("not a test file") << QStringList{"results", "runs/BAD.qx4"} << 1 << "BAD.qx4: not a test file";
    QTest::newRow("info of a bad file") << QStringList{"info", "runs/BAD.qx4"} << 1 << "BAD.qx4";
    QTest::newRow("wrong extension") << QStringList{"results", "settings.ini"} << 1 << "settings.ini: not a test file";
}

void TstQx4Tool::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, codigo);
    QFETCH(QString, mensaje);
    const Salida s = Ejecutar(args);
    QCOMPARE(s.codigo, codigo);
    const QString donde = codigo == 0 ? s.out : s.err;
    QVERIFY2(donde.contains(mensaje), qPrintable(donde));
    // trimmed() takes the closing line end away, so a line end still counted means a second line.
    // Usage errors are free to be longer.
    if (codigo == 1) // one line naming the file and the fault
        QCOMPARE(s.err.trimmed().count(u'\n'), 0);
}

void TstQx4Tool::info()
{
    const Salida s = Ejecutar({QStringLiteral("info"), a_});
    QCOMPARE(s.codigo, 0);
    QVERIFY(s.out.contains(QStringLiteral("version: 3.0")));
    QVERIFY(s.out.contains(QStringLiteral("channels: 0")));
    QVERIFY(s.out.contains(QStringLiteral("comments=first")));
    // A was written from a Marcha left at its defaults, so a fresh one has the same number of
    // samples. The line end in the text searched keeps 30 from matching 300.
    const qsizetype n = simulacion::Marcha().Muestras().size();
    QVERIFY(s.out.contains(QStringLiteral("samples: %1\n").arg(n)));
}

void TstQx4Tool::resultsJson()
{
    const Salida s = Ejecutar({QStringLiteral("results"), QStringLiteral("--json"), a_, b_});
    QCOMPARE(s.codigo, 0);
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(s.out.toUtf8(), &e);
    QVERIFY2(e.error == QJsonParseError::NoError, qPrintable(e.errorString()));
    const QJsonArray filas = d.array();
    QCOMPARE(filas.size(), 2);
    // file repeats the path as it was typed, while col_fichero below holds the full path with the
    // platform's separators.
    QCOMPARE(filas[0].toObject()[QStringLiteral("file")].toString(), a_);
    QCOMPARE(filas[1].toObject()[QStringLiteral("file")].toString(), b_);
    for (const QJsonValue &v : filas) {
        const QJsonObject fila = v.toObject()[QStringLiteral("row")].toObject();
        // The size check and the search for each name together mean that the row has the known
        // columns and no others.
        QCOMPARE(fila.size(), int(kNumColumnas));
        for (const char *c : kNombresColumnas)
            QVERIFY(fila.contains(QLatin1String(c)));
        QVERIFY(fila[QStringLiteral("col_pot_max")].toString().contains(QStringLiteral(" / ")));
    }
    const QJsonObject a = filas[0].toObject()[QStringLiteral("row")].toObject();
    QCOMPARE(a[QStringLiteral("col_nombre")].toString(), QStringLiteral("A"));
    QCOMPARE(a[QStringLiteral("col_comentarios")].toString(), QStringLiteral("first"));
    QCOMPARE(a[QStringLiteral("col_fichero")].toString(), QDir::toNativeSeparators(dir_.filePath(a_)));
    // kW by the settings: near the curve's peak power.
    const double pot = Val(a[QStringLiteral("col_pot_max")].toString());
    // PotenciaPico is in watts, hence the division by 1000. The tool works its peak out from the
    // samples, so 3 % either way is accepted: 48.5 to 51.5 for a peak of 50 kW.
    const double real = simulacion::Marcha().PotenciaPico() / 1000;
    QVERIFY2(std::abs(pot - real) < 0.03 * real, qPrintable(a[QStringLiteral("col_pot_max")].toString()));
}

void TstQx4Tool::resultsOptions()
{
    // Runs results on A with the extra options and cuts the peak power cell in two: element 0 is
    // the power, element 1 the x value where it lies.
    auto pico = [&](QStringList extra) {
        const Salida s = Ejecutar(QStringList{QStringLiteral("results"), QStringLiteral("--json")} + extra + QStringList{a_});
        const QJsonObject fila =
            QJsonDocument::fromJson(s.out.toUtf8()).array()[0].toObject()[QStringLiteral("row")].toObject();
        return fila[QStringLiteral("col_pot_max")].toString().split(QStringLiteral(" / "));
    };
    const QStringList kw = pico({QStringLiteral("--units"), QStringLiteral("1"), QStringLiteral("--x"), QStringLiteral("rpm")});
    const QStringList cv = pico({QStringLiteral("--units"), QStringLiteral("0"), QStringLiteral("--x"), QStringLiteral("rpm")});
    QCOMPARE(kw.size(), 2);
    // A peak of 50 kW would have to come out as 50 * 1000 / 736 = 67.9 CV, give or take 0.1.
    QCOMPARE(cv.size(), 2);
    // The same peak in two units (W per CV 736), at the same engine speed.
    QVERIFY(std::abs(Val(cv[0]) - Val(kw[0]) * 1000 / 736) < 0.1);
    QCOMPARE(cv[1], kw[1]);
    QVERIFY(Val(kw[1]) > 1000); // engine rpm, not seconds
    const QStringList seg = pico({QStringLiteral("--x"), QStringLiteral("seconds")});
    // The peak lies above 1000 rpm and comes within the first minute, so the two limits tell
    // engine speed from seconds.
    QVERIFY(Val(seg[1]) < 60);
    // The atmospheric correction changes the inertia, so the power.
    const QStringList norma = pico({QStringLiteral("--norma"), QStringLiteral("on")});
    QVERIFY(norma[0] != pico({QStringLiteral("--norma"), QStringLiteral("off")})[0]);
}

void TstQx4Tool::resultsText()
{
    const Salida s = Ejecutar({QStringLiteral("results"), a_, b_});
    QCOMPARE(s.codigo, 0);
    const QStringList l = s.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(l.size(), 3);
    QVERIFY(l[0].startsWith(QStringLiteral("Test")));
    // The space after the letter makes it the whole name. A and B hold no digit, so the first
    // digit on each line belongs to a later column and can show the alignment.
    QVERIFY(l[1].startsWith(QStringLiteral("A ")));
    QVERIFY(l[2].startsWith(QStringLiteral("B ")));
    // Aligned: the second column starts at the same place on every line.
    QCOMPARE(l[1].indexOf(QRegularExpression(QStringLiteral("\\d"))), l[2].indexOf(QRegularExpression(QStringLiteral("\\d"))));
}

void TstQx4Tool::exports()
{
    const QString speed = dir_.filePath(QStringLiteral("speed.txt"));
    const QString power = dir_.filePath(QStringLiteral("power.txt"));
    const QString csv = dir_.filePath(QStringLiteral("curve.csv"));
    QCOMPARE(Ejecutar({QStringLiteral("export-speed"), a_, QStringLiteral("-o"), speed}).codigo, 0);
    QCOMPARE(Ejecutar({QStringLiteral("export-power"), a_, QStringLiteral("-o"), power}).codigo, 0);
    QCOMPARE(Ejecutar({QStringLiteral("export-csv"), a_, QStringLiteral("-o"), csv}).codigo, 0);
    const qsizetype n = simulacion::Marcha().Muestras().size();
    const QByteArray s = LeerTodo(speed);
    QVERIFY(s.startsWith("VELTRAMOX-3 VFEB-9-2005\r\n"));
    QVERIFY(s.contains("\r\n\r\nRoller rpm\r\n"));
    // The samples add one line end fewer than there are of them: with n = 300 the file would have
    // to hold 21 + 2 + 300 - 1 = 322.
    QCOMPARE(s.count("\r\n"), 21 + 2 + int(n) - 1);
    QVERIFY(LeerTodo(power).contains("\r\nRPM\tPOT (cv)\tPAR kgm\r\n"));
    const QList<QByteArray> c = LeerTodo(csv).split('\n');
    QVERIFY(c[0].startsWith("Time (s),Speed (KMH),"));
    QVERIFY(c.size() > n / 2);
    // A file that cannot be written is bad input too.
    const Salida f = Ejecutar({QStringLiteral("export-csv"), a_, QStringLiteral("-o"), dir_.filePath(QStringLiteral("no/dir/x.csv"))});
    QCOMPARE(f.codigo, 1);
    QVERIFY(f.err.contains(QStringLiteral("no/dir/x.csv")));
}

// The exported curve follows the evaluation asked for: its highest power is the peak that
// results reports for it.
void TstQx4Tool::exportZeroLag()
{
    // Finds the highest value in the fourth column, the power. The loop starts at 1 to pass over
    // the heading, and lines with too few fields, such as an empty one after the last line end,
    // are ignored.
    auto pico_csv = [&](const QStringList &extra) {
        const QString csv = dir_.filePath(QStringLiteral("zl.csv"));
        // QCOMPARE leaves its function with a plain return, which does not compile in a lambda
        // that returns a double; the inner lambda returns nothing. A failure there marks the test
        // as failed, but pico_csv still goes on and reads the file.
        [&] { QCOMPARE(Ejecutar(QStringList{QStringLiteral("export-csv"), a_, QStringLiteral("-o"), csv} + extra).codigo, 0); }();
        double pico = 0;
        const QList<QByteArray> lineas = LeerTodo(csv).split('\n');
        for (qsizetype i = 1; i < lineas.size(); ++i) {
            const QList<QByteArray> campos = lineas[i].split(',');
            if (campos.size() > 3)
                pico = std::max(pico, Val(QString::fromLatin1(campos[3])));
        }
        return pico;
    };
    // Takes the number from values, since the text cell is rounded to one decimal and could not
    // meet the 1e-4 asked below.
    auto pico_json = [&](const QStringList &extra) {
        const Salida s = Ejecutar(QStringList{QStringLiteral("results"), QStringLiteral("--json")} + extra + QStringList{a_});
        return QJsonDocument::fromJson(s.out.toUtf8()).array()[0].toObject()[QStringLiteral("values")].toObject()[QStringLiteral("peak_power")].toDouble();
    };
    const QStringList cero = {QStringLiteral("--zero-lag")};
    const double causal = pico_csv({}), sin_retardo = pico_csv(cero);
    QVERIFY(causal > 0 && sin_retardo > 0);
    // If both were equal, --zero-lag would have had no effect on the export.
    QVERIFY(causal != sin_retardo);
    QVERIFY2(std::abs(sin_retardo / pico_json(cero) - 1) < 1e-4, qPrintable(QString::number(sin_retardo)));
    QVERIFY2(std::abs(causal / pico_json({}) - 1) < 1e-4, qPrintable(QString::number(causal)));
}

void TstQx4Tool::plot()
{
    const QString png = dir_.filePath(QStringLiteral("two.png"));
    const Salida s = Ejecutar({QStringLiteral("plot"), QStringLiteral("--size"), QStringLiteral("900x600"), a_, b_,
                               QStringLiteral("-o"), png});
    QCOMPARE(s.codigo, 0);
    QImage img(png);
    QCOMPARE(img.size(), QSize(900, 600));
    // Each test's power curve in its own colour.
    AlmacenAjustes ajustes(ini_);
    // The colours come from the settings file the tool was given, so the test holds no colour of
    // its own and follows a change there.
    Colores colores;
    CargarColores(colores, ajustes);
    // Counts the pixels of exactly the power curve's colour; blended pixels at its edges do not
    // count. Tests are numbered from 1 here, so A is 1 and B is 2.
    auto cuenta = [&](int ensayo) {
        const QColor c = AQColor(ColorEnsayo(colores, ensayo, 0));
        int k = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == c)
                    ++k;
        return k;
    };
    QVERIFY2(cuenta(1) > 200, qPrintable(QString::number(cuenta(1))));
    QVERIFY2(cuenta(2) > 200, qPrintable(QString::number(cuenta(2))));
}

void TstQx4Tool::settingsUntouched()
{
    // Compares byte by byte, so a rewrite with the same values in another order would fail too. It
    // covers the runs of the slots declared above it in the class, resultsNumbers included.
    QCOMPARE(LeerTodo(ini_), ini_bytes_);
}

void TstQx4Tool::resultsNumbers_data()
{
    QTest::addColumn<QStringList>("opciones");
    QTest::addColumn<QString>("norma"); // empty: no correction
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("cero");
    // The test's air: 25 C, 1000 mbar, 60 %.
    QTest::newRow("no correction") << QStringList{} << QString() << 1.0 << false;
    QTest::newRow("on: the settings' standard") << QStringList{"--norma", "on"} << "ISO 1585" << 1.0123 << false;
    // DIN 70020 refers to 1013 mbar and 20 C: 1013 / 1000 * sqrt(298 / 293) = 1.0216 for this air.
    QTest::newRow("DIN 70020") << QStringList{"--norma", "din70020"} << "DIN 70020" << 1.0216 << false;
    QTest::newRow("SAE J1349") << QStringList{"--norma", "sae-j1349"} << "SAE J1349 (1990)" << 1.0120 << false;
    QTest::newRow("SAE J1349 (2004), zero-lag")
        << QStringList{"--norma", "sae-j1349-2004", "--zero-lag"} << "SAE J1349 (2004)" << 1.0120 << true;
    QTest::newRow("SAE J607, zero-lag") << QStringList{"--norma", "sae-j607", "--zero-lag"} << "SAE J607" << 1.0506 << true;
    QTest::newRow("off") << QStringList{"--norma", "off", "--zero-lag"} << QString() << 1.0 << true;
}

// Beside the cell texts each row carries its peaks as numbers in the units shown, and what
// corrected them.
void TstQx4Tool::resultsNumbers()
{
    QFETCH(QStringList, opciones);
    QFETCH(QString, norma);
    QFETCH(double, factor);
    QFETCH(bool, cero);
    const Salida s = Ejecutar(QStringList{QStringLiteral("results"), QStringLiteral("--json"), QStringLiteral("--units"),
                                          QStringLiteral("1"), QStringLiteral("--x"), QStringLiteral("rpm")} +
                              opciones + QStringList{a_});
    QCOMPARE(s.codigo, 0);
    const QJsonObject o = QJsonDocument::fromJson(s.out.toUtf8()).array()[0].toObject();
    const QJsonObject v = o[QStringLiteral("values")].toObject();
    const QJsonObject fila = o[QStringLiteral("row")].toObject();
    const QStringList pot = fila[QStringLiteral("col_pot_max")].toString().split(QStringLiteral(" / "));
    const QStringList par = fila[QStringLiteral("col_par_max")].toString().split(QStringLiteral(" / "));
    QCOMPARE(pot.size(), 2);
    QCOMPARE(par.size(), 2);
    for (const char *k : {"peak_power", "peak_power_x", "peak_torque", "peak_torque_x", "correction_factor"})
        QVERIFY2(v[QLatin1String(k)].isDouble(), k);
    // The cells show the same numbers, rounded.
    QVERIFY(std::abs(v[QStringLiteral("peak_power")].toDouble() - Val(pot[0])) <= 0.05 + 1e-4);
    // One decimal can be off by up to 0.05: 4512.34 shown as 4512.3 differs by 0.04. The small
    // extra leaves room for floating-point error.
    QVERIFY(std::abs(v[QStringLiteral("peak_power_x")].toDouble() - Val(pot[1])) <= 0.05 + 1e-3);
    QVERIFY(std::abs(v[QStringLiteral("peak_torque")].toDouble() - Val(par[0])) <= 0.05 + 1e-4);
    QVERIFY(std::abs(v[QStringLiteral("peak_torque_x")].toDouble() - Val(par[1])) <= 0.05 + 1e-3);
    QCOMPARE(v[QStringLiteral("power_unit")].toString(), QStringLiteral("KW"));
    QCOMPARE(v[QStringLiteral("torque_unit")].toString(), QStringLiteral("N*M"));
    QCOMPARE(v[QStringLiteral("x_unit")].toString(), QStringLiteral("rpm"));
    QCOMPARE(v[QStringLiteral("zero_lag")].toBool(), cero);
    // The key has to be there with the value null: a missing key is undefined in Qt, and isNull()
    // is false for that.
    if (norma.isEmpty())
        QVERIFY(v[QStringLiteral("correction_standard")].isNull());
    else
        QCOMPARE(v[QStringLiteral("correction_standard")].toString(), norma);
    // The table gives four decimals, so half a unit of the last one is the tolerance.
    QVERIFY(std::abs(v[QStringLiteral("correction_factor")].toDouble() - factor) < 5e-5);
}

// A run a kill left in its journal comes back before the name of the new run is checked, so
// the recovered test is never replaced by the new run.
void TstQx4Tool::recordNameAfterRecovery_data()
{
    QTest::addColumn<QString>("nombre"); // --name; empty: the name the settings propose
    QTest::newRow("--name of the recovered run") << "RUN_01";
    // Case makes no difference to the clash: run_01 has to be refused as RUN_01.
    QTest::newRow("--name in lower case") << "run_01";
}

void TstQx4Tool::recordNameAfterRecovery()
{
    QFETCH(QString, nombre);
    QTemporaryDir d;
    const QString diario = qx4::Diario::Ruta(d.path(), QStringLiteral("RUN_01"));
    {
        // Stands for a run that was cut off: entries in the journal and no test file. The block
        // destroys the Diario before qx4 starts, so the tool finds the file closed.
        qx4::Diario j;
        QString e;
        QVERIFY2(j.Abrir(diario, &e), qPrintable(e));
        // The header says lenght=0; recovery has to put in the real count of entries, 300, which
        // the end of the test looks for.
        j.Cabecera("VELTRAMOX-3 VFEB-9-2005\r\nversion=3.0\r\nf0=50\r\ndiameter=318\r\ninertia=4.7\r\n"
                   "ratio=0\r\nchannels=0\r\nlenght=0\r\n");
        for (int i = 0; i < 300; ++i)
            j.Anotar(i, 0, float(300 + 5 * i));
        j.Cerrar();
    }
    const Salida s = Ejecutar({QStringLiteral("--port"), QStringLiteral("/dev/null"), QStringLiteral("record"),
                               QStringLiteral("--dir"), d.path(), QStringLiteral("--name"), nombre});
    // The tool has to recover first and then refuse the name, which is taken only since the
    // recovery; hence exit code 1 with both messages.
    QCOMPARE(s.codigo, 1);
    QVERIFY2(s.err.contains(QStringLiteral("recovered")), qPrintable(s.err));
    QVERIFY2(s.err.contains(QStringLiteral("RUN_01 exists already")), qPrintable(s.err));
    const QString test = QDir(d.path()).filePath(QStringLiteral("RUN_01.qx4"));
    QVERIFY(!QFileInfo::exists(diario));
    for (const auto &[k, v] : qx4::LeerCabecera(test).claves)
        if (k == u"lenght")
            QCOMPARE(v, QStringLiteral("300"));
    // One file left means RUN_01.qx4 alone: neither the journal nor a file of the new run.
    QCOMPARE(QDir(d.path()).entryList(QDir::Files).size(), 1);
}

QTEST_GUILESS_MAIN(TstQx4Tool)
#include "tst_qx4_tool.moc"
