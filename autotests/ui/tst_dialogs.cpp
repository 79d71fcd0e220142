// The small dialogs, driven through their real widgets offscreen: the comment editor, the
// properties of a test, the folder chooser with "&Crear", the manual scales with the numeric
// key filter, and the about box.
#include "nucleo_fixture.h"

#include "plot/plot.h"
#include "runs/test_table.h"
#include "ui/numeric_filter.h"
#include "ui/frm_acerca.h"
#include "ui/frm_carpetas.h"
#include "ui/frm_comment.h"
#include "ui/frm_escalas.h"
#include "ui/frm_propiedades.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

using namespace qx4;

namespace {

// The key that goes with Alt to press a button whose caption marks it with "&".
char Acelerador(const QString &caption)
{
    // Yields 0 when the caption has no "&" or ends with it. "&Aceptar" gives 'a', the letter a
    // test then presses with Alt.
    const qsizetype i = caption.indexOf(u'&');
    return i >= 0 && i + 1 < caption.size() ? caption.at(i + 1).toLower().toLatin1() : 0;
}

// Runs accion on the modal dialog of type T once it is up (the caller then calls exec()).
template <typename T>
void AlAbrir(std::function<void(T &)> accion)
{
    // Allocated on the heap because this function returns before the dialog exists. The timer
    // first fires inside the event loop that exec() runs, so the caller must arm it before the
    // blocking call. What accion captures by reference must stay alive until that call returns.
    auto *t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, t, [t, accion] {
        // The cast gives null both when no modal window is up and when the one on top is of
        // another type. In either case the timer tries again 10 ms later.
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before the action runs: the waits and key presses below process events, and
            // a live timer would enter this handler a second time. It is deleted later, not at
            // once, because it is still emitting its signal here.
            t->stop();
            t->deleteLater();
            // Shortcuts (Alt+letter, Escape) go to the active window.
            w->activateWindow();
            // Only a warning, and the action still runs: it is what closes the dialog, and without
            // it exec() would not return.
            if (!QTest::qWaitForWindowActive(w))
                qWarning("the dialog did not become active");
            accion(*w);
        }
    });
    t->start();
}

// With QX4_SHOTS set, a picture of the window in that folder.
void Foto(QWidget &w, const char *nombre)
{
    // With the variable unset or empty no picture is taken, so an ordinary run writes no images.
    const QString carpeta = qEnvironmentVariable("QX4_SHOTS");
    if (!carpeta.isEmpty())
        w.grab().save(QDir(carpeta).filePath(QString::fromLatin1(nombre)));
}

// One listed test, without samples, with a comment over two lines.
void UnEnsayo(Nucleo &n)
{
    // The first test lands in row 1, since row 0 of the table holds the column headings. The "|"
    // in the comment stands for a line break, which the comment editor turns into real lines.
    n.tabla->AnadirEnsayo(QDir(n.g.path).filePath(QStringLiteral("PULL_001.qx4")));
    n.tabla->Celda(1, col_comentarios) = QStringLiteral("Dry road|New tyres");
    n.tabla->Celda(1, col_pot_max) = QStringLiteral("105.3");
}

} // namespace

// Modal dialogs are driven from an action armed with AlAbrir before the static call that blocks on
// them, while the others are built, shown and pressed directly. The tests that need a core build
// their own NucleoPrueba, so values set in one do not reach the next.
class tst_dialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test and sends the standard paths to test locations, away from
    // the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test calls the function ending in _data first, then runs the test of the same name once
    // per row, where QFETCH reads that row's values.
    void comentario_data()
    {
        QTest::addColumn<QString>("escribir");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("a third line, comma typed as point") << "\nTemp 21,5" << true
                                                            << "Dry road|New tyres|Temp 21.5";
        // Text is typed before Escape, so this row shows that an edit is really thrown away and
        // not merely absent.
        QTest::newRow("Escape keeps the old comment") << " edited" << false << "Dry road|New tyres";
    }

    void comentario()
    {
        QFETCH(QString, escribir);
        QFETCH(bool, ok);
        QFETCH(QString, resultado);
        NucleoPrueba b;
        Nucleo &n = *b.nucleo;
        UnEnsayo(n);
        // A copy of the cell. Editar works on this string, so the comparison at the end reads the
        // edited text here and not in the table.
        QString texto = n.tabla->Celda(1, col_comentarios);
        bool abierta = false;
        QStringList lineas;
        // Armed before Editar, which does not return until the dialog closes. The flags and lines
        // are copied out while it is open and checked afterwards, because the flags are cleared
        // again by then.
        AlAbrir<frmComment>([&](frmComment &w) {
            abierta = n.g.ventana_modal && n.g.ventana_abierta;
            QPlainTextEdit *caja = w.findChild<QPlainTextEdit *>(QStringLiteral("txtComentarios"));
            QVERIFY(caja);
            lineas = caja->toPlainText().split(u'\n');
            Foto(w, "8b-frmComment.png");
            // Sent key by key so that a line break arrives as Return and a comma as a comma. The
            // change from "21,5" to "21.5" is therefore the dialog's work.
            for (const QChar c : escribir) {
                if (c == u'\n')
                    QTest::keyClick(caja, Qt::Key_Return);
                else
                    QTest::keyClicks(caja, QString(c));
            }
            // Return adds a line in this box, so accepting goes through Alt+O.
            if (ok)
                QTest::keyClick(&w, Qt::Key_O, Qt::AltModifier);
            else
                QTest::keyClick(caja, Qt::Key_Escape);
        });
        QCOMPARE(frmComment::Editar(n, nullptr, texto), ok);
        QVERIFY(abierta);
        QCOMPARE(lineas, (QStringList{"Dry road", "New tyres"}));
        QCOMPARE(texto, resultado);
        // Both flags must be down again after accepting as well as after Escape.
        QVERIFY(!n.g.ventana_modal);
        QVERIFY(!n.g.ventana_abierta);
    }

    void propiedades()
    {
        NucleoPrueba b;
        Nucleo &n = *b.nucleo;
        {
            // No test listed: an empty grid.
            frmPropiedades w(n, 1, nullptr);
            // Asking for test 1 while none is listed must give zero rows, not a grid of blanks.
            QCOMPARE(w.findChild<QTableWidget *>(QStringLiteral("grd"))->rowCount(), 0);
        }
        UnEnsayo(n);
        frmPropiedades w(n, 1, nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *grd = w.findChild<QTableWidget *>(QStringLiteral("grd"));
        QVERIFY(grd);
        // Grid rows count from 0 and table columns from 1, so 28 rows cover columns 1 to 28. The
        // value of column c sits in row c - 1, and row 27 is the last, column 28.
        QCOMPARE(grd->rowCount(), 28);
        QCOMPARE(grd->columnCount(), 2);
        // Line k holds column k + 1: its header and the test's value.
        QCOMPARE(grd->item(0, 0)->text(), n.tabla->Celda(0, col_nombre));
        // The name shown is the file name without folder or extension: PULL_001.qx4 becomes
        // PULL_001.
        QCOMPARE(grd->item(0, 1)->text(), QStringLiteral("PULL_001"));
        QCOMPARE(grd->item(col_pot_max - 1, 1)->text(), QStringLiteral("105.3"));
        QCOMPARE(grd->item(col_comentarios - 1, 0)->text(), n.T(143));
        QCOMPARE(grd->item(27, 0)->text(), n.tabla->Celda(0, 28));
        // At 15 twips to the pixel, 1500 / 15 = 100 pixels.
        QCOMPARE(grd->columnWidth(0), 100); // 1500 twips
        // The second column takes the rest of the grid: 133 is the first column's 100 plus 33
        // pixels left free.
        QCOMPARE(grd->columnWidth(1), grd->width() - 133);
        Foto(w, "8b-frmPropiedades.png");
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void carpetas()
    {
        NucleoPrueba b;
        Nucleo &n = *b.nucleo;
        const QString base = QDir(n.g.path).absolutePath();
        QDir(base).mkdir(QStringLiteral("old runs"));
        // Three empty files, of which only the two ending in .qx4 may show in the list. The
        // chooser lists by name, so no content is needed.
        for (const char *f : {"PULL_001.qx4", "PULL_002.qx4", "notes.txt"}) {
            QFile x(QDir(base).filePath(QString::fromLatin1(f)));
            QVERIFY(x.open(QIODevice::WriteOnly));
        }
        frmCarpetas w(n, nullptr);
        QCOMPARE(w.windowTitle(), n.T(115));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Cancel is already true when the chooser opens, so closing it without accepting reads as
        // a cancel.
        QVERIFY(w.Cancel);
        // Carpeta() uses the platform's separators while Qt paths use "/", so it is converted back
        // before comparing.
        QCOMPARE(QDir::fromNativeSeparators(w.Carpeta()), base);
        auto *ficheros = w.findChild<QListWidget *>(QStringLiteral("ficheros"));
        QVERIFY(ficheros);
        QCOMPARE(ficheros->count(), 2);
        QCOMPARE(ficheros->item(0)->text(), QStringLiteral("PULL_001.qx4"));
        QVERIFY(w.findChild<QTreeView *>(QStringLiteral("carpetas")));
        Foto(w, "8b-frmCarpetas.png");

        // "&Crear" makes the folder inside the listed one and says so.
        auto *nuevo = w.findChild<QLineEdit *>(QStringLiteral("txtNuevo"));
        QVERIFY(nuevo);
        QCOMPARE(nuevo->palette().color(QPalette::Base), QColor(Qt::white));
        nuevo->setFocus();
        QTest::keyClicks(nuevo, QStringLiteral("2026 season"));
        // (a mnemonic clicks its button a moment later)
        QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(QFileInfo(QDir(base).filePath(QStringLiteral("2026 season"))).isDir());
        // This one notice is the baseline: the count must still be 1 after the refused names
        // below, which shows they are dropped without a message.
        QCOMPARE(n.avisos->registro.size(), 1);
        QVERIFY(n.avisos->registro.last().endsWith(n.T(184)));
        QVERIFY(nuevo->text().isEmpty());
        QVERIFY(w.isVisible()); // Enter or "&Crear" does not close the chooser

        // A name that leads out of the listed folder makes nothing.
        for (const QString &malo : {QStringLiteral("../outside"), QStringLiteral(".."), QStringLiteral("a/b"), QString()}) {
            // Set directly and confirmed with Return, which takes the same path as the button. The
            // four names cover a sibling folder, the parent itself, a nested path and an empty
            // name.
            nuevo->setText(malo);
            QTest::keyClick(nuevo, Qt::Key_Return);
        }
        QCOMPARE(n.avisos->registro.size(), 1);
        QVERIFY(w.isVisible());
        QVERIFY(w.Cancel);
        QVERIFY(!QFileInfo::exists(QDir(base).filePath(QStringLiteral("../outside"))));
        // For "a/b" the outer folder is checked, since creating the path in steps would leave "a"
        // behind even if "b" failed.
        QVERIFY(!QFileInfo::exists(QDir(base).filePath(QStringLiteral("a"))));

        // Esc: cancelled.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(w.Cancel);
    }

    void carpetasElegir_data()
    {
        QTest::addColumn<bool>("aceptar");
        QTest::newRow("OK with a sub-folder") << true;
        QTest::newRow("Escape") << false;
    }

    void carpetasElegir()
    {
        QFETCH(bool, aceptar);
        NucleoPrueba b;
        Nucleo &n = *b.nucleo;
        const QString sub = QDir(n.g.path).absoluteFilePath(QStringLiteral("old runs"));
        // The folder must exist before the chooser is sent to it.
        QDir().mkpath(sub);
        AlAbrir<frmCarpetas>([&](frmCarpetas &w) {
            w.IrA(sub);
            if (aceptar)
                QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
            else
                QTest::keyClick(&w, Qt::Key_Escape);
        });
        // A marker value: after Escape it must come back untouched, which an empty string would
        // not show as clearly.
        QString elegida = QStringLiteral("unchanged");
        QCOMPARE(frmCarpetas::Elegir(n, nullptr, elegida), aceptar);
        QCOMPARE(elegida, aceptar ? QDir::toNativeSeparators(sub) : QStringLiteral("unchanged"));
    }

    void filtroNumerico_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("comma becomes point") << "8,5" << "8.5";
        QTest::newRow("letters and blanks dropped") << "1a2 b3" << "123";
        QTest::newRow("sign and point kept") << "-1.25" << "-1.25";
        QTest::newRow("symbols dropped") << "4$%/5" << "45";
    }

    void filtroNumerico()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        QWidget w;
        auto *a = new QLineEdit(&w);
        // Created second, so it follows in the tab order and is where Enter must move the focus.
        auto *siguiente = new QLineEdit(&w);
        FiltroTeclaNumerica(a);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        a->setFocus();
        QTest::keyClicks(a, teclas);
        QCOMPARE(a->text(), texto);
        // Editing keys still work; Enter is not typed and moves on.
        QTest::keyClick(a, Qt::Key_Backspace);
        // One character less proves the filter lets Backspace through: "8.5" becomes "8.".
        QCOMPARE(a->text(), texto.chopped(1));
        QTest::keyClick(a, Qt::Key_Return);
        QTRY_VERIFY(siguiente->hasFocus());
        QCOMPARE(a->text(), texto.chopped(1));
    }

    void escalas()
    {
        NucleoPrueba b;
        Nucleo &n = *b.nucleo;
        GlobalState &g = n.g;
        // Any nonzero value means automatic scales, which is why the "manual" box starts unticked.
        // Ticking it and applying leaves 0 here.
        g.autoscale = -1;
        g.MAX_SEC = 15;
        g.MAX_POT = 105;
        g.MAX_PAR = 10;
        g.MAX_RPM_MOTOR = 12000;
        frmEscalas w(n, nullptr);
        // Not modal, so the test can drive it directly without AlAbrir.
        QVERIFY(!w.isModal());
        QSignalSpy aplicado(&w, &frmEscalas::Aplicado);
        int redibujos = 0;
        // Plays the main window's part. The redraw runs inside the signal and raises values below
        // their floors, and the fields checked later show those raised values.
        connect(&w, &frmEscalas::Aplicado, this, [&] {
            ++redibujos;
            n.graficos->RedibujarTodo();
        });
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Foto(w, "8b-frmEscalas.png");
        // The fields are found by number. Those used here are 0 for time, 2 for MAX_RPM1, 5 for
        // power, 6 for torque and 7 for engine speed.
        auto campo = [&](int i) { return w.findChild<QLineEdit *>(QStringLiteral("txtCampo%1").arg(i)); };
        for (int i = 0; i < 8; ++i)
            QVERIFY(campo(i));
        auto *manual = w.findChild<QCheckBox *>(QStringLiteral("chkManual"));
        QVERIFY(manual);
        QVERIFY(!manual->isChecked());
        QCOMPARE(campo(0)->text(), QStringLiteral("15.0"));
        QCOMPARE(campo(7)->text(), QStringLiteral("12000.0"));

        // Torque typed with a comma; Enter moves on to the next field.
        campo(6)->setFocus();
        campo(6)->selectAll();
        QTest::keyClicks(campo(6), QStringLiteral("8,5"));
        QCOMPARE(campo(6)->text(), QStringLiteral("8.5"));
        QTest::keyClick(campo(6), Qt::Key_Return);
        QTRY_VERIFY(campo(7)->hasFocus());
        // A field left empty reads as 0; letters cannot be typed.
        campo(7)->selectAll();
        QTest::keyClicks(campo(7), QStringLiteral("abc"));
        // The refused letters do not even replace the selected text. It stays selected, so the
        // single Backspace below clears the whole field.
        QCOMPARE(campo(7)->text(), QStringLiteral("12000.0"));
        QTest::keyClick(campo(7), Qt::Key_Backspace);
        QCOMPARE(campo(7)->text(), QString());
        QTest::keyClick(campo(7), Qt::Key_Tab);
        // The empty field turns into "0" when the focus leaves it, here through Tab.
        QCOMPARE(campo(7)->text(), QStringLiteral("0"));
        // Power below its floor.
        campo(5)->setText(QStringLiteral("2"));
        QTest::mouseClick(manual, Qt::LeftButton);

        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdRedraw")), Qt::LeftButton);
        QCOMPARE(aplicado.count(), 1);
        QCOMPARE(redibujos, 1);
        QVERIFY(!g.autoscale);
        QCOMPARE(g.MAX_PAR, 8.5f);
        // The redraw's floors show in the fields: power 5, engine rpm 7000, and the time of a
        // manual scale with no test 10 s, plus one.
        QCOMPARE(g.MAX_POT, 5.0f);
        // The field held 0, so this is the floor and not a typed value.
        QCOMPARE(g.MAX_RPM_MOTOR, 7000);
        QCOMPARE(campo(7)->text(), QStringLiteral("7000.0"));
        // 10 s plus one gives 11, whatever the 15 that was set at the start.
        QCOMPARE(g.MAX_SEC, 11.0f);
        QCOMPARE(campo(0)->text(), QStringLiteral("11.0"));
        QVERIFY(w.isVisible());

        // Escape closes without applying what was typed.
        campo(6)->setFocus();
        campo(6)->selectAll();
        QTest::keyClicks(campo(6), QStringLiteral("99"));
        QTest::keyClick(campo(6), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        // The 99 was typed into the field but never reached the core, so the torque applied
        // earlier stands.
        QCOMPARE(g.MAX_PAR, 8.5f);

        // "&Aceptar" applies and closes.
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Cargar();
        campo(2)->setText(QStringLiteral("180.6"));
        // The letter is taken from the caption itself, so the test does not depend on the language
        // in use.
        QTest::keyClick(&w, Acelerador(n.T(233)), Qt::AltModifier);
        QTRY_VERIFY(!w.isVisible());
        // Two in all: the redraw button and this one. Escape sent no signal.
        QCOMPARE(aplicado.count(), 2);
        // The value is rounded to a whole number, not cut: 180.6 gives 181, where cutting would
        // give 180.
        QCOMPARE(g.MAX_RPM1, 181);
    }

    void escalasSinVentanaPrincipal()
    {
        // Nobody listens for Aplicado: the dialog redraws the core's curve area itself.
        NucleoPrueba b;
        Nucleo &n = *b.nucleo;
        // Below the floor of 5, so a redraw that really ran must raise it both in the core and in
        // the field.
        n.g.MAX_POT = 1;
        frmEscalas w(n, nullptr);
        w.Redibujar();
        QCOMPARE(n.g.MAX_POT, 5.0f);
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtCampo5"))->text().toDouble(), 5.0);
    }

    void acerca_data()
    {
        QTest::addColumn<QString>("distribuidor");
        QTest::addColumn<bool>("escape");
        QTest::newRow("no distributor, Escape") << QString() << true;
        // The markup in the name is there to show that the label prints it as typed and does not
        // render it bold.
        QTest::newRow("a distributor, Aceptar") << "Dyno Parts <b>Ltd</b>" << false;
    }

    void acerca()
    {
        QFETCH(QString, distribuidor);
        QFETCH(bool, escape);
        NucleoPrueba b;
        Nucleo &n = *b.nucleo;
        n.g.distribuidor = distribuidor;
        // The build line shows the version qx4 --version prints.
        QProcess qx4;
        qx4.start(QStringLiteral(QX4_BIN_DIR "/qx4"), {QStringLiteral("--version")});
        QVERIFY(qx4.waitForFinished(30000));
        // Drops the first four characters, the program name and a space, so "qx4 3.0" would leave
        // "3.0".
        const QString compilacion = QString::fromUtf8(qx4.readAllStandardOutput()).trimmed().mid(4);
        QVERIFY(compilacion.startsWith(QStringLiteral("3.0")));
        // Set only after the checks in the action have passed. A failed check there leaves just
        // the action, so this also tells whether they were reached at all.
        bool visto = false;
        AlAbrir<frmAcerca>([&](frmAcerca &w) {
            auto *marco = w.findChild<QGroupBox *>(QStringLiteral("fraVersion"));
            auto *version = w.findChild<QLabel *>(QStringLiteral("lblVersion"));
            auto *titulo = w.findChild<QLabel *>(QStringLiteral("lblTituloDistribuidor"));
            auto *dist = w.findChild<QLabel *>(QStringLiteral("lblDistribuidor"));
            QVERIFY(marco && version && titulo && dist);
            QCOMPARE(marco->title(), QStringLiteral("VELTRAMOX QX-4 V3.0  (FEB-9-2005)"));
            QCOMPARE(version->text(), QStringLiteral("VERSION 3.0"));
            auto *build = w.findChild<QLabel *>(QStringLiteral("lblCompilacion"));
            QVERIFY(build);
            QCOMPARE(build->text(), compilacion);
            // The build line shows only when the version text carries "(git ". These visibility
            // checks mean something only because the action runs while the dialog is up.
            QCOMPARE(build->isVisible(), compilacion.contains(QStringLiteral("(git ")));
            QCOMPARE(titulo->text(), n.T(121));
            QCOMPARE(titulo->isVisible(), !distribuidor.isEmpty());
            QCOMPARE(dist->isVisible(), !distribuidor.isEmpty());
            QCOMPARE(dist->text(), distribuidor);
            QCOMPARE(dist->textFormat(), Qt::PlainText);
            visto = true;
            Foto(w, distribuidor.isEmpty() ? "8b-frmAcerca.png" : "8b-frmAcerca-distribuidor.png");
            if (escape)
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                QTest::keyClick(&w, Acelerador(n.T(233)), Qt::AltModifier);
        });
        frmAcerca::Mostrar(n, nullptr);
        QVERIFY(visto);
    }
};

// Creates the QApplication the widgets need and runs the test slots. The moc include after it is
// required because a Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(tst_dialogs)
#include "tst_dialogs.moc"
