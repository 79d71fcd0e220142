// Impossible settings and damaged tables are named at start, not found later as an empty run or
// a wrong table.
#include "nucleo_fixture.h"

#include "base/global_state.h"
#include "base/validacion_ajustes.h"

#include <QDir>
#include <QFile>

#include <QStandardPaths>
#include <QTest>

using namespace qx4;

class tst_validacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sends the standard paths to a test location, so the user's own settings and data are not
    // touched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void imposibles_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("clave"); // empty: nothing to say
        // The defaults must pass their own check, or every first start would complain.
        QTest::newRow("a fresh store") << QByteArray() << "";
        QTest::newRow("maxensayo 0") << QByteArray("[main]\nmaxensayo=0\n") << "main/maxensayo";
        QTest::newRow("maxensayo negative") << QByteArray("[main]\nmaxensayo=-5\n") << "main/maxensayo";
        // The upper bound is checked as well as the lower one.
        QTest::newRow("maxensayo beyond the cap") << QByteArray("[main]\nmaxensayo=30000000\n") << "main/maxensayo";
        QTest::newRow("no teeth") << QByteArray("[main]\ndientes=0\n") << "main/dientes";
        QTest::newRow("prescaler 0") << QByteArray("[main]\nprescalar=0\n") << "main/prescalar";
        QTest::newRow("diameter 0") << QByteArray("[main]\ndiametro=0\n") << "main/diametro";
        QTest::newRow("diameter negative") << QByteArray("[main]\ndiametro=-325\n") << "main/diametro";
        // Text that is no number must be named too, not taken quietly as some value.
        QTest::newRow("inertia not a number") << QByteArray("[main]\ninercia=heavy\n") << "main/inercia";
    }

    void imposibles()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, clave);
        // The start-up of the core says it, through the program's message boxes.
        NucleoPrueba p(ini);
        // The check is asked directly first, on the settings as the core has loaded them.
        const QStringList m = AjustesImposibles(p.nucleo->g);
        QCOMPARE(m.isEmpty(), clave.isEmpty());
        if (!clave.isEmpty()) {
            // One bad value gives one message; the settings left at their defaults must not be
            // blamed with it.
            QCOMPARE(m.size(), 1);
            QVERIFY2(m[0].contains(clave), qPrintable(m[0]));
        }
        // A second core on the same store shows that CargarTablas passes the complaint on to the
        // log, and not only that the check finds it.
        Nucleo n(QStringLiteral(QX4_DATA_DIR), *p.ajustes);
        n.CargarTablas();
        const QString dicho = n.avisos->registro.join(u'\n');
        QCOMPARE(clave.isEmpty() || dicho.contains(clave), true);
    }

    void tablasDanadas()
    {
        // The tables are damaged in a copy, never in the shipped folder.
        QTemporaryDir programa;
        for (const QString &f : QDir(QStringLiteral(QX4_DATA_DIR)).entryList(QDir::Files))
            QVERIFY(QFile::copy(QDir(QStringLiteral(QX4_DATA_DIR)).filePath(f), programa.filePath(f)));
        auto escribir = [&](const QString &f, const QByteArray &b, bool anadir) {
            // QFile::copy keeps the permissions, so a copy of a read-only file could not be opened
            // for writing without this.
            QFile::setPermissions(programa.filePath(f), QFile::ReadOwner | QFile::WriteOwner);
            QFile x(programa.filePath(f));
            QVERIFY(x.open(anadir ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate)));
            x.write(b);
        };
        // Its own length: the control bytes include a NUL.
        static const char inercia[] = "100|0.1\r\n200|0.2\r\n\x00\x01\x02\x03\r\n";
        // The size leaves out only the closing NUL of the literal. Built from the pointer alone,
        // the array would stop at the first control byte.
        escribir(QStringLiteral("inertia.ini"), QByteArray(inercia, sizeof inercia - 1), false);
        // Blank lines are not entries, so a file with nothing else is reported as empty.
        escribir(QStringLiteral("lambda.ini"), QByteArray("\r\n  \r\n"), false);
        // Appended, so the shipped texts stay and only the extra line, 5000 bytes against a limit
        // of 4096, is wrong.
        escribir(QStringLiteral("English.lan"), QByteArray(5000, 'x') + "\r\n", true);
        NucleoPrueba p;
        Nucleo n(programa.path(), *p.ajustes);
        n.CargarTablas();
        const QString dicho = n.avisos->registro.join(u'\n');
        // Lines are counted from 1 in the messages; the two good lines before it raise no
        // complaint.
        QVERIFY2(dicho.contains(QStringLiteral("inertia.ini, line 3: binary")), qPrintable(dicho));
        QVERIFY2(dicho.contains(QStringLiteral("lambda.ini, line 1: the file holds no entries")), qPrintable(dicho));
        // The line number is left open because it depends on the length of the shipped file.
        QVERIFY2(dicho.contains(QStringLiteral("English.lan, line ")) && dicho.contains(QStringLiteral("longer than 4096")),
                 qPrintable(dicho));
        // The comma belongs to the form of a line message, so this asks that the undamaged table
        // has none.
        QVERIFY(!dicho.contains(QStringLiteral("channels.ini,")));
    }
};

// No widgets are needed, so a QCoreApplication is enough and no display is required.
QTEST_GUILESS_MAIN(tst_validacion)
#include "tst_validacion.moc"
