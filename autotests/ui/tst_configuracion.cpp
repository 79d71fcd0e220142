// The configuration dialog through its real controls: what the operator sets is still there
// after a restart of the program on the same store; benches added, removed and switched; boxes
// the evaluation cannot use refused; the colour grid; a reset that keeps a copy of the store.
#include "configuracion_fixture.h"

#include "app/configuracion.h"
#include "base/colours.h"
#include "base/numbers.h"
#include "ui/frm_configuracion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTabWidget>

using namespace qx4;

namespace {

// A setting of the record by name, as text ("1"/"0" for flags).
QString Ajuste(const Nucleo &n, const QString &campo)
{
    const GlobalState &g = n.g;
    // Flags are reduced to "1" or "0", so a record that holds -1 or another non-zero value for
    // "on" still matches the tables' "1".
    auto si = [](int v) { return QString::number(v != 0 ? 1 : 0); };
    if (campo == u"banco") return g.banco;
    if (campo == u"dientes") return QString::number(g.dientes);
    if (campo == u"diametro") return TextoCorto(g.diametro);
    if (campo == u"inercia_banco") return TextoCorto(g.inercia_banco);
    if (campo == u"prescalar") return QString::number(g.prescalar);
    if (campo == u"filtro") return TextoCorto(g.filtro);
    if (campo == u"filtrov") return TextoCorto(g.filtrov);
    if (campo == u"maxensayo") return QString::number(g.maxensayo);
    if (campo == u"auto_rpm") return QString::number(g.auto_rpm);
    if (campo == u"automatico") return si(g.automatico);
    if (campo == u"parada") return si(g.parada);
    if (campo == u"warmup") return si(g.warmup);
    if (campo == u"logo") return si(g.logo);
    if (campo == u"apaisado") return si(g.apaisado);
    if (campo == u"colores_impresora") return si(g.colores_impresora);
    if (campo == u"loadcell") return si(g.loadcell);
    if (campo == u"parmotor") return si(g.parmotor);
    if (campo == u"vehiculo") return si(g.vehiculo);
    if (campo == u"imperial") return si(g.imperial);
    if (campo == u"escalapot") return QString::number(g.escalapot);
    if (campo == u"idioma") return g.idioma;
    if (campo == u"columnas4") return g.columnas[4];
    if (campo == u"rpm_step") return QString::number(g.rpm_step);
    if (campo == u"norma") return g.norma;
    if (campo == u"cero_retardo") return si(g.cero_retardo);
    // A field name missing from the list above comes back as "?name". No expected value looks like
    // that, so a misspelt row fails instead of passing by chance.
    return QStringLiteral("?") + campo;
}

// Shows the dialog and waits until its window is active, because the tests look at the keyboard
// focus and send keys. A QVERIFY that fails in here returns from this helper and not from the test
// that called it; the test is still recorded as failed.
void Abrir(frmConfiguracion &d)
{
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

} // namespace

class tst_configuracion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seConservaTrasReiniciar_data();
    void seConservaTrasReiniciar();
    void aceptarRechazado_data();
    void aceptarRechazado();
    void bancos();
    void eliminarBanco_data();
    void eliminarBanco();
    void nuevoBancoSinRestos();
    void colores();
    void coloresPapel();
    void reiniciarGuardaCopia();
    void idiomaAlMomento();
    void unidadesYTeclas();
};

// Each row gives the object name of a control, what is typed or chosen in it, the field name that
// Ajuste() understands, and the text expected from it. Where the expected text has an "@", the
// part after it is what the box shows.
void tst_configuracion::seConservaTrasReiniciar_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("teeth") << "txtDientes" << "60" << "dientes" << "60";
    QTest::newRow("teeth 32767") << "txtDientes" << "32767" << "dientes" << "32767";
    QTest::newRow("diameter") << "txtDiametro" << "400" << "diametro" << "400";
    QTest::newRow("inertia") << "txtInercia" << "3.25" << "inercia_banco" << "3.25";
    QTest::newRow("inertia typed with a comma") << "txtInercia" << "3,5" << "inercia_banco" << "3.5";
    QTest::newRow("inertia rounded to 3 decimals") << "txtInercia" << "2.34567" << "inercia_banco" << "2.346";
    QTest::newRow("acceleration filter") << "txtFiltroA" << "12" << "filtro" << "12";
    QTest::newRow("acceleration filter above 50") << "txtFiltroA" << "80" << "filtro" << "50";
    QTest::newRow("speed filter 1 becomes 2") << "txtFiltroV" << "1" << "filtrov" << "2";
    // The box works in seconds and the record holds 50 per second: 10 is raised to 30 s, stored as
    // 30 x 50 = 1500, and the box then shows 30. The next row gives 60 x 50 = 3000.
    QTest::newRow("max. length 10 s is 30 s") << "txtMaxEnsayo" << "10" << "maxensayo" << "1500@30";
    QTest::newRow("max. length 60 s") << "txtMaxEnsayo" << "60" << "maxensayo" << "3000@60";
    QTest::newRow("automatic start") << "chkInicioAuto" << "1" << "automatico" << "1";
    QTest::newRow("start rpm") << "txtRPMini" << "4500" << "auto_rpm" << "4500";
    QTest::newRow("start rpm empty is 6000") << "txtRPMini" << "" << "auto_rpm" << "6000";
    QTest::newRow("start rpm whole part") << "txtRPMini" << "4999.9" << "auto_rpm" << "4999";
    QTest::newRow("automatic stop") << "chkParadaAuto" << "1" << "parada" << "1";
    QTest::newRow("warm-up message off") << "chkWarm" << "0" << "warmup" << "0";
    QTest::newRow("logo off") << "chkLogo" << "0" << "logo" << "0";
    QTest::newRow("landscape") << "chkApaisado" << "1" << "apaisado" << "1";
    QTest::newRow("colour printing off") << "chkprint_colors" << "0" << "colores_impresora" << "0";
    QTest::newRow("load cell on") << "chkLoadCell" << "1" << "loadcell" << "1";
    // Radio buttons carry an empty value. After the restart any value other than "0" means
    // "checked", so the empty text expects the button to be on.
    QTest::newRow("torque at the roller") << "optPar0" << "" << "parmotor" << "0";
    QTest::newRow("engine dyno") << "optVehiculo0" << "" << "vehiculo" << "0";
    QTest::newRow("imperial") << "optUnidades1" << "" << "imperial" << "1";
    // The same button as in the row above, looked at through another field: choosing imperial also
    // moves the power unit.
    QTest::newRow("imperial chooses HP") << "optUnidades1" << "" << "escalapot" << "2";
    QTest::newRow("kW") << "cmbPot" << "KW,N*M" << "escalapot" << "1";
    QTest::newRow("language") << "cmbIdioma" << "Spanish" << "idioma" << "Spanish";
    // The list shows a code and a description, and the record keeps just the code before the dash.
    // In the next row the code is a space, so the leading blank of the text belongs to the value.
    QTest::newRow("printed column 4") << "cmbColumna" << "B-Exhaust temp. 2" << "columnas4" << "B";
    QTest::newRow("printed column 4: time") << "cmbColumna" << " Time" << "columnas4" << " ";
    // The record does not hold the step as shown: choosing 1000 is stored as 2.
    QTest::newRow("table step") << "cmbSalto" << "1000" << "rpm_step" << "2";
    QTest::newRow("prescaler") << "cmbPrescalar" << "4" << "prescalar" << "4";
    QTest::newRow("dyno name") << "cmbBanco" << "QDR20" << "banco" << "QDR20";
    // The list shows the title of the standard while the record and the store hold its key, so the
    // text shown can differ from the value kept.
    QTest::newRow("standard SAE J1349") << "cmbNorma" << "SAE J1349 (1990)" << "norma" << "sae-j1349";
    QTest::newRow("standard SAE J1349 (2004)") << "cmbNorma" << "SAE J1349 (2004)" << "norma" << "sae-j1349-2004";
    QTest::newRow("standard SAE J607") << "cmbNorma" << "SAE J607" << "norma" << "sae-j607";
    QTest::newRow("zero-lag evaluation") << "chkCeroRetardo" << "1" << "cero_retardo" << "1";
}

// Sets one control, accepts, and looks for the value in three places: in the record straight after
// accepting, in the record after a restart, and in the control of a new dialog. A value that is
// applied but not stored passes the first check and fails the second.
void tst_configuracion::seConservaTrasReiniciar()
{
    QFETCH(QString, control);
    QFETCH(QString, valor);
    QFETCH(QString, campo);
    QFETCH(QString, esperado);
    // "value@shown" where the box shows the value in other units.
    const QString mostrado = esperado.section(u'@', 1);
    // Cut after the shown part has been taken from the same string. "1500@30" becomes 1500 for the
    // record and 30 for the box; "60" has no "@", so the shown part is empty and the stored value
    // serves for both.
    esperado = esperado.section(u'@', 0, 0);
    ProgramaPrueba p;
    {
        frmConfiguracion d(p.n());
        Abrir(d);
        // The start rpm box is disabled until the automatic start is ticked, so the tick has to
        // come first.
        if (control == u"txtRPMini")
            QVERIFY(PonerControl(&d, QStringLiteral("chkInicioAuto"), QStringLiteral("1")));
        QVERIFY2(PonerControl(&d, control, valor), qPrintable(control));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // An accepted dialog raises no message; a refusal would leave its text in this log.
        QVERIFY2(p.registro().isEmpty(), qPrintable(p.registro().join(u'|')));
        // Checked before DespuesDeConfiguracion() runs, so it must be the dialog's own accept that
        // filled the record.
        QCOMPARE(Ajuste(p.n(), campo), esperado);
        DespuesDeConfiguracion(p.n());
    }
    p.Arrancar();
    QCOMPARE(Ajuste(p.n(), campo), esperado);
    // The dialog shows it again.
    frmConfiguracion d(p.n());
    if (auto *e = d.findChild<QLineEdit *>(control)) {
        // Both sides are compared as numbers, so a different way of writing the same value in the
        // box does not matter.
        QCOMPARE(Val(e->text()), Val(mostrado.isEmpty() ? esperado : mostrado));
    } else if (auto *c = d.findChild<QComboBox *>(control)) {
        // Compared with the text that was chosen and not with the stored value: for kW the list
        // shows "KW,N*M" while the record holds 1.
        QCOMPARE(c->currentText(), valor);
    } else if (auto *b = d.findChild<QAbstractButton *>(control)) {
        // Covers check boxes and radio buttons: "0" expects the button off, while "1" and the
        // empty text expect it on.
        QVERIFY(b->isChecked() == (valor != u"0"));
    }
}

// Each row gives a control, an entry that must be refused, and the label that the message must
// contain so that the operator knows which box is meant.
void tst_configuracion::aceptarRechazado_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("etiqueta");
    QTest::newRow("teeth not a number") << "txtDientes" << "abc" << "Number of teeth";
    QTest::newRow("teeth 0") << "txtDientes" << "0" << "Number of teeth";
    QTest::newRow("teeth not whole") << "txtDientes" << "1.5" << "Number of teeth";
    // One above the largest number of teeth accepted; 32767 is stored and read back in
    // seConservaTrasReiniciar.
    QTest::newRow("teeth 32768") << "txtDientes" << "32768" << "Number of teeth";
    QTest::newRow("diameter not a number") << "txtDiametro" << "3x" << "Diameter (mm)";
    QTest::newRow("diameter 0") << "txtDiametro" << "0" << "Diameter (mm)";
    QTest::newRow("diameter negative") << "txtDiametro" << "-325" << "Diameter (mm)";
    QTest::newRow("inertia 0") << "txtInercia" << "0" << "Inertia (kg m2)";
    QTest::newRow("inertia empty") << "txtInercia" << "" << "Inertia (kg m2)";
    QTest::newRow("speed filter not a number") << "txtFiltroV" << "fast" << "Speed filter";
    QTest::newRow("acceleration filter not a number") << "txtFiltroA" << "a1" << "Acceleration filter";
    QTest::newRow("no prescaler") << "cmbPrescalar" << "" << "Prescaler";
}

// A refused entry must leave the dialog open, raise one message that names the box, put the focus
// there, and change neither the record nor the stored settings.
void tst_configuracion::aceptarRechazado()
{
    QFETCH(QString, control);
    QFETCH(QString, valor);
    QFETCH(QString, etiqueta);
    ProgramaPrueba p;
    frmConfiguracion d(p.n());
    Abrir(d);
    // Synchronised here and again before the last comparison, so that both byte images of the
    // store are taken after a synchronisation and a stray write would show in the second.
    p.n().ajustes.Sincronizar();
    const QByteArray antes = p.Ajustes();
    // A copy of the whole record and not a reference; with a reference the comparisons below would
    // compare the record with itself.
    const GlobalState g0 = p.n().g;
    if (control == u"cmbPrescalar") {
        auto *c = d.findChild<QComboBox *>(control);
        MostrarPestana(c);
        // No entry of the list stands for "none", so the selection is cleared through the index.
        c->setCurrentIndex(-1);
    } else {
        QVERIFY(PonerControl(&d, control, valor));
    }
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    QVERIFY(d.isVisible());
    // Rejected is also the result of a dialog that has not been closed yet, so it is the
    // visibility check above that shows the dialog stayed open.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(p.registro().size(), 1);
    QVERIFY2(p.registro().first().contains(etiqueta), qPrintable(p.registro().first()));
    // The click moved the attention to the accept button; the refusal must bring the focus back to
    // the box at fault.
    QCOMPARE(d.focusWidget(), d.findChild<QWidget *>(control));
    // Nothing changed: neither the record nor the store.
    QCOMPARE(p.n().g.dientes, g0.dientes);
    QCOMPARE(p.n().g.diametro, g0.diametro);
    QCOMPARE(p.n().g.inercia_banco, g0.inercia_banco);
    QCOMPARE(p.n().g.filtro, g0.filtro);
    QCOMPARE(p.n().g.filtrov, g0.filtrov);
    QCOMPARE(p.n().g.prescalar, g0.prescalar);
    p.n().ajustes.Sincronizar();
    QCOMPARE(p.Ajustes(), antes);
}

// Follows one list of benches through switching, removing, adding and renaming in the same dialog.
// The steps build on each other: each one starts from the selection and the order that the step
// before left behind.
void tst_configuracion::bancos()
{
    ProgramaPrueba p("[main]\nnumber_dynos=3\nsel_dyno=3\n"
                     "[dyno1]\nname=ALPHA\nteeth=10\ndiameter=300\ninertia=1.5\nprescale=0\n"
                     "[dyno2]\nname=BRAVO\nteeth=20\ndiameter=310\ninertia=2.5\nprescale=1\n"
                     "[dyno3]\nname=CHARLIE\nteeth=30\ndiameter=320\ninertia=3.5\nprescale=2\n");
    frmConfiguracion d(p.n());
    Abrir(d);
    auto *cmb = d.findChild<QComboBox *>(QStringLiteral("cmbBanco"));
    auto *dientes = d.findChild<QLineEdit *>(QStringLiteral("txtDientes"));
    auto *diametro = d.findChild<QLineEdit *>(QStringLiteral("txtDiametro"));
    auto *presc = d.findChild<QComboBox *>(QStringLiteral("cmbPrescalar"));
    QCOMPARE(cmb->count(), 3);
    // Benches are numbered from 1 in the store and from 0 in the list, so sel_dyno=3 is index 2.
    QCOMPARE(cmb->currentIndex(), 2);
    QCOMPARE(dientes->text(), QStringLiteral("30"));

    // Switching loads the bench.
    QVERIFY(PonerControl(&d, QStringLiteral("cmbBanco"), QStringLiteral("ALPHA")));
    QCOMPARE(dientes->text(), QStringLiteral("10"));
    QCOMPARE(diametro->text(), QStringLiteral("300"));
    // The store holds prescale=0 for this bench and the list shows "1": the stored number is not
    // the text shown.
    QCOMPARE(presc->currentText(), QStringLiteral("1"));
    // The selection is in the settings as soon as the bench is switched, before the dialog is
    // accepted.
    QCOMPARE(p.n().ajustes.GetSetting(QStringLiteral("main"), QStringLiteral("sel_dyno")), QStringLiteral("1"));

    // "-" asks first, naming the bench; No keeps it.
    auto *menos = d.findChild<QPushButton *>(QStringLiteral("cmdEliminar"));
    // The answer that the default message handler gives to the questions that follow; it holds
    // until it is set again.
    p.n().avisos_por_defecto.respuesta = false;
    QTest::mouseClick(menos, Qt::LeftButton);
    QCOMPARE(cmb->count(), 3);
    QVERIFY(p.registro().last().contains(QStringLiteral("ALPHA")));
    // Yes removes the selected bench, not the last one; the later ones move down.
    p.n().avisos_por_defecto.respuesta = true;
    QTest::mouseClick(menos, Qt::LeftButton);
    QCOMPARE(cmb->count(), 2);
    QCOMPARE(cmb->itemText(0), QStringLiteral("BRAVO"));
    QCOMPARE(cmb->itemText(1), QStringLiteral("CHARLIE"));
    // The index stays where the removed bench was, which is now BRAVO, and the boxes must follow
    // with its 20 teeth.
    QCOMPARE(cmb->currentIndex(), 0);
    QCOMPARE(dientes->text(), QStringLiteral("20"));
    AlmacenAjustes &a = p.n().ajustes;
    QCOMPARE(a.GetSetting(QStringLiteral("main"), QStringLiteral("number_dynos")), QStringLiteral("2"));
    QCOMPARE(a.GetSetting(QStringLiteral("dyno1"), QStringLiteral("name")), QStringLiteral("BRAVO"));
    QCOMPARE(a.GetSetting(QStringLiteral("dyno2"), QStringLiteral("teeth")), QStringLiteral("30"));
    // Once CHARLIE has moved down to dyno2, its old section has to go, or a bench added later
    // would find the old data under number 3.
    QVERIFY(a.Claves(QStringLiteral("dyno3")).isEmpty());

    // "+" adds an empty bench at the end and selects it; what is typed there is its own.
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdAñadir")), Qt::LeftButton);
    QCOMPARE(cmb->count(), 3);
    QCOMPARE(cmb->currentIndex(), 2);
    QVERIFY(PonerControl(&d, QStringLiteral("cmbBanco"), QStringLiteral("DELTA")));
    QVERIFY(PonerControl(&d, QStringLiteral("txtDientes"), QStringLiteral("44")));
    // A text that is not in the list renames the selected bench, whereas the name of an existing
    // bench, as in the next step, switches to it.
    QCOMPARE(cmb->itemText(2), QStringLiteral("DELTA"));
    QVERIFY(PonerControl(&d, QStringLiteral("cmbBanco"), QStringLiteral("BRAVO")));
    QCOMPARE(dientes->text(), QStringLiteral("20"));
    QVERIFY(PonerControl(&d, QStringLiteral("cmbBanco"), QStringLiteral("DELTA")));
    // Going to BRAVO and back shows that leaving a bench keeps what was typed for it, and that the
    // 44 teeth did not end up in BRAVO.
    QCOMPARE(dientes->text(), QStringLiteral("44"));
    QCOMPARE(a.GetSetting(QStringLiteral("main"), QStringLiteral("number_dynos")), QStringLiteral("3"));

    // With one bench left, "-" does nothing.
    PonerControl(&d, QStringLiteral("cmbBanco"), QStringLiteral("BRAVO"));
    // The list is BRAVO, CHARLIE, DELTA with the first selected. Each removal leaves the selection
    // on the first place, so two clicks take BRAVO and then CHARLIE. The answer is still Yes from
    // above.
    QTest::mouseClick(menos, Qt::LeftButton);
    QTest::mouseClick(menos, Qt::LeftButton);
    QCOMPARE(cmb->count(), 1);
    QCOMPARE(cmb->itemText(0), QStringLiteral("DELTA"));
    // The log also holds the questions asked, so an unchanged size afterwards means that the last
    // bench is kept without even asking.
    const int preguntas = p.registro().size();
    QTest::mouseClick(menos, Qt::LeftButton);
    QCOMPARE(cmb->count(), 1);
    QCOMPARE(p.registro().size(), preguntas);

    // The benches are still there after a restart.
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    DespuesDeConfiguracion(p.n());
    p.Arrancar();
    frmConfiguracion d2(p.n());
    auto *cmb2 = d2.findChild<QComboBox *>(QStringLiteral("cmbBanco"));
    QCOMPARE(cmb2->count(), 1);
    QCOMPARE(cmb2->itemText(0), QStringLiteral("DELTA"));
    QCOMPARE(d2.findChild<QLineEdit *>(QStringLiteral("txtDientes"))->text(), QStringLiteral("44"));
    QCOMPARE(int(p.n().g.dientes), 44);
}

// Each row gives the number of benches, the one to remove counted from 1, the names that remain,
// and the selection afterwards.
void tst_configuracion::eliminarBanco_data()
{
    QTest::addColumn<int>("bancos");
    QTest::addColumn<int>("quitado");
    QTest::addColumn<QString>("quedan");
    QTest::addColumn<int>("seleccion");
    // The last bench is selected at the start. After a removal the selection is the place of the
    // removed bench, or the new last one if that place is gone: removing 1 of 3 gives 1, removing
    // 3 of 3 gives 2. Where nothing is removed it stays as it was.
    QTest::newRow("first of three") << 3 << 1 << "B C" << 1;
    QTest::newRow("middle of three") << 3 << 2 << "A C" << 2;
    QTest::newRow("last of three") << 3 << 3 << "A B" << 2;
    QTest::newRow("first of two") << 2 << 1 << "B" << 1;
    QTest::newRow("the only one stays") << 1 << 1 << "A" << 1;
    QTest::newRow("outside the list") << 3 << 4 << "A B C" << 3;
}

void tst_configuracion::eliminarBanco()
{
    QFETCH(int, bancos);
    QFETCH(int, quitado);
    QFETCH(QString, quedan);
    QFETCH(int, seleccion);
    QByteArray ini = "[main]\nnumber_dynos=" + QByteArray::number(bancos) + "\nsel_dyno=" + QByteArray::number(bancos) + "\n";
    // Bench 1 is A with 10 teeth, bench 2 is B with 20, and so on. The teeth can be worked out
    // from the letter, which lets the test see whether the data moved together with the name.
    for (int b = 1; b <= bancos; ++b)
        ini += "[dyno" + QByteArray::number(b) + "]\nname=" + QByteArray(1, char('A' + b - 1)) + "\nteeth=" +
               QByteArray::number(b * 10) + "\n";
    ProgramaPrueba p(ini);
    // Works on the list directly, without the dialog, so no question is asked before a bench is
    // removed.
    Bancos l(p.n());
    l.Cargar();
    l.Eliminar(quitado);
    QCOMPARE(l.Nombres().join(u' '), quedan);
    QCOMPARE(l.banco_sel, seleccion);
    QCOMPARE(l.num_bancos, int(quedan.split(u' ').size()));
    // Each bench keeps its own data under its new number; nothing is left past the last.
    for (int b = 1; b <= l.num_bancos; ++b)
        QCOMPARE(l.Leer(b).dientes, QString::number((quedan.split(u' ')[b - 1][0].unicode() - 'A' + 1) * 10));
    // Removing the first of three leaves two, so dyno3 must have no keys left.
    QVERIFY(p.n().ajustes.Claves(QStringLiteral("dyno%1").arg(l.num_bancos + 1)).isEmpty());
    // A second list loaded from the same settings must agree, which shows that the removal was
    // written there and not just made in the first list's memory.
    Bancos otra(p.n());
    otra.Cargar();
    QCOMPARE(otra.Nombres(), l.Nombres());
    QCOMPARE(otra.banco_sel, seleccion);
}

// "+" gives a new bench with what the boxes show, even where a section of that number was left
// in the store (by hand, or by an older version): nothing of the leftover stays, its name least
// of all, which would name the new bench after the next start.
void tst_configuracion::nuevoBancoSinRestos()
{
    {
        // The list itself: the added bench reads the defaults, nothing of the leftover.
        ProgramaPrueba p("[main]\nnumber_dynos=1\nsel_dyno=1\ndientes=110\ndiametro=325\ninercia=4.6\n"
                         "[dyno2]\nname=STALE\nteeth=99\ndiameter=999\ninertia=9.9\nprescale=1\n"
                         "enginetype=1\nparmotor=0\nloadcell=0\n");
        Bancos l(p.n());
        l.Cargar();
        // The number returned is that of the new bench, counted from 1, and the new bench becomes
        // the selected one.
        QCOMPARE(l.Anadir(), 2);
        QCOMPARE(l.banco_sel, 2);
        const DatosBanco d = l.Leer(2);
        QCOMPARE(d.nombre, QString());
        // These three match the values under [main] in the settings above, while the leftover
        // section has 99, 999 and 9.9.
        QCOMPARE(d.dientes, QStringLiteral("110"));
        QCOMPARE(d.diametro, QStringLiteral("325"));
        QCOMPARE(d.inercia, QStringLiteral("4.6"));
        // The leftover section holds the other value for each of these four (1, 1, 0 and 0), so a
        // single key that survived would show.
        QCOMPARE(d.prescale, 2);
        QCOMPARE(d.enginetype, 0);
        QCOMPARE(d.parmotor, 1);
        QCOMPARE(d.loadcell, 1);
    }
    // The same leftover, now reached through the dialog, with a first bench whose values the boxes
    // show when "+" is pressed.
    ProgramaPrueba p("[main]\nnumber_dynos=1\nsel_dyno=1\n"
                     "[dyno1]\nname=ALPHA\nteeth=10\ndiameter=300\ninertia=1.5\nprescale=0\n"
                     "[dyno2]\nname=STALE\nteeth=99\ndiameter=999\ninertia=9.9\nprescale=1\n");
    {
        frmConfiguracion d(p.n());
        Abrir(d);
        auto *cmb = d.findChild<QComboBox *>(QStringLiteral("cmbBanco"));
        QCOMPARE(cmb->count(), 1);
        // The object name contains an "ñ", so it has to be spelt here exactly as in the dialog, or
        // findChild() returns null.
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdAñadir")), Qt::LeftButton);
        QCOMPARE(cmb->count(), 2);
        QCOMPARE(cmb->currentIndex(), 1);
        QCOMPARE(cmb->currentText(), QString());
        // The box still shows ALPHA's 10 teeth and not the 99 of the leftover section.
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("txtDientes"))->text(), QStringLiteral("10"));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        DespuesDeConfiguracion(p.n());
    }
    p.Arrancar();
    Bancos l(p.n());
    l.Cargar();
    // The new bench counts after the restart although it has no name.
    QCOMPARE(l.num_bancos, 2);
    QCOMPARE(l.Nombres(), (QStringList{QStringLiteral("ALPHA"), QString()}));
    const DatosBanco nuevo = l.Leer(2);
    // The new bench has ALPHA's values as its own: they were in the boxes when it was added and
    // were stored under number 2.
    QCOMPARE(nuevo.dientes, QStringLiteral("10"));
    QCOMPARE(nuevo.diametro, QStringLiteral("300"));
    QCOMPARE(nuevo.inercia, QStringLiteral("1.5"));
    QCOMPARE(nuevo.prescale, 0);
    frmConfiguracion d(p.n());
    auto *cmb = d.findChild<QComboBox *>(QStringLiteral("cmbBanco"));
    QCOMPARE(cmb->count(), 2);
    QCOMPARE(cmb->itemText(1), QString());
}

void tst_configuracion::colores()
{
    ProgramaPrueba p;
    // Nine tests, because the colours repeat after eight: test 9 is needed below to show that it
    // shares the colours of test 1.
    for (int i = 1; i <= 9; ++i)
        p.n().tabla->AnadirEnsayo(QStringLiteral("T%1").arg(i));
    frmConfiguracion d(p.n());
    Abrir(d);
    auto *grd = d.findChild<QTableWidget *>(QStringLiteral("grd"));
    auto *grabar = d.findChild<QPushButton *>(QStringLiteral("cmdGrabarColor"));
    // The grid has to be on the visible page before its cells are clicked with the mouse.
    MostrarPestana(grd);
    QCOMPARE(grd->rowCount(), 8);
    QCOMPARE(grd->columnCount(), 5);
    QCOMPARE(grd->horizontalHeaderItem(0)->text(), QStringLiteral("Power"));
    QCOMPARE(grd->horizontalHeaderItem(2)->text(), QStringLiteral("Engine speed"));
    QCOMPARE(grd->verticalHeaderItem(2)->text(), QStringLiteral("TEST 3"));
    // Grid rows count from 0 and tests from 1, so row 2 is test 3; the column number is the same
    // on both sides.
    QCOMPARE(grd->item(2, 3)->background().color(), AQColor(ColorEnsayo(p.n().colores, 3, 3)));

    auto dobleClic = [&](int fila, int col) {
        // visualItemRect() gives viewport coordinates, and an item view takes its mouse events on
        // the viewport, so the double click is sent there and not to the table itself.
        const QRect r = grd->visualItemRect(grd->item(fila, col));
        QTest::mouseDClick(grd->viewport(), Qt::LeftButton, {}, r.center());
    };
    // Cancelled: nothing to save.
    d.elegir_color = [](const QColor &) { return QColor(); };
    dobleClic(2, 3);
    QVERIFY(!grabar->isEnabled());
    QColor ofrecido;
    d.elegir_color = [&](const QColor &c) {
        ofrecido = c;
        return QColor(10, 20, 30);
    };
    dobleClic(2, 3);
    // The picker is offered the colour that the cell had at first, so the cancelled attempt before
    // it changed nothing.
    QCOMPARE(ofrecido, AQColor(ColorEnsayo(p.n().colores, 3, 3)));
    QVERIFY(grabar->isEnabled());
    QTest::mouseClick(grabar, Qt::LeftButton);
    // Saving leaves nothing pending, so the button is disabled again until the next change.
    QVERIFY(!grabar->isEnabled());
    const int32_t esperado = RGBClasico(10, 20, 30);
    QCOMPARE(p.n().colores.En(2, 3), esperado);
    // Tests 3, 11, 19 ... share the slot.
    QCOMPARE(ColorEnsayo(p.n().colores, 11, 3), esperado);
    // The key carries the row and the column, both from 0 and with two digits: slot 2, column 3 is
    // color0203.
    QCOMPARE(p.n().ajustes.GetSetting(QStringLiteral("color"), QStringLiteral("color0203")), QString::number(esperado));
    {
        // The power colour of test 1 (and 9) reaches the test table's rows at once.
        frmConfiguracion d3(p.n());
        Abrir(d3);
        auto *g3 = d3.findChild<QTableWidget *>(QStringLiteral("grd"));
        MostrarPestana(g3);
        d3.elegir_color = [](const QColor &) { return QColor(200, 0, 100); };
        // The signal is raised directly; the way from a real double click to the picker was
        // covered above.
        Q_EMIT g3->cellDoubleClicked(0, 0);
        QTest::mouseClick(d3.findChild<QPushButton *>(QStringLiteral("cmdGrabarColor")), Qt::LeftButton);
        QCOMPARE(p.n().colores.En(0, 0), RGBClasico(200, 0, 100));
        QCOMPARE(p.n().tabla->filas[1].color_pot, RGBClasico(200, 0, 100));
        // Tests 1 and 9 both use slot 0, since (9 - 1) % 8 = 0. Test 2 uses slot 1 and must keep
        // its colour, as the next line checks.
        QCOMPARE(p.n().tabla->filas[9].color_pot, RGBClasico(200, 0, 100));
        QCOMPARE(p.n().tabla->filas[2].color_pot, ColorEnsayo(p.n().colores, 2, 0));
    }

    p.Arrancar();
    // After the restart the colour comes from the stored settings, so this covers the reading of
    // the keys as well as the writing.
    QCOMPARE(ColorEnsayo(p.n().colores, 3, 3), esperado);
    frmConfiguracion d2(p.n());
    auto *grd2 = d2.findChild<QTableWidget *>(QStringLiteral("grd"));
    QCOMPARE(grd2->item(2, 3)->background().color(), QColor(10, 20, 30));
}

// The printed chart's colours in their own grid beside the screen's: edited, saved and read
// back the same way, the screen's left as they were.
void tst_configuracion::coloresPapel()
{
    ProgramaPrueba p;
    frmConfiguracion d(p.n());
    Abrir(d);
    auto *grd = d.findChild<QTableWidget *>(QStringLiteral("grd"));
    auto *papel = d.findChild<QTableWidget *>(QStringLiteral("grdImpresion"));
    QVERIFY(papel);
    MostrarPestana(papel);
    QCOMPARE(papel->rowCount(), 8);
    QCOMPARE(papel->columnCount(), 5);
    QCOMPARE(papel->horizontalHeaderItem(0)->text(), grd->horizontalHeaderItem(0)->text());
    QCOMPARE(papel->item(1, 1)->background().color(), AQColor(ColorEnsayo(p.n().colores_papel, 2, 1)));
    if (!qEnvironmentVariableIsEmpty("QX4_CAPTURAS"))
        d.grab().save(qEnvironmentVariable("QX4_CAPTURAS") + QStringLiteral("/colours.png"));
    // The screen's colour in the same cell, taken before the edit, to show that the two grids do
    // not write into each other.
    const int32_t pantalla = p.n().colores.En(1, 1);
    d.elegir_color = [](const QColor &) { return QColor(40, 0, 90); };
    Q_EMIT papel->cellDoubleClicked(1, 1);
    auto *grabar = d.findChild<QPushButton *>(QStringLiteral("cmdGrabarColor"));
    // One save button serves both grids, so a change in the paper grid has to enable it too.
    QVERIFY(grabar->isEnabled());
    QTest::mouseClick(grabar, Qt::LeftButton);
    const int32_t esperado = RGBClasico(40, 0, 90);
    QCOMPARE(p.n().colores_papel.En(1, 1), esperado);
    QCOMPARE(p.n().colores.En(1, 1), pantalla);
    // The paper colours have keys of their own, with "print" in place of "color" and the same
    // numbering of row and column.
    QCOMPARE(p.n().ajustes.GetSetting(QStringLiteral("color"), QStringLiteral("print0101")), QString::number(esperado));
    p.Arrancar();
    // Test 10 stands for the slot that was edited through test 2: (10 - 1) % 8 = 1.
    QCOMPARE(ColorEnsayo(p.n().colores_papel, 10, 1), esperado);
}

// A reset first asks. No must change nothing and make no copy; Yes must copy the settings as they
// were and then put the defaults in the record, the colours and the open window.
void tst_configuracion::reiniciarGuardaCopia()
{
    ProgramaPrueba p("[main]\nbanco=OLD\ndientes=44\n[dyno1]\nname=OLD\nteeth=44\n[color]\ncolor0000=255\n");
    frmConfiguracion d(p.n());
    Abrir(d);
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("txtDientes"))->text(), QStringLiteral("44"));
    // Taken before the reset; the backup is compared with it byte by byte, so a copy made after
    // the defaults were written would fail.
    const QByteArray antes = p.Ajustes();

    // No keeps everything.
    p.n().avisos_por_defecto.respuesta = false;
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdReset")), Qt::LeftButton);
    QCOMPARE(p.n().g.banco, QStringLiteral("OLD"));
    QVERIFY(!QFileInfo::exists(p.ini + QStringLiteral(".bak")));

    p.n().avisos_por_defecto.respuesta = true;
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdReset")), Qt::LeftButton);
    const QString bak = p.ini + QStringLiteral(".bak");
    QFile f(bak);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);
    // The message must name the copy, with the separators of the platform, so that the operator
    // can find it.
    QVERIFY2(p.registro().last().contains(QDir::toNativeSeparators(bak)), qPrintable(p.registro().last()));
    // Defaults, in the record, the colours and the window.
    QCOMPARE(p.n().g.banco, QStringLiteral("QDR10"));
    QCOMPARE(int(p.n().g.dientes), 110);
    // 255 is the colour put in the settings at the start of the test; any other value shows that
    // it was dropped.
    QVERIFY(p.n().colores.En(0, 0) != 255);
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("txtDientes"))->text(), QStringLiteral("110"));
    // The list still offers one bench although the dyno1 section is gone, as the next check shows.
    QCOMPARE(d.findChild<QComboBox *>(QStringLiteral("cmbBanco"))->count(), 1);
    QVERIFY(p.n().ajustes.Claves(QStringLiteral("dyno1")).isEmpty());
}

void tst_configuracion::idiomaAlMomento()
{
    ProgramaPrueba p;
    frmConfiguracion d(p.n());
    Abrir(d);
    QSignalSpy cambio(&d, &frmConfiguracion::IdiomaCambiado);
    auto *tab = d.findChild<QTabWidget *>(QStringLiteral("pestaña"));
    auto *chk = d.findChild<QCheckBox *>(QStringLiteral("chkLoadCell"));
    QCOMPARE(tab->tabText(2), QStringLiteral("Colours"));
    QCOMPARE(chk->text(), QStringLiteral("Load cell"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Configuration"));
    QVERIFY(PonerControl(&d, QStringLiteral("cmbIdioma"), QStringLiteral("Spanish")));
    // Exactly one signal: setting the texts again in the new language must not count as another
    // choice of language.
    QCOMPARE(cambio.count(), 1);
    // The language is in the record without the dialog having been accepted, and the texts below
    // have changed in the same open window.
    QCOMPARE(p.n().g.idioma, QStringLiteral("Spanish"));
    QCOMPARE(tab->tabText(2), QStringLiteral("Colores"));
    QCOMPARE(chk->text(), QStringLiteral("Celula de carga"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Configuración"));
}

void tst_configuracion::unidadesYTeclas()
{
    ProgramaPrueba p;
    frmConfiguracion d(p.n());
    Abrir(d);
    auto *pot = d.findChild<QComboBox *>(QStringLiteral("cmbPot"));
    // Imperial while kW is chosen keeps kW; otherwise the unit set follows the system.
    QVERIFY(PonerControl(&d, QStringLiteral("cmbPot"), QStringLiteral("KW,N*M")));
    QVERIFY(PonerControl(&d, QStringLiteral("optUnidades1"), QString()));
    QCOMPARE(pot->currentText(), QStringLiteral("KW,N*M"));
    // Another unit has to be chosen first, because kW would be kept whatever system is selected
    // next.
    QVERIFY(PonerControl(&d, QStringLiteral("cmbPot"), QStringLiteral("HP,N*M")));
    QVERIFY(PonerControl(&d, QStringLiteral("optUnidades0"), QString()));
    QCOMPARE(pot->currentText(), QStringLiteral("CV,KG*M"));
    QVERIFY(PonerControl(&d, QStringLiteral("optUnidades1"), QString()));
    QCOMPARE(pot->currentText(), QStringLiteral("HP,FT*LB"));

    // The start rpm box is open only with the automatic start.
    auto *rpm = d.findChild<QLineEdit *>(QStringLiteral("txtRPMini"));
    QVERIFY(!rpm->isEnabled());
    QVERIFY(PonerControl(&d, QStringLiteral("chkInicioAuto"), QStringLiteral("1")));
    QVERIFY(rpm->isEnabled());
    QVERIFY(PonerControl(&d, QStringLiteral("chkInicioAuto"), QStringLiteral("0")));
    QVERIFY(!rpm->isEnabled());

    // Enter moves on as Tab does, on a box and on a check box; Esc closes without applying.
    auto *fa = d.findChild<QLineEdit *>(QStringLiteral("txtFiltroA"));
    // A box on a page that is not showing cannot take the focus, so its page is brought to the
    // front first.
    MostrarPestana(fa);
    fa->setFocus();
    QTest::keyClick(fa, Qt::Key_Return);
    QCOMPARE(d.focusWidget(), d.findChild<QWidget *>(QStringLiteral("txtFiltroV")));
    auto *warm = d.findChild<QCheckBox *>(QStringLiteral("chkWarm"));
    warm->setFocus();
    // Qt reports the Enter of the number pad as Key_Enter and the main one as Key_Return, used
    // above; both have to move on.
    QTest::keyClick(warm, Qt::Key_Enter);
    QVERIFY(d.focusWidget() != warm);
    const int16_t esc = p.n().g.escalapot;
    // Sent to the control that has the focus, as a real key press would be, so the key must get
    // through from there to the dialog.
    QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // The unit chosen in the list above does not reach the record when the dialog is left with
    // Esc.
    QCOMPARE(p.n().g.escalapot, esc);
}

QTEST_MAIN(tst_configuracion)
#include "tst_configuracion.moc"
