// What the test list's dialogs decide without widgets: the comment in and out of its editor,
// the properties of a listed test, and the new sub-folder of the folder chooser.
#include "nucleo_fixture.h"

#include "runs/test_dialogs.h"
#include "runs/test_table.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

using namespace qx4;

// Checks the decisions behind the test list's dialogs by calling their functions directly, with no
// widget shown. Comment texts run through both conversions, so what the editor shows must come
// back to the table unchanged. The property list is read from a table filled by hand, and the
// folder cases work on real directories under a temporary root, where the disk is inspected as
// well as the returned result. Slots ending in _data supply the rows for the slot of the same
// name, which QTest runs once per row.
class tst_test_dialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void comentario_data()
    {
        QTest::addColumn<QString>("celda");
        QTest::addColumn<QString>("editor");
        QTest::newRow("two lines") << "Dry road|New tyres" << "Dry road\r\nNew tyres";
        QTest::newRow("one line") << "Dry road" << "Dry road";
        // Empty parts must survive both ways: the two bars in the middle become two line breaks in
        // a row, and the closing bar a break at the end.
        QTest::newRow("empty lines kept") << "a||b|" << "a\r\n\r\nb\r\n";
        QTest::newRow("empty") << "" << "";
    }

    void comentario()
    {
        QFETCH(QString, celda);
        QFETCH(QString, editor);
        QCOMPARE(ComentarioParaEditor(celda), editor);
        QCOMPARE(ComentarioParaTabla(editor), celda);
    }

    // The CR LF pair counts as one break, so c and d are parted by a single bar, and the paragraph
    // separator U+2029 counts as one too.
    void saltosDelEditor()
    {
        // Whatever line breaks the editor or a paste gives, the table holds one line.
        QCOMPARE(ComentarioParaTabla(QStringLiteral("a\nb\rc\r\nd") + QChar(0x2029) + u'e'),
                 QStringLiteral("a|b|c|d|e"));
    }

    // Entry k of the list belongs to column k + 1, hence the col_fichero - 1 below. Rows outside
    // the listed tests give an empty list.
    void propiedades()
    {
        NucleoPrueba b;
        TablaEnsayos &t = *b.nucleo->tabla;
        QVERIFY(PropiedadesEnsayo(t, 1).empty());
        t.AnadirEnsayo(QDir(b.carpeta).filePath(QStringLiteral("run_7.qx4")));
        QVERIFY(PropiedadesEnsayo(t, 0).empty()); // the header row is no test
        QVERIFY(PropiedadesEnsayo(t, 2).empty());
        t.Celda(1, col_28) = QStringLiteral("last");
        // Set so that the size check means something: a list that included the mark would have
        // more than 28 entries.
        t.Celda(1, col_modificado) = QStringLiteral("*");
        const auto p = PropiedadesEnsayo(t, 1);
        QCOMPARE(p.size(), size_t(28));
        QCOMPARE(p[0].first, t.Celda(0, col_nombre));
        QCOMPARE(p[0].second, QStringLiteral("RUN_7"));
        QCOMPARE(p[col_fichero - 1].second, QDir(b.carpeta).filePath(QStringLiteral("run_7.qx4")));
        QCOMPARE(p[27].second, QStringLiteral("last")); // column 28; the edit mark is not listed
    }

    void subcarpeta_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("ok");
        // For a refused name this is instead a path that must not exist afterwards; empty means
        // there is none to check.
        QTest::addColumn<QString>("hecha"); // relative to the listed folder
        QTest::newRow("plain") << "2026 season" << true << "2026 season";
        QTest::newRow("blanks around") << "  june  " << true << "june";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blank") << "   " << false << "";
        QTest::newRow("dot") << "." << false << "";
        QTest::newRow("dot dot") << ".." << false << "";
        QTest::newRow("up and out") << "../outside" << false << "../outside";
        QTest::newRow("backslash") << "..\\outside" << false << "";
        // Checks that a refusal comes before the first level "a" is made.
        QTest::newRow("two levels") << "a/b" << false << "a";
        QTest::newRow("absolute") << "/tmp/x" << false << "";
        QTest::newRow("drive") << "c:x" << false << "";
        QTest::newRow("control character") << QStringLiteral("a\nb") << false << "";
        QTest::newRow("exists") << "old" << false << "";
    }

    void subcarpeta()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, ok);
        QFETCH(QString, hecha);
        QTemporaryDir raiz;
        const QString listada = QDir(raiz.path()).filePath(QStringLiteral("tests"));
        QDir().mkpath(QDir(listada).filePath(QStringLiteral("old")));
        const ResultadoCarpeta r = CrearSubcarpeta(listada, nombre);
        QCOMPARE(r.ok, ok);
        // A reason is given exactly when the call fails.
        QVERIFY(r.ok == r.motivo.isEmpty());
        if (ok) {
            QCOMPARE(r.ruta, QDir(listada).filePath(hecha));
            QVERIFY(QFileInfo(r.ruta).isDir());
        } else if (!hecha.isEmpty()) {
            QVERIFY(!QFileInfo::exists(QDir(listada).filePath(hecha)));
        }
        // Nothing but the listed folder's own entries: raiz holds only "tests".
        QCOMPARE(QDir(raiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"tests"});
    }

    // The parent folder is not created on demand, and an empty parent must not fall back to the
    // working directory.
    void subcarpetaSinCarpeta()
    {
        QTemporaryDir raiz;
        QVERIFY(!CrearSubcarpeta(QDir(raiz.path()).filePath(QStringLiteral("gone")), QStringLiteral("x")).ok);
        QVERIFY(!CrearSubcarpeta(QString(), QStringLiteral("x")).ok);
        QVERIFY(!QFileInfo::exists(QStringLiteral("x")));
    }
};

QTEST_GUILESS_MAIN(tst_test_dialogs)
#include "tst_test_dialogs.moc"
