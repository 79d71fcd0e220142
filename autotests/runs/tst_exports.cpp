// Text exports: the speed curve, the power values every 250 rpm and the CSV of the evaluated curve.
#include "banco.h"

#include "base/numbers.h"
#include "runs/exports.h"

using namespace qx4;
using banco::Banco;

namespace {

// A test in row 1 with these roller samples (column 0) and column 1 = 2 x roller.
void Ensayo(Banco &b, const QList<float> &rodillo, const QString &canales = QStringLiteral("01"))
{
    b.n->g.canales = canales;
    b.t().AnadirEnsayo(b.Ruta(QStringLiteral("EXP.qx4")));
    for (int i = 0; i < rodillo.size(); ++i) {
        b.n->muestras(i, 0) = rodillo[i];
        b.n->muestras(i, 1) = 2 * rodillo[i];
        b.n->muestras(i, 2) = 300 + i;
    }
    b.t().Celda(1, col_muestras) = QString::number(rodillo.size());
    b.t().GuardarMuestras();
    // After a redraw the working matrix holds whichever test came last: the export must not use it.
    b.n->muestras.Redimensionar(3, 3);
}

QStringList Lineas(const QString &path, bool utf8 = false)
{
    const QByteArray b = banco::Leer(path);
    const QString s = utf8 ? QString::fromUtf8(b) : QString::fromLatin1(b);
    QStringList l = s.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

class TstExports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void speedCurve_data();
    void speedCurve();
    void powerValues();
    void csv();
    void evaluacionNombrada();
    void failures();
};

void TstExports::speedCurve_data()
{
    QTest::addColumn<QList<float>>("rodillo");
    QTest::addColumn<QStringList>("lineas");
    QTest::newRow("five samples") << QList<float>{1.5f, 100, 250.25f, 0.1f, 7}
                                  << QStringList{"1.5\t3", "100\t200", "250.25\t500.5", "0.1\t0.2"};
    QTest::newRow("two samples: headings only") << QList<float>{1, 2} << QStringList{"1\t2"};
    QTest::newRow("one sample") << QList<float>{1} << QStringList{};
}

void TstExports::speedCurve()
{
    QFETCH(QList<float>, rodillo);
    QFETCH(QStringList, lineas);
    Banco b;
    Ensayo(b, rodillo);
    const QString f = b.dir.filePath(QStringLiteral("speed.txt"));
    QString error;
    QVERIFY2(ExportarVelocidad(*b.n, f, &error), qPrintable(error));
    const QStringList cab = b.n->ficheros->CabeceraEnsayo().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList l = Lineas(f);
    QCOMPARE(l.mid(0, cab.size()), cab);
    QCOMPARE(l.value(cab.size()), QString()); // the empty line after the header
    QCOMPARE(l.value(cab.size() + 1), b.n->T(151));
    QCOMPARE(l.mid(cab.size() + 2), lineas);
}

void TstExports::powerValues()
{
    // Engine mode, X = roller speed: the x value is the roller rpm itself.
    Banco b("[main]\nvehiculo=0\noption=1\nratio=1\n");
    Ensayo(b, {1000, 1100, 1300, 1800, 1900, 2100, 2200});
    const QString f = b.dir.filePath(QStringLiteral("power.txt"));
    QString error;
    QVERIFY2(ExportarPotencia(*b.n, f, &error), qPrintable(error));
    const QStringList l = Lineas(f);
    const qsizetype h = l.indexOf(QStringLiteral("RPM\tPOT (cv)\tPAR kgm"));
    QVERIFY(h > 1);
    QVERIFY(l[h - 1].isEmpty());
    // The last line of the header names the evaluation that made the values.
    QCOMPARE(l[h - 2], QStringLiteral("evaluation=causal"));
    QStringList pasos;
    for (const QString &s : l.mid(h + 1)) {
        const QStringList c = s.split(u'\t');
        QCOMPARE(c.size(), 3);
        // Power and torque with the decimals of their channels.
        QCOMPARE(c[1], FormatoDecimal(Val(c[1]), b.n->canal.Decimales(b.n->canal.linea_canal2)));
        QVERIFY(c[1].contains(u'.'));
        pasos << c[0];
    }
    // From 1000 in steps of 250; the jump from 1300 to 1800 gives one line, not three.
    QCOMPARE(pasos, (QStringList{"1000", "1250", "1500", "1750", "2000"}));

    // Two samples or fewer: the headings only.
    Banco c;
    Ensayo(c, {1000, 1200});
    QVERIFY(ExportarPotencia(*c.n, f, &error));
    QCOMPARE(Lineas(f).last(), QStringLiteral("RPM\tPOT (cv)\tPAR kgm"));
}

void TstExports::csv()
{
    Banco b("[main]\nvehiculo=1\nescalapot=1\n");
    QList<float> rodillo;
    for (int i = 0; i < 40; ++i)
        rodillo << 800.0f + 10.0f * i * i;
    Ensayo(b, rodillo, QStringLiteral("01A"));
    const QString f = b.dir.filePath(QStringLiteral("curve.csv"));
    QString error;
    QVERIFY2(ExportarCSV(*b.n, f, &error), qPrintable(error));
    const QStringList l = Lineas(f, true);
    QCOMPARE(l.value(0), QStringLiteral("Time (s),Speed (KMH),Engine speed by ratio (rpm),Power (KW) [causal],"
                                        "Torque (N*M) [causal],Engine speed (rpm),Exhaust temp. 1 (\u00baC)"));
    // Samples 5 to 38: the first of the pass only starts the filters.
    QCOMPARE(l.size(), 1 + 34);
    const QStringList primera = l[1].split(u',');
    QCOMPARE(primera.size(), 7);
    QCOMPARE(primera[0], QStringLiteral("0.02"));
    QCOMPARE(primera[5], QStringLiteral("2100")); // channel 1 of sample 5: 2 x 1050
    QCOMPARE(primera[6], QStringLiteral("305"));
    for (const QString &s : l.mid(1))
        for (const QString &c : s.split(u','))
            QCOMPARE(TextoCorto(float(Val(c))), c); // plain numbers with a point
    QCOMPARE(l.last().split(u',')[0], QStringLiteral("0.68"));
}

// With the zero-lag evaluation on, both evaluated exports say so.
void TstExports::evaluacionNombrada()
{
    Banco b("[main]\nvehiculo=1\nescalapot=1\n[menu]\ncero_retardo=1\n");
    QList<float> rodillo;
    // Below the roller channel's maximum (6000 rpm): a value beyond it is no measurement, and
    // a test holding one is evaluated the ordinary way.
    for (int i = 0; i < 40; ++i)
        rodillo << 800.0f + 3.0f * i * i;
    Ensayo(b, rodillo);
    QVERIFY(b.n->g.cero_retardo);
    QString error;
    const QString potencia = b.dir.filePath(QStringLiteral("power.txt")), csv = b.dir.filePath(QStringLiteral("curve.csv"));
    QVERIFY2(ExportarPotencia(*b.n, potencia, &error), qPrintable(error));
    const QStringList l = Lineas(potencia);
    const qsizetype h = l.indexOf(QStringLiteral("RPM\tPOT (cv)\tPAR kgm"));
    QVERIFY(h > 1);
    QCOMPARE(l[h - 2], QStringLiteral("evaluation=zero-lag"));
    QVERIFY2(ExportarCSV(*b.n, csv, &error), qPrintable(error));
    const QString cab = Lineas(csv, true).value(0);
    QVERIFY2(cab.contains(QStringLiteral("Power (KW) [zero-lag],Torque (N*M) [zero-lag]")), qPrintable(cab));
}

void TstExports::failures()
{
    Banco b;
    QString error;
    QVERIFY(!ExportarVelocidad(*b.n, b.dir.filePath(QStringLiteral("x.txt")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(b.dir.filePath(QStringLiteral("x.txt"))));
    Ensayo(b, {1, 2, 3});
    error.clear();
    const QString imposible = b.dir.filePath(QStringLiteral("no/such/folder/x.txt"));
    QVERIFY(!ExportarPotencia(*b.n, imposible, &error));
    QVERIFY(error.contains(imposible));
}

QTEST_GUILESS_MAIN(TstExports)
#include "tst_exports.moc"
