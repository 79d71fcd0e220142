// Number conversions that every file, cell and setting goes through.
#include "base/numbers.h"

#include <QTest>
#include <clocale>

using namespace qx4;

// Pins down how text becomes numbers and numbers become text, and how values are rounded to
// integers and scale steps. Most tests are pairs: the data function lists inputs with their
// expected results and the function of the same name runs once for each row. The last test repeats
// a few conversions under a locale with a decimal comma. It changes state of the whole process and
// sets it again at its end, while the other tests depend on no order.
class tst_numbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void val_data();
    void val();
    void enteros_data();
    void enteros();
    void textoCorto_data();
    void textoCorto();
    void formatoDecimal_data();
    void formatoDecimal();
    void pasoEscala_data();
    void pasoEscala();
    void redondearA();
    void comaDecimalDelUsuario();
};

// Val takes the number at the start of the text and drops the rest, so bad input gives a shorter
// number or 0 and no error.
void tst_numbers::val_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::newRow("integer") << "110" << 110.0;
    QTest::newRow("decimal") << "4.6" << 4.6;
    QTest::newRow("leading blanks") << "  25" << 25.0;
    QTest::newRow("negative") << "-1" << -1.0;
    QTest::newRow("plus") << "+3.5" << 3.5;
    QTest::newRow("trailing text") << "12abc" << 12.0;
    QTest::newRow("comma stops") << "8,5" << 8.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    // Blanks are skipped inside the number too: "1 2" is 12, not 1.
    QTest::newRow("inner blanks skipped") << "1 2" << 12.0;
    QTest::newRow("exponent") << "1.5E3" << 1500.0;
    // An E with no digits after it is dropped, and the 2 before it stands.
    QTest::newRow("exponent without digits") << "2E" << 2.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("words") << "True" << 0.0;
    QTest::newRow("SI") << "SI" << 0.0;
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    // Too large for a double. This row and the next are only checked to lie above 1e299, so the
    // figures given here are not compared exactly.
    QTest::newRow("huge") << "1e999" << std::numeric_limits<double>::max();
    QTest::newRow("many digits") << QString(300, u'9') << 1e300;
}

void tst_numbers::val()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    const double v = Val(texto);
    if (valor > 1e299)
        QVERIFY(v > 1e299);
    else
        QCOMPARE(v, valor);
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values out of range stop at the
// limit of the type and do not wrap: 40000 becomes 32767 in CInt but passes CLng unchanged.
void tst_numbers::enteros_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("cint");
    QTest::addColumn<qint64>("clng");
    QTest::newRow("half to even down") << 2.5 << 2 << qint64(2);
    QTest::newRow("half to even up") << 3.5 << 4 << qint64(4);
    QTest::newRow("negative half") << -2.5 << -2 << qint64(-2);
    QTest::newRow("nearest") << 1.6 << 2 << qint64(2);
    QTest::newRow("beyond 16 bits") << 40000.0 << 32767 << qint64(40000);
    QTest::newRow("beyond 32 bits") << -1e12 << -32768 << qint64(-2147483648LL);
}

void tst_numbers::enteros()
{
    QFETCH(double, v);
    QFETCH(int, cint);
    QFETCH(qint64, clng);
    QCOMPARE(int(CInt(v)), cint);
    QCOMPARE(qint64(CLng(v)), clng);
}

void tst_numbers::textoCorto_data()
{
    QTest::addColumn<double>("v");
    // Chooses the float overload. As a float 4.6 is really 4.5999999, and the text must be the
    // shortest one that still names that float.
    QTest::addColumn<bool>("simple");
    QTest::addColumn<QString>("texto");
    QTest::newRow("single 4.6") << 4.6 << true << "4.6";
    QTest::newRow("single 1.01") << 1.01 << true << "1.01";
    QTest::newRow("single -1") << -1.0 << true << "-1";
    QTest::newRow("single 0") << 0.0 << true << "0";
    QTest::newRow("single negative zero") << -0.0 << true << "0";
    QTest::newRow("single 325") << 325.0 << true << "325";
    QTest::newRow("single 0.1") << 0.1 << true << "0.1";
    QTest::newRow("double 0.1") << 0.1 << false << "0.1";
    QTest::newRow("double third") << 1.0 / 3 << false << "0.3333333333333333";
    QTest::newRow("exponent") << 1e20 << true << "1E+20";
    QTest::newRow("small exponent") << 1e-7 << true << "1E-07";
}

void tst_numbers::textoCorto()
{
    QFETCH(double, v);
    QFETCH(bool, simple);
    QFETCH(QString, texto);
    QCOMPARE(simple ? TextoCorto(float(v)) : TextoCorto(v), texto);
    // What is written reads back to the same value.
    if (simple)
        QCOMPARE(float(Val(texto)), float(v));
}

void tst_numbers::formatoDecimal_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("texto");
    QTest::newRow("one decimal") << 12.34 << 1 << "12.3";
    QTest::newRow("pads") << 3.0 << 2 << "3.00";
    QTest::newRow("no decimals") << 2.6 << 0 << "3";
    // 0.125 is exact in binary, so this is a true half: it goes away from zero to 0.13, unlike the
    // halves in CInt, which go to even.
    QTest::newRow("half away") << 0.125 << 2 << "0.13";
    QTest::newRow("negative half away") << -0.125 << 2 << "-0.13";
    // -0.04 rounds to zero at one decimal, and the sign goes with it.
    QTest::newRow("no minus zero") << -0.04 << 1 << "0.0";
    QTest::newRow("negative decimals taken as 0") << 7.7 << -3 << "8";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1 << "0.0";
}

void tst_numbers::formatoDecimal()
{
    QFETCH(double, v);
    QFETCH(int, n);
    QFETCH(QString, texto);
    QCOMPARE(FormatoDecimal(v, n), texto);
}

// Each limit belongs to the lower step: 40000 still gives 3000 and 40001 gives 5000.
void tst_numbers::pasoEscala_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("paso");
    QTest::newRow("1") << 1.0 << 0.2;
    QTest::newRow("just above 1") << 1.01 << 1.0;
    QTest::newRow("105") << 105.0 << 15.0;
    QTest::newRow("150") << 150.0 << 15.0;
    QTest::newRow("7000") << 7000.0 << 1000.0;
    QTest::newRow("40000") << 40000.0 << 3000.0;
    QTest::newRow("above") << 40001.0 << 5000.0;
}

void tst_numbers::pasoEscala()
{
    QFETCH(double, v);
    QFETCH(double, paso);
    QCOMPARE(PasoEscala(v), paso);
}

void tst_numbers::redondearA()
{
    QCOMPARE(RedondearA(1499, 1000), 1000.0);
    QCOMPARE(RedondearA(1500, 1000), 2000.0);
    // A step of 0 returns the value unchanged.
    QCOMPARE(RedondearA(7, 0), 7.0);
}

void tst_numbers::comaDecimalDelUsuario()
{
    // A user whose locale writes "4,6" still gets points in files and settings.
    const char *antes = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the text that the returned pointer
    // refers to.
    const QByteArray guardado = antes ? QByteArray(antes) : QByteArray("C");
    // setlocale returns null and changes nothing when a locale is not installed; Spanish is tried
    // only if German is missing.
    const bool hay = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "es_ES.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(TextoCorto(4.6f), QStringLiteral("4.6"));
    QCOMPARE(FormatoDecimal(8.5, 1), QStringLiteral("8.5"));
    QCOMPARE(Val(QStringLiteral("4.6")), 4.6);
    // Both settings hold for the whole process, so the C locale goes back to the saved one and
    // Qt's default to the C locale.
    std::setlocale(LC_ALL, guardado.constData());
    QLocale::setDefault(QLocale::c());
    if (!hay)
        qInfo("no decimal-comma C locale installed; checked with Qt's default locale only");
}

QTEST_APPLESS_MAIN(tst_numbers)
#include "tst_numbers.moc"
