// `qx4 results` prints what it printed before it was made faster, byte for byte: the expected
// outputs were written by the tool as it stood then, for three version 3 tests (a pull with four
// channels, a test with an absurd sample and a spike, a run-down ending on negative speeds),
// with an empty settings file. Since then each row names the evaluation that made it (the
// "Evaluation" column, "evaluation" in the JSON), the zero-lag output is that of the zero-lag
// evaluation as it now smooths, and the spike's were written again once stored samples were
// evaluated as they are stored; every other causal number is the very same.
#include <QFile>
#include <QProcess>
#include <QTest>

class TstResultadosFijos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void salidaIgual_data();
    void salidaIgual();
};

void TstResultadosFijos::salidaIgual_data()
{
    QTest::addColumn<QStringList>("opciones");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("table") << QStringList{} << QStringLiteral("expected.txt");
    QTest::newRow("json") << QStringList{QStringLiteral("--json")} << QStringLiteral("expected.json");
    QTest::newRow("rpm, kW") << QStringList{QStringLiteral("--x"), QStringLiteral("rpm"), QStringLiteral("--units"),
                                            QStringLiteral("1")}
                             << QStringLiteral("expected_rpm_units1.txt");
    QTest::newRow("seconds, zero lag")
        << QStringList{QStringLiteral("--x"), QStringLiteral("seconds"), QStringLiteral("--zero-lag")}
        << QStringLiteral("expected_seconds_zerolag.txt");
    QTest::newRow("json, imperial, correction")
        << QStringList{QStringLiteral("--json"), QStringLiteral("--imperial"), QStringLiteral("--norma"),
                       QStringLiteral("iso1585"), QStringLiteral("--cilindrada"), QStringLiteral("off")}
        << QStringLiteral("expected_imperial_norma.json");
}

void TstResultadosFijos::salidaIgual()
{
    QFETCH(QStringList, opciones);
    QFETCH(QString, esperado);
    const QString dir = QStringLiteral(QX4_FIXTURES "/results");
    QFile e(dir + u'/' + esperado);
    QVERIFY(e.open(QIODevice::ReadOnly));
    // The JSON holds each test's full path: the fixtures' folder stands there as @FIXTURES@.
    const QByteArray antes = e.readAll().replace("@FIXTURES@", dir.toUtf8());

    // Without a platform named, as a user runs it, and with the offscreen one the suite sets.
    for (const bool sin_plataforma : {true, false}) {
        QProcess p;
        p.setWorkingDirectory(dir);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (sin_plataforma)
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        const QStringList args = QStringList{QStringLiteral("--settings"), QStringLiteral("empty.ini"),
                                             QStringLiteral("--data"), QStringLiteral(QX4_DATA_DIR),
                                             QStringLiteral("results")}
                                 + opciones
                                 + QStringList{QStringLiteral("pull_01AB.qx4"), QStringLiteral("spike_01A.qx4"),
                                               QStringLiteral("rundown_0J.qx4")};
        p.start(QStringLiteral(QX4_BIN_DIR "/qx4"), args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // Only the notes on what the evaluation leaves out.
        QFile w(dir + QStringLiteral("/expected_warnings.txt"));
        QVERIFY(w.open(QIODevice::ReadOnly));
        QCOMPARE(p.readAllStandardError(), w.readAll());
        const QByteArray ahora = p.readAllStandardOutput();
        if (ahora != antes) {
            // The first line that differs, for the log.
            const QList<QByteArray> a = antes.split('\n'), b = ahora.split('\n');
            for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
                const QByteArray x = a.value(i), y = b.value(i);
                if (x != y) {
                    qWarning("line %lld:\n  expected %s\n  got      %s", static_cast<long long>(i + 1), x.constData(),
                             y.constData());
                    break;
                }
            }
        }
        QVERIFY(ahora == antes);
    }
}

QTEST_GUILESS_MAIN(TstResultadosFijos)
#include "tst_resultados_fijos.moc"
