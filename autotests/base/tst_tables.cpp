// The small tables beside the program: channels, language, inertia, lambda, colours, and the
// desktop registration. Each reader must survive whatever a user or a disk puts in the file.
#include "app/association.h"
#include "app/core.h"
#include "base/channel_table.h"
#include "base/colours.h"
#include "base/language.h"
#include "base/lookup_tables.h"
#include "base/settings_store.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace qx4;

namespace {

// Replaces the whole file. The bytes are on disk when it returns, because f closes as it goes out
// of scope, so a reader may open the path at once. A failed QVERIFY leaves only this helper, not
// the test that called it.
void escribir(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Repeats the template n times with CR LF ends and puts the line number, counted from 0, in place
// of each "%n": lineas(2, "%n;t%n") gives "0;t0" and "1;t1". A plain n in a template stays as it
// is.
QByteArray lineas(int n, const char *plantilla)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += QByteArray(plantilla).replace("%n", QByteArray::number(i)) + "\r\n";
    return b;
}

} // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once for each row. Every
// run works in its own temporary folder, and that is where the tests write their tables and
// settings.
class tst_tables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void canales_data();
    void canales();
    void canalesSinFichero();
    void canalesCelulaDesdeAjustes();
    void canalesIdaYVuelta();
    void canalesFicheroEnorme();
    void canalesDiscoLleno();
    void mapaCanales_data();
    void mapaCanales();
    void idioma_data();
    void idioma();
    void idiomaSinFichero();
    void nombresDeTextos_data();
    void nombresDeTextos();
    void aplicarTextos();
    void inercias_data();
    void inercias();
    void lambdas();
    void tablasSinFichero();
    void tablasQueNoSonFicheros_data();
    void tablasQueNoSonFicheros();
    void colores();
    void asociacion();
    void datosDelPrograma();

private:
    QString ruta(const char *n) const { return dir_->filePath(QLatin1String(n)); }
    QString ruta(const QString &n) const { return dir_->filePath(n); }
    // Owns the folder of the current run. Replacing it deletes the previous folder with all its
    // files.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Runs before every test and every data row, so no channels.ini or s.ini of one row can be read by
// the next.
void tst_tables::init() { dir_ = std::make_unique<QTemporaryDir>(); }

void tst_tables::canales_data()
{
    QTest::addColumn<QByteArray>("fichero");
    // The index of the last line read, not a count: two lines give 1, a single line gives 0.
    QTest::addColumn<int>("num_canales");
    QTest::addColumn<int>("canal");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<float>("vmax");
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("decimales");
    QTest::newRow("full line") << QByteArray("0|Roller|rpm|6000|1|0|\r\n1|Engine|rpm|20000|1|0|\r\n")
                               << 1 << 1 << "1" << "Engine" << 20000.f << 1.f << 0;
    // The fields are code, name, unit, maximum, factor and decimals. A factor of 0 never reaches
    // the table; 0.1 takes its place.
    QTest::newRow("factor 0 reads as 0.1") << QByteArray("A|Exhaust|C|1200|0|1|\r\n") << 0 << 0 << "A" << "Exhaust" << 1200.f << 0.1f << 1;
    // Missing fields read as empty text or 0, and the factor then becomes 0.1 by the rule for
    // zero.
    QTest::newRow("no separator") << QByteArray("Z\r\n") << 0 << 0 << "Z" << "" << 0.f << 0.1f << 0;
    // Words in the numeric fields count as 0 and do not reject the line.
    QTest::newRow("text in numbers") << QByteArray("B|x|y|abc|def|ghi|\r\n") << 0 << 0 << "B" << "x" << 0.f << 0.1f << 0;
    // All that follows the comma is lost, not just the rest of the name: the 150 is never seen, so
    // the maximum is 0 and the factor 0.1.
    QTest::newRow("comma ends the line") << QByteArray("C|Oil, hot|C|150|1|0|\r\n") << 0 << 0 << "C" << "Oil" << 0.f << 0.1f << 0;
    // The decimals are rounded, not cut: 2.6 gives 3. A small factor such as 0.001 is kept, since
    // only zero is replaced.
    QTest::newRow("decimals rounded") << QByteArray("J|Lambda|-|2|0.001|2.6|\r\n") << 0 << 0 << "J" << "Lambda" << 2.f << 0.001f << 3;
    // Unlike the language files, this table accepts a bare LF as line end and a last line without
    // any.
    QTest::newRow("LF only, no final end") << QByteArray("0|R|rpm|1|1|0|\n1|E|rpm|2|1|0|") << 1 << 1 << "1" << "E" << 2.f << 1.f << 0;
    QTest::newRow("twelve lines") << lineas(12, "%n|n|u|1|1|0|") << 11 << 11 << "11" << "n" << 1.f << 1.f << 0;
    QTest::newRow("only 41 lines read") << lineas(60, "%n|n|u|1|1|0|") << 40 << 40 << "40" << "n" << 1.f << 1.f << 0;
    // One byte is one character here. The literal is split after \xba because C is a hex digit and
    // would become part of the escape.
    QTest::newRow("latin-1 bytes") << QByteArray("A|Temp\xe9" "rature|\xba" "C|1|1|0|\r\n") << 0 << 0 << "A"
                                   << QString::fromLatin1("Temp\xe9rature") << 1.f << 1.f << 0;
}

void tst_tables::canales()
{
    QFETCH(QByteArray, fichero);
    QFETCH(int, num_canales);
    QFETCH(int, canal);
    escribir(ruta("channels.ini"), fichero);
    // No s.ini exists yet, so the store is empty and the values can come only from the table.
    AlmacenAjustes a(ruta("s.ini"));
    TablaCanales t;
    QVERIFY(LeerCanales(t, ruta("channels.ini"), a).ok);
    QCOMPARE(t.num_canales, num_canales);
    QTEST(t.codigo_canal[canal], "codigo");
    QTEST(t.nombre_canal[canal], "nombre");
    QTEST(t.vmax_canal[canal], "vmax");
    QTEST(t.factor_canal[canal], "factor");
    // QTEST needs the type of the column, which is int, hence the cast.
    QTEST(int(t.opcion_canal[canal]), "decimales");
}

void tst_tables::canalesSinFichero()
{
    AlmacenAjustes a(ruta("s.ini"));
    TablaCanales t;
    const ResultadoCanales r = LeerCanales(t, ruta("missing.ini"), a);
    QVERIFY(!r.ok);
    // The message names the table by its usual name in capitals, though the path asked for was
    // missing.ini.
    QCOMPARE(r.mensaje, QStringLiteral("file: CHANNELS.INI not found!"));

    // The program ends on it: the core reports it and refuses to go on.
    Nucleo n(dir_->path(), a);
    // dir_ holds no tables at all, so other messages may stand in the log too; the check looks
    // only for this one.
    QVERIFY(!n.CargarTablas());
    QVERIFY(n.avisos->registro.join(u'\n').contains(QStringLiteral("file: CHANNELS.INI not found!")));
}

void tst_tables::canalesCelulaDesdeAjustes()
{
    escribir(ruta("channels.ini"), "0|R|rpm|1|1|0|\r\nI|Load cell|Nm|2000|0.1|1|\r\n");
    {
        // The inner block matters: QSettings writes its pending values when it is destroyed, so
        // s.ini is complete before the store opens it.
        QSettings s(ruta("s.ini"), QSettings::IniFormat);
        s.setValue(QStringLiteral("channels/I_factor"), QStringLiteral("0.25"));
        s.setValue(QStringLiteral("channels/I_vmax"), QStringLiteral("500"));
    }
    AlmacenAjustes a(ruta("s.ini"));
    TablaCanales t;
    QVERIFY(LeerCanales(t, ruta("channels.ini"), a).ok);
    // The position of the line in the file, counted from 0.
    QCOMPARE(t.linea_canalI, 1);
    QCOMPARE(t.factor_canal[1], 0.25f);
    QCOMPARE(t.vmax_canal[1], 500.f);
}

void tst_tables::canalesIdaYVuelta()
{
    escribir(ruta("channels.ini"),
             "0|Roller|rpm|6000|1|0|\r\n1|Engine|rpm|20000|1|0|\r\n2|Power|CV|1000|1|1|\r\n"
             "A|Exhaust|\xba" "C|1200|1|0|\r\nI|Load|Nm|2000|0.1|1|\r\nJ|Lambda|-|2|0.001|2|\r\n");
    AlmacenAjustes a(ruta("s.ini"));
    TablaCanales t;
    QVERIFY(LeerCanales(t, ruta("channels.ini"), a).ok);
    // Index 3 is the line with code A.
    t.nombre_canal[3] = QStringLiteral("EGT, front"); // a comma would cut the line on reading
    QString err;
    QVERIFY(EscribirCanales(t, ruta("channels.ini"), a, &err));
    QFile f(ruta("channels.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The raw bytes are checked before reading back, so that a change in number format or line
    // ends shows even if the reader would accept it.
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("0|Roller|rpm|6000|1|0|\r\n"));
    QVERIFY(bytes.contains("J|Lambda|-|2|0.001|2|\r\n"));
    TablaCanales u;
    QVERIFY(LeerCanales(u, ruta("channels.ini"), a).ok);
    QCOMPARE(u.num_canales, t.num_canales);
    // The last index is included, as num_canales is not a count. Names are left out of the loop
    // because the one at 3 comes back changed.
    for (int i = 0; i <= t.num_canales; ++i) {
        QCOMPARE(u.codigo_canal[i], t.codigo_canal[i]);
        QCOMPARE(u.unidad_canal[i], t.unidad_canal[i]);
        QCOMPARE(u.vmax_canal[i], t.vmax_canal[i]);
        QCOMPARE(u.factor_canal[i], t.factor_canal[i]);
        QCOMPARE(u.opcion_canal[i], t.opcion_canal[i]);
    }
    // The writer puts a space where the comma was. With the space already there, two remain.
    QCOMPARE(u.nombre_canal[3], QStringLiteral("EGT  front"));
    QCOMPARE(a.GetSetting(QStringLiteral("channels"), QStringLiteral("I_factor")), QStringLiteral("0.1"));
}

void tst_tables::canalesFicheroEnorme()
{
    // 100 MB of one endless line: read bounded, never held whole.
    QFile f(ruta("channels.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Growing the file by resize fills it with zero bytes, among which there is no line end.
    QVERIFY(f.resize(100 << 20));
    f.close();
    AlmacenAjustes a(ruta("s.ini"));
    TablaCanales t;
    QVERIFY(LeerCanales(t, ruta("channels.ini"), a).ok);
    QCOMPARE(t.num_canales, 0);
}

void tst_tables::canalesDiscoLleno()
{
#ifdef Q_OS_UNIX
    // A full disk, as far as this process goes: the table is not reported as written and the
    // old file stays as it was.
    const QByteArray viejo = lineas(41, "%n|A long channel name to fill the file|unit|1000|1|0|");
    escribir(ruta("channels.ini"), viejo);
    AlmacenAjustes a(ruta("s.ini"));
    TablaCanales t;
    QVERIFY(LeerCanales(t, ruta("channels.ini"), a).ok);
    // Each of the 41 names grows by 19 characters, 779 bytes in all, so the new table cannot fit
    // in the size of the old one.
    for (int i = 0; i <= t.num_canales; ++i)
        t.nombre_canal[i] += QStringLiteral(" and some more text");
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit antes{};
    getrlimit(RLIMIT_FSIZE, &antes);
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again afterwards.
    rlimit limite = antes;
    limite.rlim_cur = rlim_t(viejo.size());
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
    QString err;
    // The result is kept and checked later: a QVERIFY that failed here would leave the function
    // with the limit still in force for the rest of the run.
    const bool ok = EscribirCanales(t, ruta("channels.ini"), a, &err);
    setrlimit(RLIMIT_FSIZE, &antes);
    QVERIFY(!ok);
    QVERIFY(!err.isEmpty());
    QFile f(ruta("channels.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Byte for byte the old table: a failed write must not leave it cut short or half replaced.
    QCOMPARE(f.readAll(), viejo);
#endif
}

void tst_tables::mapaCanales_data()
{
    // One character for each recorded column, in the order of the columns.
    QTest::addColumn<QString>("codigos");
    QTest::addColumn<int>("columnas");
    QTest::addColumn<int>("colA");
    QTest::addColumn<int>("colJ");
    QTest::newRow("roller only") << "0" << 1 << -1 << -1;
    // The position in the string is the column: 0 and 1 take columns 0 and 1, A takes 2 and J
    // takes 3, four in all.
    QTest::newRow("engine and two") << "01AJ" << 4 << 2 << 3;
    // A code that no line of the table has is skipped and does not add to the number of columns.
    QTest::newRow("unknown codes") << "0XYZ" << 1 << -1 << -1;
    // The roller keeps column 0 even when no codes are given, so the result is never below 1 in
    // these rows.
    QTest::newRow("empty") << "" << 1 << -1 << -1;
}

void tst_tables::mapaCanales()
{
    QFETCH(QString, codigos);
    TablaCanales t;
    t.num_canales = 5;
    // Index 3 has an empty code, as a blank line in the table would.
    const char *cods[] = {"0", "1", "A", "", "J", "I"};
    for (int i = 0; i <= 5; ++i)
        t.codigo_canal[i] = QLatin1String(cods[i]);
    QTEST(MapaCanales(t, codigos), "columnas");
    QTEST(t.columna_canalA, "colA");
    QTEST(t.columna_canalJ, "colJ");
    // Holds for every row, the empty one included.
    QCOMPARE(int(t.columna_canal[0]), 0);
    QVERIFY(t.canal_presente[0]);
    // A line without a code never gets a column.
    QCOMPARE(int(t.columna_canal[3]), -1);
}

void tst_tables::idioma_data()
{
    QTest::addColumn<QByteArray>("fichero");
    // Entries are numbered from 1 in the order of the file; the label before the semicolon plays
    // no part in the number.
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("texto");
    QTest::newRow("lines without ; give no entry")
        << QByteArray("a;First\r\nnothing here\r\nb;Second\r\n") << 2 << "Second";
    // Only the first semicolon separates; later ones belong to the text.
    QTest::newRow("text after first ;") << QByteArray("x;a;b\r\n") << 1 << "a;b";
    // Here an entry counts only once its CR LF is read, so "b;Two" is dropped and entry 2 stays
    // empty.
    QTest::newRow("last line without CR LF ignored") << QByteArray("a;One\r\nb;Two") << 2 << "";
    QTest::newRow("LF alone is no line end") << QByteArray("a;One\nb;Two\r\n") << 1 << "One\nb;Two";
    // A line starting with # ends the texts. What follows is matched with channel codes instead.
    QTest::newRow("channel section is not text") << QByteArray("a;One\r\n#\r\nb;Two\r\n") << 2 << "";
    // Labels start at 0 and entries at 1, so entry 250 holds "t249". The last 50 lines are
    // dropped.
    QTest::newRow("beyond 250 ignored") << lineas(300, "%n;t%n") << 250 << "t249";
    QTest::newRow("latin-1") << QByteArray("a;Relaci\xf3n\r\n") << 1 << QString::fromLatin1("Relaci\xf3n");
}

void tst_tables::idioma()
{
    QFETCH(QByteArray, fichero);
    QFETCH(int, indice);
    escribir(ruta("Test.lan"), fichero);
    Idioma id;
    TablaCanales t;
    QVERIFY(LeerIdioma(id, t, dir_->path(), QStringLiteral("Test")).ok);
    QTEST(id.Texto(indice), "texto");
    // Numbers outside the table give an empty text, so callers need not check the range.
    QCOMPARE(id.Texto(0), QString());
    QCOMPARE(id.Texto(9999), QString());
}

void tst_tables::idiomaSinFichero()
{
    Idioma id;
    // Set beforehand to show that a failed read leaves the loaded texts alone.
    id.textos[1] = QStringLiteral("kept");
    TablaCanales t;
    ResultadoIdioma r = LeerIdioma(id, t, dir_->path(), QStringLiteral("English"));
    QVERIFY(!r.ok);
    QCOMPARE(r.mensaje, QStringLiteral("file: ENGLISH.LAN not found!"));
    QCOMPARE(id.Texto(1), QStringLiteral("kept"));
    // A language setting cannot point outside the program's folder.
    escribir(ruta("x.lan"), "a;b\r\n");
    QVERIFY(!LeerIdioma(id, t, dir_->path() + QStringLiteral("/sub"), QStringLiteral("../x")).ok);
    // Channel names come from the channel section.
    escribir(ruta("Chan.lan"), "a;b\r\n# channels\r\nA;Abgas\r\nQ;nobody\r\n");
    // Index 0 has no code here. The name must go to index 1 by its code A, not by its place in the
    // section, and Q, which no channel has, is ignored.
    t.num_canales = 1;
    t.codigo_canal[1] = QStringLiteral("A");
    t.nombre_canal[1] = QStringLiteral("Exhaust");
    QVERIFY(LeerIdioma(id, t, dir_->path(), QStringLiteral("Chan")).ok);
    QCOMPARE(t.nombre_canal[1], QStringLiteral("Abgas"));
}

void tst_tables::nombresDeTextos_data()
{
    QTest::addColumn<QString>("idioma");
    QTest::newRow("English") << QStringLiteral("English");
    QTest::newRow("Spanish") << QStringLiteral("Spanish");
}

// The code's name of a text is the label of its entry in the shipped files, and that entry is the
// one of its number: a line added or removed in a file, or a number changed in textos.h, shows here.
void tst_tables::nombresDeTextos()
{
    QFETCH(QString, idioma);
    QFile lan(QStringLiteral(QX4_DATA_DIR "/") + idioma + QStringLiteral(".lan"));
    QVERIFY(lan.open(QIODevice::ReadOnly));
    // The empty first element makes the list index equal to the entry number, which starts at 1.
    QStringList etiquetas{QString()}; // entry i at [i]
    // Splitting at LF leaves a CR at the end of each line, which does no harm because only the
    // part before the semicolon is kept.
    for (const QByteArray &linea : lan.readAll().split('\n')) {
        if (linea.startsWith('#'))
            break;
        if (linea.contains(';'))
            etiquetas << QString::fromLatin1(linea.left(linea.indexOf(';')));
    }
    // The files must fill the table exactly; one entry more or less fails before any name is
    // compared.
    QCOMPARE(etiquetas.size(), kMaxTextos + 1);

    QFile cabecera(QStringLiteral(QX4_DATA_DIR "/../src/base/textos.h"));
    QVERIFY(cabecera.open(QIODevice::ReadOnly | QIODevice::Text));
    static const QRegularExpression nombre(QStringLiteral("constexpr int (k\\w+) = (\\d+);"));
    int nombres = 0;
    // Each constant of the header is taken as name and number, and nombres counts them.
    for (auto it = nombre.globalMatch(QString::fromUtf8(cabecera.readAll())); it.hasNext(); ++nombres) {
        const QRegularExpressionMatch m = it.next();
        const int i = m.captured(2).toInt();
        // Must come before etiquetas[i] is read, as a number out of range would index past the
        // list.
        QVERIFY2(i >= 1 && i <= kMaxTextos, qPrintable(m.captured(0)));
        // "034 mnRun" is named kMnRun; "chkprint_colors" kChkprintColors.
        const QStringList e = etiquetas[i].split(u' ');
        // The label repeats its own number, as in "034", which reads as 34. A shifted line is
        // caught here even if the names happen to agree.
        QCOMPARE(e.value(0).toInt(), i);
        QString esperado = QStringLiteral("k");
        for (const QString &parte : e.value(1).split(u'_'))
            esperado += parte.left(1).toUpper() + parte.mid(1);
        QCOMPARE(m.captured(1), esperado);
    }
    // If the pattern stopped matching the header, the loop would check nothing and pass; this
    // count prevents that.
    QVERIFY(nombres > 200);
}

void tst_tables::aplicarTextos()
{
    Idioma id;
    // The part before ~ is the caption, the part after it the tooltip.
    id.textos[10] = QStringLiteral("&Start~Start a run");
    // With nothing before ~, the widget keeps its own caption and gets only the tooltip.
    id.textos[11] = QStringLiteral("~Only a tip");
    id.textos[12] = QStringLiteral("Window");
    QWidget form;
    form.setProperty("Tag", 12);
    // The form owns its children and deletes them when it leaves scope.
    auto *b = new QPushButton(QStringLiteral("old"), &form);
    b->setProperty("Tag", 10);
    auto *l = new QLabel(QStringLiteral("label"), &form);
    l->setProperty("Tag", 11);
    auto *sinTexto = new QLabel(QStringLiteral("own caption"), &form);
    // Entry 99 has no text. A child widget then keeps its caption, while a form with the same tag
    // loses its title, as the end of this test shows.
    sinTexto->setProperty("Tag", 99);
    auto *sinTag = new QLabel(QStringLiteral("untagged"), &form);
    AplicarTextos(id, &form);
    QCOMPARE(form.windowTitle(), QStringLiteral("Window"));
    QCOMPARE(b->text(), QStringLiteral("&Start"));
    QCOMPARE(b->toolTip(), QStringLiteral("Start a run"));
    QCOMPARE(l->text(), QStringLiteral("label"));
    QCOMPARE(l->toolTip(), QStringLiteral("Only a tip"));
    QCOMPARE(sinTexto->text(), QStringLiteral("own caption"));
    QCOMPARE(sinTag->text(), QStringLiteral("untagged"));
    // A form tagged with an empty entry loses its caption.
    form.setProperty("Tag", 99);
    AplicarTextos(id, &form);
    QCOMPARE(form.windowTitle(), QString());
}

void tst_tables::inercias_data()
{
    QTest::addColumn<double>("cc");
    QTest::addColumn<QString>("inercia");
    // The first row whose bound is not below the engine size is taken: 125 still belongs to the
    // row of 125.
    QTest::newRow("exact") << 125.0 << "0.05";
    // 126 passes the first bound and falls in the row of 250. Its "0.10" comes out as "0.1", so
    // the value is not the raw text of the file.
    QTest::newRow("next row") << 126.0 << "0.1";
    // No row reaches 600, and the answer is empty rather than the last row.
    QTest::newRow("beyond all") << 600.0 << "";
    QTest::newRow("below all") << -1.0 << "0.05";
}

void tst_tables::inercias()
{
    QFETCH(double, cc);
    escribir(ruta("inertia.ini"), "125|0.05\r\n250|0.10\r\n");
    TablaInercias t;
    QVERIFY(CargarInercias(t, dir_->path()).isEmpty());
    // This is a true count, unlike num_canales and ultimo_lambda, which give the last index.
    QCOMPARE(t.num_inercias(), 2);
    QTEST(InerciaMotor(t, cc), "inercia");
}

void tst_tables::lambdas()
{
    escribir(ruta("lambda.ini"), "0.95|RICH\r\n1.05|OK\r\n2|LEAN\r\nbroken line\r\n");
    Idioma id;
    // Texts 210 and 211 replace the labels LEAN and RICH of the file; OK has no replacement and
    // stays. The texts go in at loading, so a table must be loaded again to change language.
    id.textos[210] = QStringLiteral("POBRE");
    id.textos[211] = QStringLiteral("RICA");
    TablaLambdas t;
    QVERIFY(CargarLambdas(t, dir_->path(), id).isEmpty());
    // Four lines, so the last index is 3; the broken one counts.
    QCOMPARE(t.ultimo_lambda(), 3);
    QCOMPARE(EtiquetaLambda(t, 0.9), QStringLiteral("RICA"));
    // 1.0 is above 0.95 and not above 1.05, so the second row answers.
    QCOMPARE(EtiquetaLambda(t, 1.0), QStringLiteral("OK"));
    QCOMPARE(EtiquetaLambda(t, 1.5), QStringLiteral("POBRE"));
    // "broken line" reads as bound 0 with an empty label: it is the last row.
    QCOMPARE(EtiquetaLambda(t, 3), QString());
    // The same table is loaded again: the new rows replace the old ones, and reading stops after
    // 41 of the 100.
    escribir(ruta("lambda.ini"), lineas(100, "%n|L%n"));
    QVERIFY(CargarLambdas(t, dir_->path(), id).isEmpty());
    QCOMPARE(t.ultimo_lambda(), 40);
}

void tst_tables::tablasSinFichero()
{
    TablaInercias ti;
    TablaLambdas tl;
    Idioma id;
    QCOMPARE(CargarInercias(ti, dir_->path()), QStringLiteral("file: INERTIA.INI not found!"));
    QCOMPARE(CargarLambdas(tl, dir_->path(), id), QStringLiteral("file: LAMBDA.INI not found!"));
    // A lookup in a table that was never filled gives an empty text.
    QCOMPARE(InerciaMotor(ti, 125), QString());
    QCOMPARE(EtiquetaLambda(tl, 1), QString());
}

void tst_tables::tablasQueNoSonFicheros_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("como"); // "fifo", or the device a link leads to
    // What the message must say right after the file name.
    QTest::addColumn<QString>("dice");
    // Four tables in three disguises make twelve rows.
    for (const char *t : {"channels.ini", "inertia.ini", "lambda.ini", "English.lan"}) {
        QTest::addRow("%s as a FIFO", t) << t << "fifo" << "is a FIFO";
        QTest::addRow("%s linked to /dev/zero", t) << t << "/dev/zero" << "is a device";
        QTest::addRow("%s linked to /dev/urandom", t) << t << "/dev/urandom" << "is a device";
    }
}

// A table of the program's folder that is no plain file is not read (a FIFO would hold the
// start-up for ever, a device would be read as a table of zeros) and the user is told.
void tst_tables::tablasQueNoSonFicheros()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, tabla);
    QFETCH(QString, como);
    QFETCH(QString, dice);
    const QDir datos(QStringLiteral(QX4_DATA_DIR));
    // The whole shipped folder is copied so that the table under test is the only one out of
    // order.
    for (const QString &f : datos.entryList(QDir::Files))
        QVERIFY(QFile::copy(datos.filePath(f), ruta(f)));
    // The plain copy must go first, since neither mkfifo nor link replaces an existing file.
    QVERIFY(QFile::remove(ruta(tabla)));
    if (como == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(ruta(tabla)).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(como, ruta(tabla)));
    AlmacenAjustes a(ruta("s.ini"));
    Nucleo n(dir_->path(), a);
    // A start-up that waited on the FIFO would end the test here.
    ::alarm(60);
    // The result is kept so that the alarm is cancelled before any check can leave the function;
    // otherwise it would strike a later test.
    const bool sigue = n.CargarTablas();
    ::alarm(0);
    // Only the channel table is indispensable. Without any of the others the start-up goes on.
    QCOMPARE(sigue, tabla != u"channels.ini");
    const QString todo = n.avisos->registro.join(u'\n');
    QVERIFY2(todo.contains(tabla + QStringLiteral(" ") + dice), qPrintable(todo));
    if (tabla == u"inertia.ini")
        QCOMPARE(n.inercias.num_inercias(), 0);
    // An index of -1 means that there is no row at all, as 0 would be the first row.
    if (tabla == u"lambda.ini")
        QCOMPARE(n.lambdas.ultimo_lambda(), -1);
#else
    QSKIP("FIFOs and device links are a Unix matter");
#endif
}

void tst_tables::colores()
{
    AlmacenAjustes a(ruta("s.ini"));
    Colores c;
    // The store is empty, so this gives the default colours.
    CargarColores(c, a);
    QCOMPARE(ColorEnsayo(c, 1, 0), RGBClasico(255, 50, 0));
    QCOMPARE(ColorEnsayo(c, 1, 1), RGBClasico(0, 255, 255));
    // The colours repeat: test 9 has those of test 1 again.
    QCOMPARE(ColorEnsayo(c, 9, 0), ColorEnsayo(c, 1, 0));
    QCOMPARE(ColorEnsayo(c, 8, 1), RGBClasico(140, 0, 140));
    QCOMPARE(uint32_t(ColorEnsayo(c, 1, 2)), 0x0140FFA0u);
    // Test 0 is treated as test 1 instead of reading before the table.
    QCOMPARE(ColorEnsayo(c, 0, 0), ColorEnsayo(c, 1, 0));
    // The key counts tests from 0 and is made of two digits for the test and two for the curve:
    // 0301 is test 4, curve 1.
    a.SaveSetting(QStringLiteral("color"), QStringLiteral("color0301"), QStringLiteral("255"));
    // A value that is no number reads as 0, which is black; the default does not come back.
    a.SaveSetting(QStringLiteral("color"), QStringLiteral("color0000"), QStringLiteral("red"));
    CargarColores(c, a);
    QCOMPARE(ColorEnsayo(c, 4, 1), 255);
    // Red is in the lowest byte of the stored number, so 255 is pure red and not blue.
    QCOMPARE(AQColor(ColorEnsayo(c, 4, 1)), QColor(255, 0, 0));
    QCOMPARE(ColorEnsayo(c, 1, 0), 0);
}

void tst_tables::asociacion()
{
    // The templates come from the program's folder; the result goes to the user's data folder.
    const QString prog = ruta("prog");
    QDir().mkpath(prog);
    QFile::copy(QStringLiteral(QX4_DATA_DIR "/veltramox.desktop"), prog + QStringLiteral("/veltramox.desktop"));
    QFile::copy(QStringLiteral(QX4_DATA_DIR "/veltramox-qx4.xml"), prog + QStringLiteral("/veltramox-qx4.xml"));
    const QString datos = ruta("share");
    // The program path has a space in it and need not exist; it is only written into the entry.
    AsociarFicheros(prog, prog + QStringLiteral("/my dyno/veltramox"), datos);
    QFile d(datos + QStringLiteral("/applications/veltramox-qx4.desktop"));
    QVERIFY(d.open(QIODevice::ReadOnly));
    const QString entrada = QString::fromUtf8(d.readAll());
    // Without the quotes the desktop would split the command at the space.
    QVERIFY(entrada.contains(QStringLiteral("Exec=\"") + prog + QStringLiteral("/my dyno/veltramox\" %f")));
    // The icon is sought in the program's folder, not beside the executable.
    QVERIFY(entrada.contains(QStringLiteral("Icon=") + prog + QStringLiteral("/quenfield.ico")));
    QVERIFY(entrada.contains(QStringLiteral("MimeType=application/x-qx4;")));
    QFile m(datos + QStringLiteral("/mime/packages/veltramox-qx4.xml"));
    QVERIFY(m.open(QIODevice::ReadOnly));
    const QByteArray mime = m.readAll();
    QVERIFY(mime.contains("Dyno run (16 bits)"));
    QVERIFY(mime.contains("*.qx4"));
    // Without templates, or where nothing can be written, it is silent.
    AsociarFicheros(ruta("nothing"), QStringLiteral("x"), datos);
    // No folder can be created under /proc, not even by root. Returning from both calls is all
    // that is asked.
    AsociarFicheros(prog, QStringLiteral("x"), QStringLiteral("/proc/forbidden"));
}

void tst_tables::datosDelPrograma()
{
    // The shipped tables load cleanly and name the roles the program relies on.
    AlmacenAjustes a(ruta("s.ini"));
    Nucleo n(QStringLiteral(QX4_DATA_DIR), a);
    QVERIFY(n.CargarTablas());
    // The log itself is the failure text, so a warning from a shipped table is shown in full.
    QVERIFY2(n.avisos->registro.isEmpty(), qPrintable(n.avisos->registro.join(u'\n')));
    QCOMPARE(n.canal.num_canales, 40);
    QCOMPARE(n.canal.codigo_canal[4], QStringLiteral("A"));
    QCOMPARE(n.canal.codigo_canal[10], QStringLiteral("G"));
    QCOMPARE(n.canal.codigo_canal[11], QStringLiteral("H"));
    QCOMPARE(n.canal.codigo_canal[40], QStringLiteral("!"));
    // The roles are found by code, so these positions must agree with the codes checked above.
    QCOMPARE(n.canal.linea_canalA, 4);
    QCOMPARE(n.canal.linea_canalI, 12);
    QCOMPARE(n.canal.linea_canalJ, 13);
    QCOMPARE(n.canal.linea_canal2, 2);
    QCOMPARE(n.canal.linea_canal3, 3);
    QVERIFY(!n.T(22).isEmpty());
    QVERIFY(!n.T(30).isEmpty());
    QVERIFY(!n.T(172).isEmpty());
    QVERIFY(n.inercias.num_inercias() > 10);
    QCOMPARE(InerciaMotor(n.inercias, 50).isEmpty(), false);
    QVERIFY(n.lambdas.ultimo_lambda() >= 2);
    for (const char *lang : {"English", "Spanish"}) {
        Idioma id;
        // A copy for each language, because reading it overwrites the channel names.
        TablaCanales t = n.canal;
        QVERIFY(LeerIdioma(id, t, QStringLiteral(QX4_DATA_DIR), QLatin1String(lang)).ok);
        QCOMPARE(id.entradas_ignoradas, 0);
        // Texts that must not be empty in either language.
        for (int i : {22, 24, 30, 34, 134, 144, 146, 153, 154, 155, 172, 173, 174, 175, 178, 192, 198, 210, 211})
            QVERIFY2(!id.Texto(i).isEmpty(), qPrintable(QStringLiteral("%1 text %2").arg(QLatin1String(lang)).arg(i)));
    }
}

// Needs a full QApplication, since aplicarTextos builds widgets.
QTEST_MAIN(tst_tables)
#include "tst_tables.moc"
