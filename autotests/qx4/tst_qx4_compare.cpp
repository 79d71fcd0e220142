// `qx4 compare A B` run as a user runs it, on test files written as the program writes them:
// a test against itself differs by nothing anywhere; two known runs differ by what their own
// evaluated curves (`qx4 export-csv`) say, at every X step of the table; the outputs.
#include "salida_proceso.h"
#include "../runs/simulacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

using qx4test::Salida;

// A CSV output split into its heading cells and its rows of numbers; the rows do not include the
// heading.
struct Tabla {
    QStringList cabecera;
    std::vector<std::vector<double>> filas;
};

Tabla LeerCSV(const QString &texto)
{
    Tabla t;
    // Lines must end in CRLF: a text with bare line feeds would come back as one heading line and
    // no rows. Empty text gives an empty table.
    const QStringList lineas = texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lineas.isEmpty())
        return t;
    t.cabecera = lineas[0].split(u',');
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        std::vector<double> f;
        for (const QString &c : lineas[i].split(u','))
            f.push_back(c.toDouble());
        t.filas.push_back(f);
    }
    return t;
}

// A curve of the export: X column, value column; the value at X on the rising part (the last
// crossing before the largest X), linearly between the samples around it.
double En(const Tabla &t, int cx, int cv, double X)
{
    // The strict comparison keeps the first of several rows that share the largest X; the rows
    // after it, where X falls again, are never looked at.
    size_t fin = 0;
    for (size_t i = 0; i < t.filas.size(); ++i)
        if (t.filas[i][size_t(cx)] > t.filas[fin][size_t(cx)])
            fin = i;
    // Walks back from the peak, with i + 1 at most fin, so both samples exist. With the peak in
    // the first row, or no rows, the loop does not run.
    for (size_t i = fin; i-- > 0;) {
        const double x0 = t.filas[i][size_t(cx)], x1 = t.filas[i + 1][size_t(cx)];
        // Either order is accepted, since X can dip briefly between two samples while the run as a
        // whole rises.
        if ((x0 <= X && X <= x1) || (x1 <= X && X <= x0)) {
            const double y0 = t.filas[i][size_t(cv)], y1 = t.filas[i + 1][size_t(cv)];
            // For X = 3000 between samples at 2990 (value 40) and 3010 (value 42) this gives 40 +
            // 2 * 10 / 20 = 41. Two samples with the same X would divide by zero, hence the
            // separate case.
            return x1 == x0 ? y1 : y0 + (y1 - y0) * (X - x0) / (x1 - x0);
        }
    }
    // An X outside the rising part gives NaN. Comparisons with NaN are false, so the tolerance
    // check in dosEnsayos() fails for such a row instead of letting it through.
    return std::nan("");
}

// A word of the page as pdftotext -bbox gives it.
struct Palabra {
    // Left edge, top edge and right edge; y grows down the page. The top groups words into rows
    // and the right edge assigns them to right-aligned columns.
    double x1, y1, x2;
    QString texto;
};

// Keeps the words in the order of the HTML, which need not be the order on the page, so the caller
// sorts or groups them by position.
std::vector<Palabra> Palabras(const QString &html)
{
    std::vector<Palabra> r;
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (const QRegularExpressionMatch &m : re.globalMatch(html))
        r.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4)});
    return r;
}

} // namespace

class tst_qx4_compare : public QObject {
    Q_OBJECT
private:
    // Holds every file the tests write and is deleted with the test object.
    QTemporaryDir dir_;
    QString ini_, a_, b_;

    // Runs in the temporary directory, so the bare file names in mal_data() resolve to the files
    // made by initTestCase(). The settings file goes before the command, so that each run uses the
    // test's own settings.
    Salida Ejecutar(const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        return qx4test::CorrerQx4(p, QStringList{QStringLiteral("--settings"), ini_} + args, 60000);
    }

private Q_SLOTS:
    // Qt Test runs this once before the other tests, and skips them if it fails; they all read the
    // two files written here.
    void initTestCase()
    {
        ini_ = dir_.filePath(QStringLiteral("settings.ini"));
        QVERIFY(simulacion::EscribirAjustes(ini_));
        a_ = dir_.filePath(QStringLiteral("A.qx4"));
        b_ = dir_.filePath(QStringLiteral("B.qx4"));
        // A keeps the defaults of the simulated run; B differs from it only in the two values set
        // below.
        simulacion::Marcha a, b;
        // B: the same engine with more torque high up (a freer exhaust), and a later peak.
        b.par_pico = 88;
        b.rpm_pico = 7000;
        QVERIFY(a.Escribir(a_, QStringLiteral("stock")));
        QVERIFY(b.Escribir(b_, QStringLiteral("exhaust")));
    }

    void consigoMismo_data()
    {
        QTest::addColumn<QString>("x");
        QTest::newRow("seconds") << "seconds";
        QTest::newRow("speed") << "speed";
        QTest::newRow("rpm") << "rpm";
    }
    void consigoMismo()
    {
        QFETCH(QString, x);
        const Salida s = Ejecutar({QStringLiteral("compare"), QStringLiteral("--x"), x, a_, a_});
        QCOMPARE(s.codigo, 0);
        const Tabla t = LeerCSV(s.out);
        // X, then power of the first test, of the second and their difference, then the same three
        // for torque.
        QCOMPARE(t.cabecera.size(), 7);
        QVERIFY(t.filas.size() > 5);
        for (const auto &f : t.filas) {
            QCOMPARE(f.size(), size_t(7));
            // QCOMPARE's tolerance for doubles is relative and vanishes at zero, so the difference
            // must be exactly 0.
            QCOMPARE(f[3], 0.0);
            QCOMPARE(f[6], 0.0);
            QCOMPARE(f[1], f[2]);
            QCOMPARE(f[4], f[5]);
        }
    }

    // Each row's values are the two tests' evaluated curves at that X, and the differences
    // theirs; the steps are the printed table's (250 rpm by default).
    void dosEnsayos_data()
    {
        QTest::addColumn<QString>("x");
        // The export keeps its column order whatever X is chosen, while the compare table has its
        // X in column 0; this says where to find the same quantity in the export.
        QTest::addColumn<int>("columna_x"); // of the CSV export
        QTest::newRow("rpm") << "rpm" << 2;
        QTest::newRow("speed") << "speed" << 1;
        QTest::newRow("seconds") << "seconds" << 0;
    }
    void dosEnsayos()
    {
        QFETCH(QString, x);
        QFETCH(int, columna_x);
        // B goes first, so columns 1 and 4 are B's, 2 and 5 are A's, and the differences are B
        // minus A.
        const Salida s = Ejecutar({QStringLiteral("compare"), QStringLiteral("--x"), x, b_, a_});
        QCOMPARE(s.codigo, 0);
        const Tabla t = LeerCSV(s.out);
        QVERIFY(t.filas.size() > 5);
        const QString ca = dir_.filePath(QStringLiteral("a.csv")), cb = dir_.filePath(QStringLiteral("b.csv"));
        QCOMPARE(Ejecutar({QStringLiteral("export-csv"), QStringLiteral("--x"), x, a_, QStringLiteral("-o"), ca}).codigo, 0);
        QCOMPARE(Ejecutar({QStringLiteral("export-csv"), QStringLiteral("--x"), x, b_, QStringLiteral("-o"), cb}).codigo, 0);
        QFile fa(ca), fb(cb);
        QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
        const Tabla ea = LeerCSV(QString::fromUtf8(fa.readAll())), eb = LeerCSV(QString::fromUtf8(fb.readAll()));
        // CSV export: time, speed, engine speed, power, torque.
        double suma_dpot = 0;
        for (const auto &f : t.filas) {
            const double X = f[0];
            const double pb = En(eb, columna_x, 3, X), pa = En(ea, columna_x, 3, X);
            const double tb = En(eb, columna_x, 4, X), ta = En(ea, columna_x, 4, X);
            const QByteArray donde = QByteArray::number(X);
            // One part in a thousand of the expected value, but never less than 0.001: at 80 it
            // allows 0.08, at 0.5 it allows 0.001. The floor keeps differences near zero from
            // needing an almost exact match.
            auto cerca = [](double u, double v) { return std::abs(u - v) <= 1e-3 * std::max(1.0, std::abs(v)); };
            QVERIFY2(cerca(f[1], pb), donde);
            QVERIFY2(cerca(f[2], pa), donde);
            // The expected difference comes from the two exported curves, not from the row's own
            // columns, so an error shared by the whole row would still show.
            QVERIFY2(cerca(f[3], pb - pa), donde);
            QVERIFY2(cerca(f[4], tb), donde);
            QVERIFY2(cerca(f[5], ta), donde);
            QVERIFY2(cerca(f[6], tb - ta), donde);
            suma_dpot += f[3];
        }
        // The sum, not each row, has to be positive: B may lie below A at some steps. A difference
        // taken the other way round would turn the sign.
        QVERIFY(suma_dpot > 0); // more torque: more power over the pull
        if (x == u"rpm")
            for (size_t i = 1; i < t.filas.size(); ++i)
                QCOMPARE(t.filas[i][0] - t.filas[i - 1][0], 250.0);
    }

    void salidas_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("inicio");
        QTest::newRow("csv") << "d.csv" << QByteArray("X (");
        QTest::newRow("pdf") << "d.pdf" << QByteArray("%PDF");
        // The hex escape ends at the P, which is not a hex digit, so the first byte is 0x89 and
        // the letters follow.
        QTest::newRow("png") << "d.png" << QByteArray("\x89PNG");
    }
    void salidas()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, inicio);
        // Only the file name changes between the cases, so the format has to follow from its
        // extension.
        const QString o = dir_.filePath(nombre);
        const Salida s = Ejecutar({QStringLiteral("compare"), QStringLiteral("--x"), QStringLiteral("rpm"), b_, a_,
                                   QStringLiteral("-o"), o});
        QVERIFY2(s.codigo == 0, qPrintable(s.err));
        QFile f(o);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Only the first bytes are read; a file shorter than the expected beginning compares
        // unequal.
        QVERIFY(f.read(inicio.size()) == inicio);
    }

    // The report's difference page (`report --compare`) holds the very table `compare`
    // gives for the pair: its rows read off the PDF, column by column under their headings
    // (right-aligned), equal the CSV's rows rounded to the page's decimals.
    void paginaDelInforme_data()
    {
        QTest::addColumn<QString>("x");
        QTest::newRow("rpm") << "rpm";
        QTest::newRow("speed") << "speed";
        QTest::newRow("seconds") << "seconds";
    }
    void paginaDelInforme()
    {
        QFETCH(QString, x);
        // Without the tool the page cannot be read back, so the case is skipped, not failed.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const Salida csv = Ejecutar({QStringLiteral("compare"), QStringLiteral("--x"), x, b_, a_});
        QCOMPARE(csv.codigo, 0);
        const Tabla t = LeerCSV(csv.out);
        QVERIFY(t.filas.size() > 5);
        const QString pdf = dir_.filePath(QStringLiteral("informe_%1.pdf").arg(x));
        const Salida r = Ejecutar({QStringLiteral("report"), QStringLiteral("--x"), x, b_, QStringLiteral("--compare"),
                                   a_, QStringLiteral("-o"), pdf});
        QVERIFY2(r.codigo == 0, qPrintable(r.err));
        QProcess p;
        // Only page 2, the difference page, is converted, and the final "-" sends the result to
        // standard output.
        const Salida texto = qx4test::CorrerProceso(
            p, pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                           QStringLiteral("2"), pdf, QStringLiteral("-")},
            60000);
        QCOMPARE(texto.codigo, 0);
        const std::vector<Palabra> w = Palabras(texto.out);

        // The heading row: both names twice; its seven words end where their columns end.
        const QString nombre_a = t.cabecera[1].section(u' ', 0, 0), nombre_b = t.cabecera[2].section(u' ', 0, 0);
        std::vector<Palabra> cabecera;
        for (const Palabra &a : w) {
            // Collects the words whose tops lie within one unit of this word's, which is one
            // printed line.
            std::vector<Palabra> fila;
            for (const Palabra &b : w)
                if (std::abs(b.y1 - a.y1) < 1)
                    fila.push_back(b);
            const auto nombres = std::count_if(fila.begin(), fila.end(), [&](const Palabra &b) {
                return b.texto == nombre_a.left(8) || b.texto == nombre_b.left(8);
            });
            // Both names appear twice in the headings, under power and under torque; a line that
            // names each test once gives 2 and is passed over.
            if (nombres == 4) {
                std::sort(fila.begin(), fila.end(), [](const Palabra &u, const Palabra &v) { return u.x1 < v.x1; });
                // Sorted from left to right, the last seven words are the column headings;
                // anything further left on that line is dropped.
                cabecera.assign(fila.end() - 7, fila.end());
                break;
            }
        }
        // Stops here if no heading line was found, before cabecera[0] is used below.
        QCOMPARE(cabecera.size(), size_t(7));
        // The rows below it: a number right under each heading's end.
        std::map<int, std::vector<QString>> filas;
        for (const Palabra &b : w) {
            // Skips the heading line and everything above it; the margin of one unit absorbs small
            // differences in height.
            if (b.y1 <= cabecera[0].y1 + 1)
                continue;
            bool ok = false;
            b.texto.toDouble(&ok);
            if (!ok)
                continue;
            // A number belongs to the column whose heading ends within 1.5 units of its own right
            // edge; numbers elsewhere on the page fit no column and are left out.
            for (int k = 0; k < 7; ++k)
                if (std::abs(b.x2 - cabecera[size_t(k)].x2) < 1.5) {
                    // Tenths of a unit, rounded to an integer, make the key: a top of 123.42 gives
                    // 1234. The map orders its keys, so the rows come out from top to bottom, as
                    // in the CSV.
                    auto &f = filas[int(std::lround(b.y1 * 10))];
                    // Keeps the cells already filled and leaves the others empty, so a number
                    // missing from the page is noticed in the check below.
                    f.resize(7);
                    f[size_t(k)] = b.texto;
                }
        }
        // Must hold before the loop, which steps through the CSV rows by index alongside the map.
        QCOMPARE(filas.size(), t.filas.size());
        size_t i = 0;
        for (const auto &[y, f] : filas) {
            // The index has already moved on when the messages are built, so they count rows from
            // 1 and columns from 0.
            const std::vector<double> &c = t.filas[i++];
            for (int k = 0; k < 7; ++k) {
                const QString &v = f[size_t(k)];
                QVERIFY2(!v.isEmpty(), qPrintable(QStringLiteral("row %1, column %2 is empty").arg(i).arg(k)));
                const qsizetype punto = v.indexOf(u'.');
                const int decimales = punto < 0 ? 0 : int(v.size() - punto - 1);
                // Half of the last printed decimal: "12.3" has one decimal and allows 0.05, "7000"
                // has none and allows 0.5. The tiny extra term covers floating-point error when a
                // value lies exactly on the rounding edge.
                const double media_unidad = 0.5 * std::pow(10.0, -decimales) + 1e-9;
                QVERIFY2(std::abs(v.toDouble() - c[size_t(k)]) <= media_unidad,
                         qPrintable(QStringLiteral("row %1, column %2: page %3, CSV %4")
                                        .arg(i).arg(k).arg(v).arg(c[size_t(k)])));
            }
        }
    }

    // A PNG of the report with its difference page holds both sheets, one below the other.
    void informePngDosHojas()
    {
        const QString uno = dir_.filePath(QStringLiteral("uno.png")), dos = dir_.filePath(QStringLiteral("dos.png"));
        QCOMPARE(Ejecutar({QStringLiteral("report"), b_, QStringLiteral("-o"), uno}).codigo, 0);
        const Salida s = Ejecutar({QStringLiteral("report"), b_, QStringLiteral("--compare"), a_, QStringLiteral("-o"), dos});
        QVERIFY2(s.codigo == 0, qPrintable(s.err));
        const QSize a = QImageReader(uno).size(), b = QImageReader(dos).size();
        // An unreadable image gives an invalid size, so this is checked before the size is used
        // for the comparison.
        QVERIFY(a.isValid());
        QCOMPARE(b, QSize(a.width(), 2 * a.height()));
    }

    // Code 2 stands for a call that is refused as given, code 1 for a file that is not there.
    void mal_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::newRow("one file") << QStringList{"compare", "A.qx4"} << 2;
        QTest::newRow("three files") << QStringList{"compare", "A.qx4", "B.qx4", "A.qx4"} << 2;
        QTest::newRow("other output") << QStringList{"compare", "A.qx4", "B.qx4", "-o", "x.txt"} << 2;
        QTest::newRow("output is an input") << QStringList{"compare", "A.qx4", "B.qx4", "-o", "B.qx4"} << 2;
        QTest::newRow("missing file") << QStringList{"compare", "A.qx4", "none.qx4"} << 1;
        QTest::newRow("report against itself") << QStringList{"report", "B.qx4", "--compare", "B.qx4", "-o", "r.pdf"} << 2;
        QTest::newRow("report against a missing file")
            << QStringList{"report", "A.qx4", "--compare", "none.qx4", "-o", "r.pdf"} << 1;
        QTest::newRow("report, output is the reference")
            << QStringList{"report", "A.qx4", "--compare", "B.qx4", "-o", "B.qx4"} << 2;
    }
    void mal()
    {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        // B.qx4 is the output in two of the cases; its bytes are taken before the run and compared
        // afterwards, so a refusal that comes only after the file was touched fails.
        const QByteArray antes = [&] {
            QFile f(b_);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const Salida s = Ejecutar(args);
        QCOMPARE(s.codigo, codigo);
        // Each failure must also say something on the error stream, not just return its code.
        QVERIFY(!s.err.isEmpty());
        QFile f(b_);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
    }
};

// No GUI application is needed here: the programs run as child processes, and QImageReader reads
// image sizes without one.
QTEST_GUILESS_MAIN(tst_qx4_compare)
#include "tst_qx4_compare.moc"
