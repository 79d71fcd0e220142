// The program's main window driven as an operator drives it: start-up, the menus and the
// toolbar, opening tests (dialog, command line, drop), the table and its detail panel with the
// save timer, removing, saving as, cutting, the X axis, the cursor read-out and the keys.
#include "base/numbers.h"
#include "compute/units.h"
#include "link/serial_link.h"
#include "plot/plot.h"
#include "runs/test_table.h"
#include "ui/frm_main.h"
#include "ui/qt_lienzo_widget.h"
#include "link/link_fixture.h"
#include "link/run_control.h"
#include "ui_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

using namespace qx4;
using qx4test::Ventana;

namespace {

// The text a grid cell shows (grid row 0 is the first test).
QString Texto(QTableView *grd, int fila, int col) { return grd->model()->index(fila, col).data().toString(); }

} // namespace

// Drives a whole main window per test slot, except opcionesDelPrograma, which starts the built
// program as a process. A slot builds a Ventana, writes test files with Escribir, sets fakes or
// devices and then calls Arrancar, so whatever start-up reads must be in place before that call.
// Input goes in as key, mouse and action events, and results are read back from the widgets, the
// core behind v.n and the files on disk. Questions are answered by avisos().respuesta and logged
// in avisos().registro. Rows count from 1 in n->tabla and from 0 in the grid's model.
class tst_main_window : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arranqueYSalida();
    // QtTest pairs a slot with the one of the same name plus _data: that one runs first and fills
    // the table, then the test runs once for each row. The pair must keep matching names, or
    // QFETCH finds no data.
    void menus_data();
    void menus();
    void botones();
    void lineaDeComandos();
    void opcionesDelPrograma_data();
    void opcionesDelPrograma();
    void abrirDialogo();
    void soltarFicheros();
    void detalleGuardaUnSegundoDespues();
    void filtroNumerico_data();
    void filtroNumerico();
    void nombreNoValido();
    void tecleoMientrasSeRellena();
    void marcaYMenuEmergente();
    void quitarYBorrar();
    void guardarComo();
    void guardarComoSinPermiso();
    void ficheroBorradoEntretanto();
    void ficheroCambiadoEntretanto();
    void exportaciones();
    void tamanoMinimo();
    void escapeParaElEnsayo();
    void cortarEnElCursor();
    void ejeXYCursor();
    void lecturaSigueLasUnidades();
    void escapeConNo();
    void curvasEnLaImagen();
    void conectaConElEquipo();
    void menuOpciones();
    void f9DuranteUnaGrabacion();
};

void tst_main_window::arranqueYSalida()
{
    // Every start-up step runs: with 110 teeth and the 921600 Hz clock the rpm constant of the
    // roller is set (a type-1 unit's roller would read 0 rpm without it).
    Ventana v;
    QVERIFY(v.Arrancar());
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    QCOMPARE(v.n->unidades->constanteRPM, 8043054);
    QVERIFY(v.w->windowTitle().startsWith(QStringLiteral("VELTRAMOX QX-4. V3.0  ")));
    // carpeta ends in a separator, as the later carpeta + "NUEVO.qx4" needs, so the caption is
    // accepted with that last character or without it.
    QVERIFY(v.w->windowTitle().endsWith(v.carpeta.chopped(1)) || v.w->windowTitle().endsWith(v.carpeta));
    QCOMPARE(QDir::cleanPath(v.n->g.path), QDir::cleanPath(v.carpeta));
    // The plot code draws on the very canvas that the curve widget shows; this compares pointers,
    // not contents. With two separate canvases the curves would be drawn but never seen.
    QCOMPARE(v.n->graficos->curva, static_cast<LienzoWidget *>(v.w->Curva())->lienzo());
    auto *grd = v.w->findChild<QTableView *>(QStringLiteral("grd"));
    QVERIFY(grd);
    QCOMPARE(grd->model()->columnCount(), 30);
    QCOMPARE(grd->model()->headerData(col_nombre, Qt::Horizontal).toString(), v.n->T(14));
    QCOMPARE(grd->model()->headerData(col_pot_max, Qt::Horizontal).toString(), QStringLiteral("CV/KMH"));
    QVERIFY(grd->isColumnHidden(col_des));
    QVERIFY(!v.w->findChild<QGroupBox *>(QStringLiteral("fraDetalle"))->isVisible());
    // The texts of the language file are on the menus.
    QCOMPARE(v.w->Accion(QStringLiteral("mnAbrir"))->text(), v.n->idioma.Caption(24));
    auto *salir = v.w->Accion(QStringLiteral("mnSalir"));
    QCOMPARE(salir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    v.n->g.MAX_RPM2 = 9000;
    // MAX_RPM2 was changed in memory just before, so finding 9000 in settings.ini shows that
    // leaving through the menu writes the current values and not those read at start-up. The
    // window closes through the event loop, hence the polling check before the file is opened.
    salir->trigger();
    QTRY_VERIFY(!v.w->isVisible());
    QSettings s(v.dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("scale/max_rpm2")).toString(), QStringLiteral("9000"));
    QCOMPARE(s.value(QStringLiteral("main/commport")).toString(), QStringLiteral("0"));
}

void tst_main_window::menus_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QKeySequence>("atajo");
    // Rows are the action's object name, the number of its text in the language file, which is
    // also its Tag property, and its shortcut. An empty {} demands that the action has no
    // shortcut, so adding one to the menu means changing the row here too.
    const struct {
        const char *n;
        int tag;
        QKeySequence k;
    } t[] = {
        {"mnNuevo", 93, QKeySequence(Qt::CTRL | Qt::Key_N)}, {"mnAbrir", 24, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"mnDir", 25, QKeySequence(Qt::CTRL | Qt::Key_C)},   {"mnGuardarComo", 149, {}},
        {"mnGuardarDatos", 26, {}},                          {"mnGuardarPotencia", 27, {}},
        {"mnPreview", 28, QKeySequence(Qt::Key_F11)},        {"mnImprimir", 29, QKeySequence(Qt::Key_F12)},
        {"mnSalir", 30, QKeySequence(Qt::CTRL | Qt::Key_Q)}, {"mnRun", 34, QKeySequence(Qt::Key_F5)},
        {"mnRatio", 35, QKeySequence(Qt::Key_F7)},           {"mnVerCanales", 36, {}},
        {"mnHistograma", 37, {}},                            {"mnEncendido", 38, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"mnFiltrar", 39, {}},                               {"mnRecalcular", 40, {}},
        {"mnQuitar", 85, {}},                                {"mnBorrar", 41, {}},
        {"mnPropiedades", 82, {}},                           {"mnConfiguracion", 47, {}},
        {"mnConfigurarCanales", 52, {}},                     {"mnActualizar", 53, {}},
        {"mnAyuda", 54, QKeySequence(Qt::Key_F1)},           {"mnAcerca", 55, QKeySequence(Qt::CTRL | Qt::Key_S)},
    };
    for (const auto &e : t)
        QTest::newRow(e.n) << QString::fromLatin1(e.n) << e.tag << e.k;
    // Menus themselves.
    for (const auto &m : {std::pair{"mnArchivo", 22}, {"mnEnsayo", 31}, {"mnMedicion", 42}, {"mnCanales", 48}, {"mnAyu", 54}})
        QTest::newRow(m.first) << QString::fromLatin1(m.first) << m.second << QKeySequence();
}

// Checks one menu entry per row. A name is looked up first as an action and then as a QMenu,
// because the table holds both kinds.
void tst_main_window::menus()
{
    QFETCH(QString, nombre);
    QFETCH(int, tag);
    QFETCH(QKeySequence, atajo);
    Ventana v;
    QVERIFY(v.Arrancar());
    QObject *o = v.w->Accion(nombre);
    if (!o)
        o = v.w->findChild<QMenu *>(nombre);
    QVERIFY2(o, qPrintable(nombre));
    QCOMPARE(o->property("Tag").toInt(), tag);
    // A QMenu is no QAction, so for the five menu rows the cast gives null and the empty shortcut
    // in their row is not compared.
    if (auto *a = qobject_cast<QAction *>(o))
        QCOMPARE(a->shortcut(), atajo);
}

// Checks how one language text serves several places. The menu takes the part before the tilde and
// keeps the ampersand, while the tooltip keeps both parts and loses both marks: "&Load runs~Load
// dyno runs" gives "&Load runs" on the menu and "Load runsLoad dyno runs" on the button.
void tst_main_window::botones()
{
    Ventana v;
    QVERIFY(v.Arrancar());
    auto *tb = v.w->findChild<QToolBar *>(QStringLiteral("fraBotones"));
    QVERIFY(tb);
    for (int i = 0; i <= 10; ++i) {
        QAction *a = v.w->Accion(QStringLiteral("cmdMenu%1").arg(i));
        QVERIFY(a);
        QVERIFY(!a->icon().isNull());
        QVERIFY(!a->toolTip().contains(u'~') && !a->toolTip().contains(u'&'));
    }
    // Only the tilde is removed from the expected text here and only the ampersand in the next
    // check. The loop above has already required that neither mark is left in a tooltip.
    QCOMPARE(v.w->Accion(QStringLiteral("cmdMenu6"))->toolTip(), QString(v.n->T(130)).remove(u'~'));
    QCOMPARE(v.w->Accion(QStringLiteral("cmdMenu1"))->toolTip(), QString(v.n->T(24)).remove(u'&'));
    // New language texts reach the menus, the tooltips and the table headers.
    v.n->idioma.textos[24] = QStringLiteral("&Load runs~Load dyno runs");
    v.n->idioma.textos[14] = QStringLiteral("Run");
    v.w->RefrescarTextos();
    QCOMPARE(v.w->Accion(QStringLiteral("mnAbrir"))->text(), QStringLiteral("&Load runs"));
    QCOMPARE(v.w->Accion(QStringLiteral("cmdMenu1"))->toolTip(), QStringLiteral("Load runsLoad dyno runs"));
    QCOMPARE(v.w->findChild<QTableView *>(QStringLiteral("grd"))->model()->headerData(col_nombre, Qt::Horizontal).toString(),
             QStringLiteral("Run"));
    // Button 3 with an empty table arms nothing.
    v.w->Accion(QStringLiteral("cmdMenu3"))->trigger();
    // With no test in the table there is nothing to cut, so the button must leave the cutting mode
    // off instead of waiting for a click on the curves.
    QVERIFY(!v.n->graficos->modo_corte);
    // The port choice and the channel menu.
    for (int i = 1; i <= 9; ++i)
        QVERIFY(v.w->Accion(QStringLiteral("mnCom%1").arg(i)));
    QAction *canal0 = v.w->Accion(QStringLiteral("mnCanal0"));
    // Without a unit the menu still has the entry for channel 0, and it is checked. Clicking it
    // brings up message 145, which must be the last one in the log.
    QVERIFY(canal0 && canal0->isChecked());
    canal0->trigger();
    QVERIFY(v.avisos().registro.last().endsWith(v.n->T(145)));
}

void tst_main_window::lineaDeComandos()
{
    // Several paths, one of them not a test file and one broken: both are named, the others listed.
    Ventana v;
    const QString otra = v.dir.filePath(QStringLiteral("otra"));
    QDir().mkpath(otra);
    // The second file lies in another folder and has a mixed-case name, so one start covers both
    // the change of folder and the upper-case name in the table ("Dos.qx4" is listed as DOS).
    const QString a = v.Escribir(QStringLiteral("uno.qx4")), b = v.Escribir(QStringLiteral("Dos.qx4"), 2000, 50, otra);
    const QString roto = QDir(otra).filePath(QStringLiteral("ROTO.qx4"));
    QFile f(roto);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a test file at all");
    f.close();
    const QString texto = QDir(otra).filePath(QStringLiteral("notas.txt"));
    // The two bad paths stand between the good ones, so a loader that gave up at the first failure
    // would list one test instead of two. notas.txt is only a name here, as no such file is
    // written.
    QVERIFY(v.Arrancar({a, roto, texto, b}));
    QCOMPARE(v.n->tabla->num_ensayos, 2);
    auto *grd = v.w->findChild<QTableView *>(QStringLiteral("grd"));
    QCOMPARE(grd->model()->rowCount(), 2);
    QCOMPARE(Texto(grd, 0, col_nombre), QStringLiteral("UNO"));
    QCOMPARE(Texto(grd, 1, col_nombre), QStringLiteral("DOS"));
    QVERIFY(v.w->findChild<QGroupBox *>(QStringLiteral("fraDetalle"))->isVisible());
    const QString aviso = v.avisos().registro.join(u'\n');
    QVERIFY2(aviso.contains(QStringLiteral("ROTO.qx4")) && aviso.contains(QStringLiteral("notas.txt")), qPrintable(aviso));
    // The last file's folder is the test folder and ends the caption.
    QVERIFY(v.w->windowTitle().endsWith(QDir::toNativeSeparators(b)));
    QCOMPARE(v.w->findChild<QLabel *>(QStringLiteral("estado1"))->text(), QStringLiteral("2") + v.n->T(174));
    // The results of the drawn tests are in the table.
    QVERIFY(!Texto(grd, 0, col_pot_max).isEmpty());
    // Colours from ColorEnsayo hold red in the lowest byte, then green, then blue: 0x0000ff is
    // pure red. QColor's rgb() has red in the high byte, so the bytes are taken apart and put
    // together again. The mask drops alpha, which the colour number does not carry. Grid row 0 is
    // test 1 for ColorEnsayo.
    QCOMPARE(grd->model()->index(0, col_pot_max).data(Qt::BackgroundRole).value<QColor>().rgb() & 0xffffff,
             QColor(ColorEnsayo(v.n->colores, 1, 0) & 0xff, (ColorEnsayo(v.n->colores, 1, 0) >> 8) & 0xff,
                    (ColorEnsayo(v.n->colores, 1, 0) >> 16) & 0xff).rgb() & 0xffffff);
}

void tst_main_window::opcionesDelPrograma_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")};
    QTest::newRow("port without a device") << QStringList{QStringLiteral("--port")};
    QTest::newRow("simulated and a port") << QStringList{QStringLiteral("--simulate"), QStringLiteral("--port"), QStringLiteral("/dev/null")};
}

void tst_main_window::opcionesDelPrograma()
{
    // Wrong options end the program before any window, with a line on stderr.
    QFETCH(QStringList, args);
    // The real binary is started, since an early exit with a status cannot be seen from inside a
    // window. Status 2 and the "veltramox: " prefix on stderr are what a calling script would see.
    // If the program opened its window instead, it would not finish and the 20 second wait would
    // fail.
    QProcess p;
    p.start(QStringLiteral(QX4_BIN_DIR "/veltramox"), args);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("veltramox: "));
}

// Ctrl+A opens the file dialog, which is replaced by a function that notes its arguments and
// returns the chosen paths.
void tst_main_window::abrirDialogo()
{
    Ventana v;
    QStringList elegidos = {v.Escribir(QStringLiteral("C.qx4")), v.Escribir(QStringLiteral("A.qx4")),
                            v.Escribir(QStringLiteral("B.qx4"))};
    QVERIFY(v.Arrancar());
    QString titulo, carpeta;
    // elegidos is captured by reference, so emptying the list further down turns the same function
    // into a cancelled dialog.
    v.w->dialogo_abrir = [&](const QString &t, const QString &c, const QString &filtro) {
        titulo = t;
        carpeta = c;
        // The check sits in an inner lambda because QVERIFY leaves its function with a plain
        // return, which does not compile in a lambda that must return a list. A failure is still
        // recorded, and the outer lambda goes on.
        [&] { QVERIFY(filtro.contains(QStringLiteral("*.qx4"))); }();
        return elegidos;
    };
    QTest::keyClick(v.w.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(titulo, v.n->T(156));
    QCOMPARE(QDir::cleanPath(carpeta), QDir::cleanPath(v.carpeta));
    QCOMPARE(v.n->tabla->num_ensayos, 3);
    // The files were chosen as C, A, B and must stay in that order: row 1 is C and row 3 is B,
    // with the last one loaded as the current test. A sorted list would put A in row 1.
    QCOMPARE(v.n->tabla->Celda(1, col_nombre), QStringLiteral("C"));
    QCOMPARE(v.n->tabla->Celda(3, col_nombre), QStringLiteral("B"));
    QCOMPARE(v.n->tabla->ensayo_actual, 3);
    // Cancel changes nothing.
    elegidos.clear();
    v.w->Accion(QStringLiteral("cmdMenu1"))->trigger();
    QCOMPARE(v.n->tabla->num_ensayos, 3);
}

void tst_main_window::soltarFicheros()
{
    Ventana v;
    const QString a = v.Escribir(QStringLiteral("SUELTO.qx4")), b = v.Escribir(QStringLiteral("OTRO.qx4"));
    QVERIFY(v.Arrancar());
    QWidget *curva = v.w->Curva();
    // Sends the drag and the drop by hand and returns whether the drag was accepted on entry. The
    // drop is sent even after a refusal, so the caller can also check that a refused drop loads
    // nothing. Both events only point to datos, which must live until the second sendEvent
    // returns.
    auto soltar = [&](const QStringList &f) {
        QMimeData datos;
        QList<QUrl> urls;
        for (const QString &p : f)
            urls << QUrl::fromLocalFile(p);
        datos.setUrls(urls);
        QDragEnterEvent entra(QPoint(50, 50), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(curva, &entra);
        const bool aceptado = entra.isAccepted();
        QDropEvent suelta(QPointF(50, 50), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(curva, &suelta);
        return aceptado;
    };
    const QString txt = v.dir.filePath(QStringLiteral("x.txt"));
    // A text file in first place is enough for a refusal, even with a valid test behind it.
    QVERIFY(!soltar({txt, a}));
    QCOMPARE(v.n->tabla->num_ensayos, 0);
    // Two dropped files: only the first is loaded.
    QVERIFY(soltar({a, b}));
    QCOMPARE(v.n->tabla->num_ensayos, 1);
    QCOMPARE(v.n->tabla->Celda(1, col_nombre), QStringLiteral("SUELTO"));
}

namespace {

// The detail boxes are numbered by table column, so one col_ constant picks both the box and the
// cell that it edits. A change in the column order must be followed in the names of the boxes.
QLineEdit *Caja(Ventana &v, int i) { return v.w->findChild<QLineEdit *>(QStringLiteral("txtEnsayo%1").arg(i)); }

// Types into a detail box as an operator does and leaves it with Enter.
void Teclear(Ventana &v, int caja, const QString &texto)
{
    // The text is selected before typing, so the keys replace the old value and are not added to
    // it. The closing Return makes the box hand over its text, and the save timer is started by
    // that, not by the single keys.
    QLineEdit *e = Caja(v, caja);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

// Returns the part of a test file before the first '#', where the key=value lines stand, so a
// search cannot hit the sample data by chance. A file that cannot be opened gives an empty array;
// the polling checks then simply try again, which covers the moment when a save replaces the file.
QByteArray Cabecera(const QString &fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return b.left(b.indexOf('#'));
}

} // namespace

void tst_main_window::detalleGuardaUnSegundoDespues()
{
    Ventana v;
    const QString f = v.Escribir(QStringLiteral("EDIT.qx4"));
    QVERIFY(v.Arrancar({f}));
    v.w->activateWindow();
    // The boxes work with keyboard focus, and Qt gives that only within an active window. Without
    // this wait, typing and leaving a box could go unnoticed.
    QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
    // The typed text passes the number filter on its way: the x is dropped and the comma becomes a
    // point, so "7x5,5" is stored as 75.5.
    Teclear(v, col_humedad, QStringLiteral("7x5,5"));
    QCOMPARE(v.n->tabla->Celda(1, col_humedad), QStringLiteral("75.5"));
    QCOMPARE(v.n->tabla->Celda(1, col_modificado), QStringLiteral("*"));
    QVERIFY(v.w->TmrSave->isActive());
    // The table has the value at once but the file must not have it yet. This has to be checked
    // straight after typing, before the one-second timer can run.
    QVERIFY(!Cabecera(f).contains("humidity=75.5"));
    QTRY_VERIFY_WITH_TIMEOUT(Cabecera(f).contains("humidity=75.5"), 5000);
    // The asterisk goes away once the save has worked, so an empty cell means that the table and
    // the file agree.
    QTRY_COMPARE(v.n->tabla->Celda(1, col_modificado), QString());
    // A rename goes to the file name in upper case; the old file goes once the new one is there.
    Teclear(v, col_nombre, QStringLiteral("nuevo"));
    QCOMPARE(v.n->tabla->Celda(1, col_nombre), QStringLiteral("NUEVO"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(v.carpeta + QStringLiteral("NUEVO.qx4")), 5000);
    QTRY_VERIFY(!QFileInfo::exists(f));
    // A ratio of 0 asks the test itself: the value comes from the ratio histogram, saved at once.
    Teclear(v, col_ratio, QStringLiteral("0"));
    const QString ratio = v.n->tabla->Celda(1, col_ratio);
    QVERIFY(Val(ratio) > 0);
    QCOMPARE(Caja(v, col_ratio)->text(), ratio);
    // There is no polling here on purpose: the ratio worked out from the histogram must already be
    // in the file when the edit returns, unlike the other edits, which wait for the timer.
    QVERIFY(Cabecera(v.carpeta + QStringLiteral("NUEVO.qx4")).contains("ratio=" + ratio.toLatin1()));
}

void tst_main_window::filtroNumerico_data()
{
    QTest::addColumn<int>("caja");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("celda");
    // Values over the limit are cut down to it and not refused: 300 becomes 250, just as 99999 cm3
    // becomes 30000 below.
    QTest::newRow("ratio above 250") << int(col_ratio) << QStringLiteral("300") << QStringLiteral("250");
    QTest::newRow("letters dropped") << int(col_peso) << QStringLiteral("8a0kg") << QStringLiteral("80");
    QTest::newRow("comma is a point") << int(col_cc) << QStringLiteral("124,5") << QStringLiteral("124.5");
    QTest::newRow("cm3 at most 30000") << int(col_cc) << QStringLiteral("99999") << QStringLiteral("30000");
    QTest::newRow("name keeps letters") << int(col_nombre) << QStringLiteral("ab1") << QStringLiteral("AB1");
}

// Types one row's keys into its box and compares the cell that results. The same number names the
// box and the cell.
void tst_main_window::filtroNumerico()
{
    QFETCH(int, caja);
    QFETCH(QString, teclas);
    QFETCH(QString, celda);
    Ventana v("[menu]\ncilindrada=1\n");
    QVERIFY(v.Arrancar({v.Escribir(QStringLiteral("FILTRO.qx4"))}));
    v.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
    Teclear(v, caja, teclas);
    QCOMPARE(v.n->tabla->Celda(1, caja), celda);
    // Enter moved the focus on.
    QVERIFY(!Caja(v, caja)->hasFocus());
}

void tst_main_window::tecleoMientrasSeRellena()
{
    // What is typed while the program fills the boxes is no edit: leaving the box stores
    // nothing. Typed afterwards, it is stored.
    Ventana v;
    QVERIFY(v.Arrancar({v.Escribir(QStringLiteral("LLENO.qx4"))}));
    v.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
    const QString antes = v.n->tabla->Celda(1, col_humedad);
    QLineEdit *e = Caja(v, col_humedad);
    e->setFocus();
    e->selectAll();
    // ocupado is set while the keys arrive and cleared again before Return. The box is therefore
    // left in the normal state, and the old value can survive only because the keystrokes
    // themselves were not counted as an edit.
    v.n->g.ocupado = -1;
    QTest::keyClicks(e, QStringLiteral("33"));
    v.n->g.ocupado = 0;
    QTest::keyClick(e, Qt::Key_Return);
    QCOMPARE(v.n->tabla->Celda(1, col_humedad), antes);
    QVERIFY(v.n->tabla->Celda(1, col_modificado).isEmpty());
    Teclear(v, col_humedad, QStringLiteral("44"));
    QCOMPARE(v.n->tabla->Celda(1, col_humedad), QStringLiteral("44"));
}

// A name with a slash cannot be a file name. It must bring one message, put the old name back in
// both the cell and the box, and leave no save pending.
void tst_main_window::nombreNoValido()
{
    Ventana v;
    const QString f = v.Escribir(QStringLiteral("BUENO.qx4"));
    QVERIFY(v.Arrancar({f}));
    v.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
    v.avisos().registro.clear();
    Teclear(v, col_nombre, QStringLiteral("a/b"));
    QCOMPARE(v.n->tabla->Celda(1, col_nombre), QStringLiteral("BUENO"));
    QCOMPARE(Caja(v, col_nombre)->text(), QStringLiteral("BUENO"));
    QCOMPARE(v.avisos().registro.size(), 1);
    // A check that nothing happens cannot poll, since it would pass at once. It waits a fixed 1300
    // ms, longer than the one-second timer, and looks afterwards.
    QTest::qWait(1300); // the save timer would have run by now
    QVERIFY(QFileInfo::exists(f));
    QCOMPARE(v.n->tabla->Celda(1, col_modificado), QString());
}

// Covers the three things a mouse does in the table: marking a test for the curves in column 0,
// choosing the current row, and opening the test menu with the right button.
void tst_main_window::marcaYMenuEmergente()
{
    Ventana v;
    QVERIFY(v.Arrancar({v.Escribir(QStringLiteral("M1.qx4")), v.Escribir(QStringLiteral("M2.qx4"))}));
    auto *grd = v.w->findChild<QTableView *>(QStringLiteral("grd"));
    // A click in column 0 takes the test off the curves; the redraw follows through the timer.
    const QRect celda = grd->visualRect(grd->model()->index(0, col_sel));
    QTest::mouseClick(grd->viewport(), Qt::LeftButton, {}, celda.center());
    // The click went to model row 0, which is entry 1 of filas. The icon of that row must go,
    // while the other row keeps its own.
    QVERIFY(!v.n->tabla->filas[1].seleccionado);
    QVERIFY(grd->model()->index(0, col_sel).data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(v.w->TmrSave->isActive());
    QVERIFY(!grd->model()->index(1, col_sel).data(Qt::DecorationRole).value<QIcon>().isNull());
    // A click elsewhere makes the row current and fills the detail panel.
    QTest::mouseClick(grd->viewport(), Qt::LeftButton, {}, grd->visualRect(grd->model()->index(0, col_nombre)).center());
    QCOMPARE(v.n->tabla->ensayo_actual, 1);
    QCOMPARE(Caja(v, col_nombre)->text(), QStringLiteral("M1"));
    // The right button opens "Ensayo" without the run entries.
    bool sin_run = false, abierto = false;
    // The menu runs its own event loop, so the sendEvent below does not return while it is open.
    // The timer fires inside that loop, looks at the menu and closes it; without the close the
    // test would hang here. The results are kept in variables and checked after the menu has gone.
    QTimer::singleShot(200, [&] {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        abierto = m && m->objectName() == u"mnEnsayo";
        sin_run = !v.w->Accion(QStringLiteral("mnRun"))->isVisible();
        if (m)
            m->close();
    });
    const QPoint p = grd->visualRect(grd->model()->index(1, col_nombre)).center();
    QContextMenuEvent ev(QContextMenuEvent::Mouse, p, grd->viewport()->mapToGlobal(p));
    QApplication::sendEvent(grd->viewport(), &ev);
    QVERIFY(abierto);
    QVERIFY(sin_run);
    // Hiding the run entry lasts only as long as the popup, because the same action also serves
    // the menu bar.
    QVERIFY(v.w->Accion(QStringLiteral("mnRun"))->isVisible());
    QCOMPARE(v.n->tabla->ensayo_actual, 2);
}

// Sets removing a row beside deleting a file. Removing leaves the file on disk, while deleting
// asks first and takes both. The current row must always be one that still exists, so when row 3
// goes the current row becomes 2.
void tst_main_window::quitarYBorrar()
{
    Ventana v;
    const QString a = v.Escribir(QStringLiteral("Q1.qx4")), b = v.Escribir(QStringLiteral("Q2.qx4")),
                  c = v.Escribir(QStringLiteral("Q3.qx4"));
    QVERIFY(v.Arrancar({a, b, c}));
    auto *grd = v.w->findChild<QTableView *>(QStringLiteral("grd"));
    // Removing the last row of three makes row 2 current.
    v.w->Accion(QStringLiteral("mnQuitar"))->trigger();
    QCOMPARE(grd->model()->rowCount(), 2);
    QCOMPARE(v.n->tabla->ensayo_actual, 2);
    QVERIFY(QFileInfo::exists(c));
    // Delete with No keeps the file; with Yes it goes with its row.
    grd->setFocus();
    v.avisos().respuesta = false;
    QTest::keyClick(grd, Qt::Key_Delete);
    QCOMPARE(grd->model()->rowCount(), 2);
    // The question has to be asked even though the answer is No, so the log is checked as well as
    // the unchanged row count.
    QVERIFY(v.avisos().registro.last().endsWith(v.n->T(144)));
    v.avisos().respuesta = true;
    QTest::keyClick(grd, Qt::Key_Delete);
    QCOMPARE(grd->model()->rowCount(), 1);
    QVERIFY(!QFileInfo::exists(b));
    QVERIFY(QFileInfo::exists(a));
    // Remove all (Ctrl+N): the table is empty and the detail panel hidden.
    QTest::keyClick(v.w.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(grd->model()->rowCount(), 0);
    QCOMPARE(v.n->tabla->num_ensayos, 0);
    QVERIFY(!v.w->findChild<QGroupBox *>(QStringLiteral("fraDetalle"))->isVisible());
}

// Saving under a new name makes the row follow the copy and leaves the first file alone. The
// chosen name keeps its case, unlike a rename in the detail panel, but the extension is written in
// lower case: "Copia.QX4" becomes Copia.qx4 on disk.
void tst_main_window::guardarComo()
{
    Ventana v;
    const QString f = v.Escribir(QStringLiteral("ORIGEN.qx4"));
    QVERIFY(v.Arrancar({f}));
    const QString destino = v.dir.filePath(QStringLiteral("copias"));
    QDir().mkpath(destino);
    QString propuesto;
    v.w->dialogo_guardar = [&](const QString &, const QString &inicial, const QString &, const QString &) {
        propuesto = inicial;
        return QDir(destino).filePath(QStringLiteral("Copia.QX4"));
    };
    v.w->Accion(QStringLiteral("cmdMenu9"))->trigger();
    // The dialog is offered the name without its extension.
    QVERIFY(propuesto.endsWith(QStringLiteral("ORIGEN")));
    QCOMPARE(v.n->tabla->Celda(1, col_nombre), QStringLiteral("Copia"));
    QVERIFY(QFileInfo::exists(QDir(destino).filePath(QStringLiteral("Copia.qx4"))));
    QVERIFY(QFileInfo::exists(f)); // the old file stays
    QCOMPARE(Caja(v, col_nombre)->text(), QStringLiteral("Copia"));
}

void tst_main_window::guardarComoSinPermiso()
{
    // The target folder is a file: no permission bits stop root, this stops everyone.
    Ventana v;
    const QString f = v.Escribir(QStringLiteral("SINPERMISO.qx4"));
    QVERIFY(v.Arrancar({f}));
    // The row is marked as changed beforehand, so the test can see that a failed save does not
    // clear the mark. The name, the file cell and the test folder must also stay as they were, or
    // the next save would go to a place that does not exist.
    v.n->tabla->Celda(1, col_modificado) = QStringLiteral("*");
    const QString no_carpeta = v.dir.filePath(QStringLiteral("un_fichero"));
    QFile x(no_carpeta);
    QVERIFY(x.open(QIODevice::WriteOnly));
    x.close();
    v.w->dialogo_guardar = [&](const QString &, const QString &, const QString &, const QString &) {
        return no_carpeta + QStringLiteral("/NUEVO.qx4");
    };
    v.avisos().registro.clear();
    v.w->mnGuardarComo_Click();
    QVERIFY(!v.avisos().registro.isEmpty());
    QCOMPARE(v.n->tabla->Celda(1, col_nombre), QStringLiteral("SINPERMISO"));
    QCOMPARE(v.n->tabla->Celda(1, col_modificado), QStringLiteral("*"));
    QCOMPARE(v.n->tabla->Celda(1, col_fichero), QDir::toNativeSeparators(f));
    QCOMPARE(QDir::cleanPath(v.n->g.path), QDir::cleanPath(v.carpeta));
    QVERIFY(QFileInfo::exists(f));
}

// The file vanishes after it was loaded. The next timed save must write it again from memory and
// name it in a message, so the operator's edit is not lost.
void tst_main_window::ficheroBorradoEntretanto()
{
    Ventana v;
    const QString f = v.Escribir(QStringLiteral("IDO.qx4"));
    QVERIFY(v.Arrancar({f}));
    v.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
    QFile::remove(f);
    v.avisos().registro.clear();
    Teclear(v, col_humedad, QStringLiteral("50"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(f), 5000);
    QVERIFY(v.avisos().registro.join(u'\n').contains(QStringLiteral("IDO.qx4")));
}

void tst_main_window::ficheroCambiadoEntretanto()
{
    // Another program rewrote the file: the save asks first; No keeps that file and the row's mark.
    Ventana v;
    const QString f = v.Escribir(QStringLiteral("CAMBIADO.qx4"));
    QVERIFY(v.Arrancar({f}));
    {
        QFile x(f);
        QVERIFY(x.open(QIODevice::WriteOnly));
        x.write(qx4test::FicheroEnsayo(500, 50, "other program"));
        x.close();
        // The file is opened a second time because setFileTime needs an open file, and the time is
        // set after the content has been written out so that the write cannot replace it. The time
        // is put 60 seconds ahead, which makes it differ from the loaded one even on a file system
        // with coarse time stamps.
        QVERIFY(x.open(QIODevice::ReadWrite));
        x.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    }
    v.avisos().respuesta = false;
    Teclear(v, col_humedad, QStringLiteral("40"));
    // The timer going idle shows that the save was tried. Only then does it mean something that
    // the other program's text is still in the file.
    QTRY_VERIFY_WITH_TIMEOUT(!v.w->TmrSave->isActive(), 5000);
    QVERIFY(v.avisos().registro.join(u'\n').contains(QStringLiteral("changed on disk")));
    QVERIFY(Cabecera(f).contains("comments=other program"));
    QCOMPARE(v.n->tabla->Celda(1, col_modificado), QStringLiteral("*"));
    // Yes replaces it at the next save.
    v.avisos().respuesta = true;
    // The answer No leaves the row marked but starts no new attempt that this test relies on; a
    // fresh edit starts the timer again, and this time the save goes through.
    Teclear(v, col_humedad, QStringLiteral("45"));
    QTRY_VERIFY_WITH_TIMEOUT(Cabecera(f).contains("humidity=45"), 5000);
    QCOMPARE(v.n->tabla->Celda(1, col_modificado), QString());
}

// Writes both text exports through the replaced save dialog. destino is captured by reference, so
// the same function gives a new path for each export and, once emptied, stands for Cancel.
void tst_main_window::exportaciones()
{
    Ventana v;
    QVERIFY(v.Arrancar({v.Escribir(QStringLiteral("EXPORTA.qx4"))}));
    QStringList titulos;
    QString destino;
    v.w->dialogo_guardar = [&](const QString &t, const QString &, const QString &filtro, const QString &ext) {
        titulos << t;
        [&] {
            QVERIFY(filtro.contains(QStringLiteral("*.txt")));
            QCOMPARE(ext, QStringLiteral("txt"));
        }();
        return destino;
    };
    destino = v.dir.filePath(QStringLiteral("velocidad.txt"));
    v.w->Accion(QStringLiteral("mnGuardarDatos"))->trigger();
    destino = v.dir.filePath(QStringLiteral("potencia.txt"));
    v.w->Accion(QStringLiteral("mnGuardarPotencia"))->trigger();
    QCOMPARE(titulos, (QStringList{v.n->T(26), v.n->T(27)}));
    QVERIFY(QFileInfo(v.dir.filePath(QStringLiteral("velocidad.txt"))).size() > 1000);
    QFile p(v.dir.filePath(QStringLiteral("potencia.txt")));
    QVERIFY(p.open(QIODevice::ReadOnly));
    QVERIFY(p.readAll().contains("RPM"));
    // Cancel writes nothing.
    destino.clear();
    v.w->Accion(QStringLiteral("mnGuardarDatos"))->trigger();
    // The third title shows that the dialog did open before it was cancelled; otherwise a dead
    // menu entry would pass as well.
    QCOMPARE(titulos.size(), 3);
}

void tst_main_window::tamanoMinimo()
{
    Ventana v;
    QVERIFY(v.Arrancar());
    v.w->resize(200, 150);
    // The limits are given in twips, at 15 to the pixel: 8000 / 15 is 533 and 7200 / 15 is 480. A
    // request for 200 x 150 must therefore end at 533 x 480 or more.
    QTRY_VERIFY(v.w->width() >= 8000 / 15 && v.w->height() >= 7200 / 15);
}

void tst_main_window::escapeParaElEnsayo()
{
    // Esc during a run stops it (nothing is asked) and the run is saved; the window stays.
    Ventana v("commport=1\n");
    auto p = std::make_unique<qx4test::PuertoFalso>();
    // The link takes ownership of the port in the next line, so a plain pointer is kept for
    // feeding and reading it. It is valid only while the link holds that port.
    qx4test::PuertoFalso *puerto = p.get();
    v.n->enlace->UsarPuerto(std::move(p));
    v.n->enlace->EstablecerDispositivo(QStringLiteral("/dev/fake"));
    double ahora = 100;
    // The run control reads this variable instead of the real clock. Time stands still until the
    // test adds to ahora, which it does before each press so that two presses never share the same
    // instant.
    v.n->control->reloj = [&] { return ahora; };
    qx4test::VentanasFalsas ventanas(*v.n->control);
    v.n->control->ventanas = &ventanas;
    QVERIFY(v.Arrancar());
    v.n->g.warmup = 0;
    v.n->g.automatico = 0;
    puerto->Llega("%QX-1\r");
    // The button is pressed twice: the first press brings up the live screen and the second starts
    // the recording.
    for (int i = 0; i < 2; ++i) {
        ahora += 1;
        v.w->Accion(QStringLiteral("cmdMenu4"))->trigger();
    }
    QVERIFY(v.n->g.grabando);
    QByteArray b;
    // Each frame is the character 0 and a roller period, low byte first. The high byte falls by
    // one every 100 frames: 0x0bb8 is 3000, then 0x0ab8 is 2744 and 0x09b8 is 2488, so the roller
    // speeds up during the run.
    for (int i = 0; i < 300; ++i)
        b += QByteArray("0") + char(0xb8) + char(0x0b - i / 100);
    puerto->Llega(b);
    v.avisos().registro.clear();
    ahora += 1;
    QTest::keyClick(v.w.get(), Qt::Key_Escape);
    QVERIFY(!v.n->g.grabando);
    QVERIFY(v.w->isVisible());
    // Esc has two meanings. During a run it stops the run, and the question about leaving the
    // program (text 146) must not appear; escapeConNo covers the other case.
    QVERIFY(!v.avisos().registro.join(u'\n').contains(v.n->T(146)));
    QCOMPARE(v.n->tabla->num_ensayos, 1);
    QVERIFY(QFileInfo::exists(v.n->tabla->Celda(1, col_fichero)));
}

// The cursor read-out follows a change of power unit without waiting for the pointer to move.
void tst_main_window::lecturaSigueLasUnidades()
{
    Ventana v;
    QVERIFY(v.Arrancar({v.Escribir(QStringLiteral("UNIDADES.qx4"))}));
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    v.w->findChild<QRadioButton *>(QStringLiteral("optX0"))->click();
    auto *curva = v.w->Curva();
    QTest::mouseMove(curva, QPoint(curva->width() / 2 + 7, curva->height() / 3 + 5));
    auto *estado2 = v.w->findChild<QLabel *>(QStringLiteral("estado2"));
    QVERIFY2(estado2->text().contains(QStringLiteral(" CV: ")), qPrintable(estado2->text()));
    // Changing the scale number alone is not enough: UnidadesTabla works out the units again and
    // the redraw refreshes the read-out at the last pointer position. No mouse event is sent in
    // between, so the change from CV to HP can come only from the redraw.
    v.n->g.escalapot = 2; // as the configuration dialog leaves it
    v.n->unidades->UnidadesTabla();
    v.w->RedibujarTodo();
    QVERIFY2(estado2->text().contains(QStringLiteral(" HP: ")), qPrintable(estado2->text()));
    // Seconds are read with their decimals.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\S.* \\d+\\.\\d\\d HP: ")).match(estado2->text()).hasMatch(),
             qPrintable(estado2->text()));
}

void tst_main_window::cortarEnElCursor()
{
    Ventana v("[main]\noption=0\n");
    const QString f = v.Escribir(QStringLiteral("CORTE.qx4"), 1000, 50); // 20 s
    QVERIFY(v.Arrancar({f}));
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    v.w->findChild<QRadioButton *>(QStringLiteral("optX0"))->click();
    QAction *corte = v.w->Accion(QStringLiteral("cmdMenu3"));
    QVERIFY(corte->isEnabled());
    corte->trigger();
    QVERIFY(v.n->graficos->modo_corte);
    auto *curva = static_cast<LienzoWidget *>(v.w->Curva());
    // The pointer at 10 s: X in twips = margin + 10 s x scale.
    const Graficos &g = *v.n->graficos;
    // Turns a time into a widget pixel: margin plus seconds times scale gives twips, and the ratio
    // of image width to canvas width turns twips into pixels. The cast to int below loses up to
    // one pixel, which is part of why the sample count is checked with a tolerance.
    const double px = (g.margen_x + 10.0 * g.escala_x) * curva->imagen().width() / curva->lienzo()->Ancho();
    const QPoint p(int(px), curva->height() / 2);
    QTest::mouseMove(curva, p);
    // The pointer is moved first because the cutting line has to be on the curve before the click
    // that cuts there.
    QVERIFY(v.n->graficos->cursor_dibujado);
    v.avisos().respuesta = true;
    QTest::mouseClick(curva, Qt::LeftButton, {}, p);
    QVERIFY(!v.n->graficos->modo_corte);
    const int cuenta = v.n->tabla->Celda(1, col_muestras).toInt();
    // 10 s at 50 samples per second is 500 samples. The range of 480 to 520 allows 0.4 s either
    // way for rounding to a pixel.
    QVERIFY2(cuenta >= 480 && cuenta <= 520, qPrintable(QString::number(cuenta)));
    // The header is read without waiting, so the cut must be on disk when the click returns. The
    // key is spelled "lenght" in the file format, and files are read by that spelling.
    QVERIFY(Cabecera(f).contains("lenght=" + QByteArray::number(cuenta)));
}

void tst_main_window::ejeXYCursor()
{
    Ventana v;
    QVERIFY(v.Arrancar({v.Escribir(QStringLiteral("EJE.qx4"))}));
    auto *grd = v.w->findChild<QTableView *>(QStringLiteral("grd"));
    // The detail panel shows the results the redraw wrote into the row.
    const QString par = Texto(grd, 0, col_par_max);
    QVERIFY(!par.isEmpty());
    // Only the first word is compared, so text that follows the number in either place does not
    // matter.
    QCOMPARE(Caja(v, col_par_max)->text().section(u' ', 0, 0), par.section(u' ', 0, 0));
    v.w->findChild<QRadioButton *>(QStringLiteral("optX2"))->click();
    QCOMPARE(v.n->g.optX, 2);
    QCOMPARE(grd->model()->headerData(col_pot_max, Qt::Horizontal).toString(), QStringLiteral("CV/rpm"));
    QCOMPARE(v.w->findChild<QLabel *>(QStringLiteral("lblPOT"))->text(), QStringLiteral("CV/rpm"));
    // The cut works at a moment in time, so its button is disabled when the X axis shows engine
    // rpm; cortarEnElCursor finds it enabled with seconds.
    QVERIFY(!v.w->Accion(QStringLiteral("cmdMenu3"))->isEnabled());
    auto *curva = v.w->Curva();
    QTest::mouseMove(curva, QPoint(curva->width() / 2, curva->height() / 3));
    QVERIFY2(v.w->findChild<QLabel *>(QStringLiteral("estado2"))->text().startsWith(QStringLiteral("RPM: ")), qPrintable(v.w->findChild<QLabel *>(QStringLiteral("estado2"))->text()));
    v.w->findChild<QRadioButton *>(QStringLiteral("optX0"))->click();
    // Two pixels from the left edge lies in the margin, before the axis starts. The time there
    // would come out negative if it were not held at 0.
    QTest::mouseMove(curva, QPoint(2, curva->height() / 3));
    // Left of the axis the time reads 0, to the hundredth of a second.
    QVERIFY(v.w->findChild<QLabel *>(QStringLiteral("estado2"))->text().startsWith(v.n->T(148) + QStringLiteral(" 0.00 CV: ")));
    // Taking the torque curve off redraws.
    v.w->findChild<QCheckBox *>(QStringLiteral("chkPar"))->click();
    QCOMPARE(int(v.n->g.chkPar), 0);
}

// With no run going, Esc asks whether to leave. No keeps the window and Yes closes it.
void tst_main_window::escapeConNo()
{
    Ventana v;
    QVERIFY(v.Arrancar());
    v.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
    v.avisos().respuesta = false;
    QTest::keyClick(v.w.get(), Qt::Key_Escape);
    QVERIFY(v.avisos().registro.last().startsWith(QStringLiteral("Veltramox? ") + v.n->T(146)));
    // Gives the event loop time to carry out a close that might have been queued in spite of the
    // No, so the next check does not pass too early.
    QTest::qWait(50);
    QVERIFY(v.w->isVisible());
    v.avisos().respuesta = true;
    QTest::keyClick(v.w.get(), Qt::Key_Escape);
    QTRY_VERIFY(!v.w->isVisible());
}

void tst_main_window::curvasEnLaImagen()
{
    Ventana v;
    QVERIFY(v.Arrancar({v.Escribir(QStringLiteral("C1.qx4")), v.Escribir(QStringLiteral("C2.qx4"), 2500)}));
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    QTest::keyClick(v.w.get(), Qt::Key_F9);
    const QImage im = v.w->grab().toImage();
    QWidget *curva = v.w->Curva();
    // The picture is of the whole window, so the curve area is mapped to window coordinates. They
    // are used directly as pixel positions, which holds at a device pixel ratio of 1.
    const QRect zona(curva->mapTo(v.w.get(), QPoint(0, 0)), curva->size());
    // Looks for one pixel of exactly the given colour, with red in the lowest byte of the number.
    // Blended pixels at the edge of a smoothed line do not match, so a curve needs at least one
    // pixel in its full colour.
    auto hay = [&](int32_t c) {
        const QRgb buscado = qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
        for (int y = zona.top(); y <= zona.bottom(); ++y)
            for (int x = zona.left(); x <= zona.right(); ++x)
                if ((im.pixel(x, y) & 0xffffff) == (buscado & 0xffffff))
                    return true;
        return false;
    };
    // Classes 0 and 1 are the power and torque curves, so two tests give four colours to find.
    for (int fila : {1, 2})
        for (int clase : {0, 1})
            QVERIFY2(hay(ColorEnsayo(v.n->colores, fila, clase)), qPrintable(QStringLiteral("%1/%2").arg(fila).arg(clase)));
}

void tst_main_window::conectaConElEquipo()
{
    // The program given one device (--port) opens it at start-up, stops a unit that may still be
    // streaming, and shows the unit as connected once it has identified itself.
    QProcess sim;
    sim.setProgram(QStringLiteral(QX4_BIN_DIR "/qx4-sim"));
    sim.setArguments({QStringLiteral("--type"), QStringLiteral("4")});
    sim.start();
    QVERIFY(sim.waitForStarted(10000));
    // The simulator prints the path of its device as its first line. Data may arrive in pieces, so
    // the loop waits until a full line is there before it is read.
    while (!sim.canReadLine())
        QVERIFY(sim.waitForReadyRead(10000));
    const QString dispositivo = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY(!dispositivo.isEmpty());
    {
        // The block makes the window and its open port go away before the simulator is told to
        // quit; otherwise the unit would disappear from under a live link.
        Ventana v("commport=1\n");
        v.n->enlace->EstablecerDispositivo(dispositivo);
        QVERIFY(v.Arrancar());
        QVERIFY(v.n->g.puerto_abierto);
        auto *panel = v.w->findChild<QLabel *>(QStringLiteral("estado4"));
        // The unit has to answer over a real device, so the panel is polled for up to 15 seconds.
        // The type and the sampling rate are read after that, since they are known only once the
        // unit has identified itself.
        QTRY_COMPARE_WITH_TIMEOUT(panel->text(), v.n->T(172), 15000);
        QVERIFY(v.w->Accion(QStringLiteral("mnCom1"))->isChecked());
        QCOMPARE(int(v.n->vivo().tipo_equipo), 4);
        QCOMPARE(int(v.n->g.muestras_por_segundo), 200);
        // The channel list asked for at start-up has rebuilt the channel menu.
        QTRY_VERIFY_WITH_TIMEOUT(v.n->enlace->lista_canales_recibida, 15000);
        QVERIFY(v.n->g.canales.startsWith(QStringLiteral("01")));
        QTRY_VERIFY(v.w->Accion(QStringLiteral("mnCanal1")));
        QVERIFY(v.w->Accion(QStringLiteral("mnCanal1"))->isChecked());
        v.w->close();
    }
    sim.write("quit\n");
    QVERIFY(sim.waitForFinished(10000));
}

void tst_main_window::menuOpciones()
{
    // The port choice, the channel list from the unit and "Actualizar", on a fake port.
    Ventana v;
    auto p = std::make_unique<qx4test::PuertoFalso>();
    qx4test::PuertoFalso *puerto = p.get();
    v.n->enlace->UsarPuerto(std::move(p));
    v.n->enlace->EstablecerDispositivo(QStringLiteral("/dev/fake"));
    v.w->unidad_simulada = true;
    QVERIFY(v.Arrancar());
    // The settings name no port, so start-up leaves the link closed although a device is set.
    // Choosing a port in the menu is what opens it.
    QVERIFY(!v.n->g.puerto_abierto);
    auto *panel = v.w->findChild<QLabel *>(QStringLiteral("estado4"));
    auto *pic = v.w->findChild<QLabel *>(QStringLiteral("picConexion"));
    const QImage desconectado = pic->pixmap().toImage();
    QAction *com3 = v.w->Accion(QStringLiteral("mnCom3"));
    com3->trigger();
    QVERIFY(v.n->g.puerto_abierto);
    QCOMPARE(int(v.n->g.commport), 3);
    QVERIFY(com3->isChecked());
    // Tomar hands over the bytes written so far and empties the store, so each comparison sees
    // only what was sent since the last call.
    QCOMPARE(puerto->Tomar(), QByteArray("E"));
    puerto->Llega("%QX-4\r");
    QVERIFY(panel->text().startsWith(v.n->T(172)));
    QVERIFY(panel->text().endsWith(QStringLiteral("(simulated unit)")));
    QVERIFY(pic->pixmap().toImage() != desconectado);
    // The unit's channel list builds the channel menu; a click takes a channel out of the map.
    v.n->enlace->mostrar_canales = false;
    puerto->Llega("$1A\r");
    QAction *c1 = v.w->Accion(QStringLiteral("mnCanal1"));
    QVERIFY(c1 && c1->isChecked());
    QVERIFY(v.n->g.canales.contains(u'A'));
    c1->trigger();
    // The action is looked up again by name at every try, and not through c1, because the channel
    // menu may have been built anew after the click. Its existence is tested first, as it can be
    // missing for a moment.
    QTRY_VERIFY(v.w->Accion(QStringLiteral("mnCanal1")) && !v.w->Accion(QStringLiteral("mnCanal1"))->isChecked());
    QVERIFY(!v.n->g.canales.contains(u'1'));
    // Throws away whatever the channel change sent, so that the next comparison sees the bytes of
    // mnActualizar alone.
    puerto->Tomar();
    v.w->Accion(QStringLiteral("mnActualizar"))->trigger();
    QCOMPARE(puerto->Tomar(), QByteArray("C"));
    // The checked port again: the link is dropped and no port is stored.
    com3->trigger();
    QVERIFY(!v.n->g.puerto_abierto);
    QVERIFY(!com3->isChecked());
    QCOMPARE(int(v.n->g.commport), 0);
}

void tst_main_window::f9DuranteUnaGrabacion()
{
    // A type-1 unit on a fake port: its roller periods read as rpm only with the constant that
    // the start-up sets. F9 (a redraw) in the middle of the run leaves the recording whole.
    Ventana v("commport=1\n");
    auto p = std::make_unique<qx4test::PuertoFalso>();
    qx4test::PuertoFalso *puerto = p.get();
    v.n->enlace->UsarPuerto(std::move(p));
    v.n->enlace->EstablecerDispositivo(QStringLiteral("/dev/fake"));
    double ahora = 100;
    v.n->control->reloj = [&] { return ahora; };
    qx4test::VentanasFalsas ventanas(*v.n->control);
    v.n->control->ventanas = &ventanas;
    QVERIFY(v.Arrancar({v.Escribir(QStringLiteral("ANTES.qx4"), 800)}));
    QVERIFY(v.n->g.puerto_abierto);
    // The start-up must send these two bytes first and in this order. Only the first two are
    // compared, since more may follow.
    QCOMPARE(puerto->escrito.left(2), QByteArray("ES"));
    v.n->g.warmup = 0;
    v.n->g.automatico = 0;
    v.n->g.monoensayo = 0; // the listed test stays beside the run
    auto llega = [&](const QByteArray &b) { puerto->Llega(b); };
    llega("%QX-1\r");
    auto pulsar = [&] {
        ahora += 1;
        QTest::keyClick(v.w.get(), Qt::Key_F5);
    };
    pulsar(); // the live screen
    pulsar(); // recording
    QVERIFY(v.n->g.grabando);
    QCOMPARE(v.n->tabla->num_ensayos, 2);
    // Builds frames with a fixed roller period, low byte first: 3000 is 0x0bb8 and goes out as b8
    // 0b, 2500 is 0x09c4 and goes out as c4 09. They reach the program in one piece, so it must
    // split them itself.
    auto tramas = [&](int cuantas, int periodo) {
        QByteArray b;
        for (int i = 0; i < cuantas; ++i)
            b += QByteArray("0") + char(periodo & 0xff) + char((periodo >> 8) & 0xff);
        llega(b);
    };
    tramas(400, 3000);
    QVERIFY(v.n->vivo().valor_rodillo > 1000);
    const int32_t antes = v.n->vivo().muestra_rodillo;
    QVERIFY(antes > 10);
    // A sample from the middle of the recording is kept for comparison. It is well inside the part
    // already written, because antes is over 10, and a redraw that loaded the listed test into the
    // same matrix would change it.
    const float valor = v.n->muestras.Leer(antes / 2, 0);
    QVERIFY(valor > 1000);
    // An edit of the listed test while the run records: its save waits for the stop.
    auto *tmr = v.w->findChild<QTimer *>(QStringLiteral("TmrSave"));
    QVERIFY(tmr);
    v.n->tabla->Celda(1, col_modificado) = QStringLiteral("*");
    v.n->tabla->guardado_pendiente = true;
    tmr->start();
    // The wait is longer than the save timer, so the timer has run out while the recording goes
    // on. The asterisk still being there shows that the save was put off and not done.
    QTest::qWait(1300);
    QCOMPARE(v.n->tabla->Celda(1, col_modificado), QStringLiteral("*"));
    QTest::keyClick(v.w.get(), Qt::Key_F9);
    QVERIFY(v.n->g.grabando);
    // A redraw waits while a run records: the working matrix is the run's.
    QCOMPARE(v.n->vivo().muestra_rodillo, antes);
    QCOMPARE(v.n->muestras.Leer(antes / 2, 0), valor);
    tramas(200, 2500);
    // The counter must go on from where it was; this catches a redraw that kept the old samples
    // but stopped new ones from being stored.
    QVERIFY(v.n->vivo().muestra_rodillo > antes);
    ahora += 1;
    v.w->Accion(QStringLiteral("mnRun"))->trigger(); // stop
    QVERIFY(!v.n->g.grabando);
    // The run is row 2, behind the listed test, and must hold more samples than it had at the F9
    // press, so the frames from both sides of the redraw are in it.
    QVERIFY(v.n->tabla->Celda(2, col_muestras).toInt() > antes);
    // The curves after the stop are drawn with the stored tests' scales: "Rescalar" changes
    // nothing.
    const float par = v.n->g.MAX_PAR, pot = v.n->g.MAX_POT;
    v.w->findChild<QPushButton *>(QStringLiteral("cmdRedraw"))->click();
    // The scales were noted straight after the stop. If the run had left its own scales behind,
    // rescaling would change them here.
    QCOMPARE(v.n->g.MAX_PAR, par);
    QCOMPARE(v.n->g.MAX_POT, pot);
    // The edit held back is saved a second or so after the stop, not only at the next edit.
    QTRY_VERIFY_WITH_TIMEOUT(v.n->tabla->Celda(1, col_modificado).isEmpty(), 5000);
}

// Makes the main function with the application object that widgets need. The moc file is included
// below it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_main_window)
#include "tst_main_window.moc"
