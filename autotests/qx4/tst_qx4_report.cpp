// qx4 report and qx4 channels, run as a user runs them: the PDF read back with poppler's text
// extractor (text that can be selected), its pictures counted (the logo only: the chart is drawn
// as vectors), PNG pages, paper options, and outputs that cannot be written.
#include "salida_proceso.h"
#include "../runs/simulacion.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using qx4test::Salida;

// Runs a program, qx4 or a poppler tool, and hands back its result. An empty carpeta leaves the
// working directory of the test itself.
Salida Correr(const QString &programa, const QStringList &args, const QString &carpeta = QString(),
              const QProcessEnvironment &entorno = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    if (!carpeta.isEmpty())
        p.setWorkingDirectory(carpeta);
    return qx4test::CorrerProceso(p, programa, args, 120000);
}

} // namespace

// One temporary folder serves the slots: initTestCase puts the settings and the tests A and B in
// it, and the slots then write their outputs there. Checks that need a poppler program are skipped
// or left out where it is not installed.
class TstQx4Report : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pdfConTexto();
    void png();
    void papel_data();
    void papel();
    void salidasMalas_data();
    void salidasMalas();
    void uso_data();
    void uso();
    void sinLogo();
    void canales();
    void comaDecimal();

private:
    Salida Qx4(QStringList args, const QString &datos = QStringLiteral(QX4_DATA_DIR),
               const QProcessEnvironment &entorno = QProcessEnvironment::systemEnvironment());
    QString Poppler(const QString &programa);
    QTemporaryDir dir_;
    QString ini_, a_, b_;
};

// Puts --data and --settings before the command and runs in dir_, so relative names in args are
// found there. It reads ini_, so initTestCase has to come first. sinLogo passes its own datos,
// comaDecimal its own entorno.
Salida TstQx4Report::Qx4(QStringList args, const QString &datos, const QProcessEnvironment &entorno)
{
    args = QStringList{QStringLiteral("--data"), datos, QStringLiteral("--settings"), ini_} + args;
    return Correr(QStringLiteral(QX4_BIN_DIR "/qx4"), args, dir_.path(), entorno);
}

// Gives an empty string when the program is not in PATH, and each caller has to test for that
// before it runs it.
QString TstQx4Report::Poppler(const QString &programa)
{
    return QStandardPaths::findExecutable(programa);
}

void TstQx4Report::initTestCase()
{
    QVERIFY(QFileInfo::exists(QStringLiteral(QX4_BIN_DIR "/qx4")));
    ini_ = dir_.filePath(QStringLiteral("settings.ini"));
    QByteArray ini = simulacion::Ajustes();
    // The keys go directly under the heading, so that they belong to [main] wherever that section
    // stands; banco comes back in the page as Dyno: ROLLER-7. logo=1 is added at the very end and
    // so falls in whichever section simulacion::Ajustes() closes with.
    ini.replace("[main]\n", "[main]\nbanco=ROLLER-7\ncolumn4=A\n");
    QVERIFY(simulacion::EscribirAjustes(ini_, ini + "logo=1\n"));
    QDir(dir_.path()).mkdir(QStringLiteral("runs"));
    a_ = dir_.filePath(QStringLiteral("runs/A.qx4"));
    b_ = dir_.filePath(QStringLiteral("runs/B.qx4"));
    simulacion::Marcha a, b;
    b.relacion = 30;
    b.par_pico = 70;
    QVERIFY(a.Escribir(a_, QStringLiteral("first")));
    QVERIFY(b.Escribir(b_, QStringLiteral("second pull|new exhaust")));
    QDir(dir_.path()).mkdir(QStringLiteral("folder.pdf"));
}

void TstQx4Report::pdfConTexto()
{
    const QString texto = Poppler(QStringLiteral("pdftotext"));
    if (texto.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed; scripts/install-deps.sh installs it");
    const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
    // --x rpm has to match the qx4 results call further down, as each peak is printed together
    // with the x value where it lies.
    const Salida s = Qx4({QStringLiteral("report"), QStringLiteral("--x"), QStringLiteral("rpm"), a_, b_,
                          QStringLiteral("-o"), pdf});
    QCOMPARE(s.codigo, 0);
    QVERIFY2(s.err.isEmpty(), qPrintable(s.err));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    f.close();

    // -layout keeps the cells of a table row on one text line, which the search for rpm rows
    // needs; the last - sends the text to standard output.
    const Salida t = Correr(texto, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QCOMPARE(t.codigo, 0);
    const QString &txt = t.out;
    // The English texts of the language file, the bench and both tests.
    for (const char *esperado : {"Dyno: ROLLER-7", "Roller inertia: 4.6", "Max. power", "Max. torque", "TEMP",
                                 "Humidity", "Pressure", "Values of test: B", "Power", "Torque", "second pull",
                                 "new exhaust", "1000.0 mbar", "25.0 \u00baC"})
        QVERIFY2(txt.contains(QString::fromUtf8(esperado)), esperado);
    // The peak values of the tests' rows, as qx4 results shows them.
    const Salida r = Qx4({QStringLiteral("results"), QStringLiteral("--json"), QStringLiteral("--x"),
                          QStringLiteral("rpm"), a_, b_});
    QCOMPARE(r.codigo, 0);
    const QJsonArray filas = QJsonDocument::fromJson(r.out.toUtf8()).array();
    // Without this count an empty or unreadable answer would let the loop below pass with nothing
    // checked.
    QCOMPARE(filas.size(), 2);
    // Each cell is looked up whole, peak and x value joined by a slash, so the report has to
    // format and round it just as the results command does.
    for (const auto &v : filas) {
        const QString pico = v.toObject().value(QStringLiteral("row")).toObject().value(QStringLiteral("col_pot_max")).toString();
        QVERIFY2(txt.contains(pico), qPrintable(pico));
    }
    // Table rows every 250 rpm of engine speed.
    QVERIFY(txt.contains(QRegularExpression(QStringLiteral("\\n\\s*(2250|2500|2750)\\s+\\d+\\.\\d"))));

    // Pictures: the logo, and nothing else (the chart is lines and text).
    const QString imagenes = Poppler(QStringLiteral("pdfimages"));
    if (!imagenes.isEmpty()) {
        const Salida i = Correr(imagenes, {QStringLiteral("-list"), pdf});
        QCOMPARE(i.codigo, 0);
        // pdfimages lists a transparency mask on a line of its own, so a logo stored with one
        // would make four lines and fail here.
        const QStringList l = i.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(l.size(), 2 + 1); // two heading lines, one picture
    }
}

void TstQx4Report::png()
{
    const QString png = dir_.filePath(QStringLiteral("report.png"));
    const Salida s = Qx4({QStringLiteral("report"), a_, QStringLiteral("-o"), png});
    QCOMPARE(s.codigo, 0);
    // A4 is 210 x 297 mm: 210 / 25.4 * 150 = 1240.2 and 297 / 25.4 * 150 = 1753.9, and both
    // rounded up give the 1241 x 1754 expected below.
    QImage im(png);
    QVERIFY(!im.isNull());
    // A4 at 150 dpi, white paper, the logo's dark ring at the top left.
    QCOMPARE(im.size(), QSize(1241, 1754));
    QCOMPARE(im.pixelColor(im.width() - 5, im.height() - 5), QColor(Qt::white));
    int oscuros = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 150; ++x)
            oscuros += qGray(im.pixel(x, y)) < 80;
    QVERIFY(oscuros > 500);
}

void TstQx4Report::papel_data()
{
    QTest::addColumn<QStringList>("opciones");
    QTest::addColumn<QString>("tamano");
    // pdfinfo gives points, 72 to the inch: letter is 8.5 x 11 inches, 612 x 792, and landscape
    // swaps the two.
    QTest::newRow("a4") << QStringList{} << "595 x 842 pts (A4)";
    QTest::newRow("letter landscape") << QStringList{"--paper", "letter", "--landscape"} << "792 x 612 pts (letter)";
}

void TstQx4Report::papel()
{
    QFETCH(QStringList, opciones);
    QFETCH(QString, tamano);
    const QString info = Poppler(QStringLiteral("pdfinfo"));
    if (info.isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    const QString pdf = dir_.filePath(QStringLiteral("paper.pdf"));
    const Salida s = Qx4(QStringList{QStringLiteral("report")} + opciones + QStringList{a_, QStringLiteral("-o"), pdf});
    QCOMPARE(s.codigo, 0);
    const Salida i = Correr(info, {pdf});
    // The run of spaces is pdfinfo's own padding and must match exactly. It prints fractions as
    // well, so a page of 595.276 x 841.89 would fail the a4 row.
    QVERIFY2(i.out.contains(QStringLiteral("Page size:       ") + tamano), qPrintable(i.out));
}

void TstQx4Report::salidasMalas_data()
{
    QTest::addColumn<QString>("salida");
    QTest::newRow("missing folder") << "no/such/folder/out.pdf";
    QTest::newRow("a file as folder") << "settings.ini/out.pdf";
    QTest::newRow("a folder as file") << "folder.pdf";
    // /proc takes no new files from anybody, root included, whereas a folder with its write
    // permission removed would not stop root.
    QTest::newRow("unwritable folder") << "/proc/out.pdf";
    QTest::newRow("png in a missing folder") << "no/such/folder/out.png";
}

void TstQx4Report::salidasMalas()
{
    QFETCH(QString, salida);
    // Hidden entries are listed too, so a temporary file with a leading dot left by a failed write
    // would show in the comparison below.
    const QStringList antes = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const Salida s = Qx4({QStringLiteral("report"), a_, QStringLiteral("-o"), salida});
    QCOMPARE(s.codigo, 1);
    // Only the first part of the path is looked for in the message: no for no/such/folder/out.pdf,
    // settings.ini for settings.ini/out.pdf.
    QVERIFY2(s.err.startsWith(QStringLiteral("qx4: ")) && s.err.contains(salida.section(u'/', 0, 0)), qPrintable(s.err));
    // Nothing left behind.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), antes);
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/out.pdf")));
}

void TstQx4Report::uso_data()
{
    // Exit code 2 stands for a command line that cannot be followed, 1 for one that is in order
    // but names a test or channel that is not there.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("no output") << QStringList{"report", "runs/A.qx4"} << 2 << "-o OUT";
    QTest::newRow("other format") << QStringList{"report", "runs/A.qx4", "-o", "x.jpg"} << 2 << "OUT.pdf or OUT.png";
    QTest::newRow("paper") << QStringList{"report", "--paper", "a3", "runs/A.qx4", "-o", "x.pdf"} << 2 << "--paper";
    QTest::newRow("no files") << QStringList{"report", "-o", "x.pdf"} << 2 << "at least one file";
    QTest::newRow("unknown option") << QStringList{"report", "--bogus", "runs/A.qx4", "-o", "x.pdf"} << 2 << "--bogus";
    QTest::newRow("evaluation option") << QStringList{"report", "--x", "sideways", "runs/A.qx4", "-o", "x.pdf"} << 2
                                       << "--x";
    QTest::newRow("missing test") << QStringList{"report", "runs/NONE.qx4", "-o", "x.pdf"} << 1 << "no such file";
    QTest::newRow("channels: two files") << QStringList{"channels", "runs/A.qx4", "runs/B.qx4", "-o", "c.png"} << 2
                                         << "one file";
    QTest::newRow("channels: no such channel") << QStringList{"channels", "--channel", "J", "runs/A.qx4", "-o", "c.png"}
                                               << 1 << "no channel J";
}

void TstQx4Report::uso()
{
    QFETCH(QStringList, args);
    QFETCH(int, codigo);
    QFETCH(QString, mensaje);
    const Salida s = Qx4(args);
    QCOMPARE(s.codigo, codigo);
    QVERIFY2(s.err.contains(mensaje), qPrintable(s.err));
    QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("x.pdf"))));
}

void TstQx4Report::sinLogo()
{
    // The program folder without its logo: a warning, and the page without it.
    QTemporaryDir datos;
    for (const QString &f : QDir(QStringLiteral(QX4_DATA_DIR)).entryList(QDir::Files))
        if (f != u"logo.gif")
            QVERIFY(QFile::copy(QStringLiteral(QX4_DATA_DIR "/") + f, datos.filePath(f)));
    const QString pdf = dir_.filePath(QStringLiteral("nologo.pdf"));
    const Salida s = Qx4({QStringLiteral("report"), a_, QStringLiteral("-o"), pdf}, datos.path());
    QCOMPARE(s.codigo, 0);
    QVERIFY2(s.err.contains(QStringLiteral("warning")) && s.err.contains(QStringLiteral("logo.gif")), qPrintable(s.err));
    QVERIFY(QFileInfo::exists(pdf));
    const QString imagenes = Poppler(QStringLiteral("pdfimages"));
    if (!imagenes.isEmpty()) {
        const Salida i = Correr(imagenes, {QStringLiteral("-list"), pdf});
        QCOMPARE(i.out.split(u'\n', Qt::SkipEmptyParts).size(), 2); // headings only
    }
}

void TstQx4Report::canales()
{
    const QString png = dir_.filePath(QStringLiteral("channels.png"));
    const Salida s = Qx4({QStringLiteral("channels"), QStringLiteral("--size"), QStringLiteral("800x500"), a_,
                          QStringLiteral("-o"), png});
    QCOMPARE(s.codigo, 0);
    QImage im(png);
    QCOMPARE(im.size(), QSize(800, 500));
    // Black plot with the yellow curve of the selected roller channel.
    QCOMPARE(im.pixelColor(799, 0), QColor(Qt::black));
    // Only pure yellow counts; pixels at the curve's edge that smoothing would blend with the
    // black are left out. The picture has 400000 pixels in all.
    int amarillos = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            amarillos += im.pixel(x, y) == qRgb(255, 255, 0);
    QVERIFY(amarillos > 300);
    // Its printed page as PDF.
    const QString pdf = dir_.filePath(QStringLiteral("channels.pdf"));
    QCOMPARE(Qx4({QStringLiteral("channels"), a_, QStringLiteral("-o"), pdf}).codigo, 0);
    const QString texto = Poppler(QStringLiteral("pdftotext"));
    if (!texto.isEmpty()) {
        const Salida t = Correr(texto, {pdf, QStringLiteral("-")});
        // The channels page is checked for Spanish headings, while the report is checked for the
        // English texts.
        QVERIFY2(t.out.contains(QStringLiteral("ENSAYO: A")) && t.out.contains(QStringLiteral("CANALES:")), qPrintable(t.out));
    }
}

void TstQx4Report::comaDecimal()
{
    // A user whose locale writes a decimal comma gets the same page.
    const QString texto = Poppler(QStringLiteral("pdftotext"));
    if (texto.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    // LC_ALL overrides LANG and the single LC_ variables, so whatever the tester has set there
    // cannot win.
    e.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    const QString pdf = dir_.filePath(QStringLiteral("komma.pdf"));
    QCOMPARE(Qx4({QStringLiteral("report"), a_, QStringLiteral("-o"), pdf}, QStringLiteral(QX4_DATA_DIR), e).codigo, 0);
    const Salida t = Correr(texto, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(t.out.contains(QStringLiteral("1000.0 mbar")) && t.out.contains(QStringLiteral("Roller inertia: 4.6")),
             qPrintable(t.out));
    // With a decimal comma the pressure would read 1000,0. The check above would also pass with
    // both forms on the page, so the wrong one is ruled out here.
    QVERIFY(!t.out.contains(QStringLiteral("1000,0")));
}

QTEST_GUILESS_MAIN(TstQx4Report)
#include "tst_qx4_report.moc"
