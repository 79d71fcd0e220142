// The setup windows reached as an operator reaches them: through the main window's menus and
// keys, on a program folder and a store of their own; what is set there is still there after the
// program is closed and started again.
#include "configuracion_fixture.h"
#include "ui_fixture.h"

#include "runs/resumen_fila.h"
#include "ui/frm_conf_canales.h"
#include "ui/frm_configuracion.h"
#include "ui/frm_escalas.h"
#include "ui/frm_gauge.h"
#include "ui/frm_histo.h"
#include "ui/frm_main.h"
#include "ui/frm_tools.h"
#include "ui/ventanas_ensayo.h"
#include "base/numbers.h"
#include "compute/normas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <iterator>

using namespace qx4;

namespace {

// The tip of a cell of the main window's grid (grid row 0 is the first test).
QString Consejo(QTableView *grd, int col) { return grd->model()->index(0, col).data(Qt::ToolTipRole).toString(); }

struct Programa {
    ProgramaPrueba p;
    std::unique_ptr<frmMain> w;
    explicit Programa(const QByteArray &ini = "[main]\ncommport=0\n") : p(ini) {}
    bool Abrir(const QStringList &ficheros = {})
    {
        w = std::make_unique<frmMain>(p.n());
        w->resize(1300, 850);
        const bool ok = w->Arrancar(ficheros);
        w->show();
        w->activateWindow();
        return ok && QTest::qWaitForWindowActive(w.get());
    }
    // The program closed (settings written) and started again on the same store.
    bool Reiniciar()
    {
        w->close();
        w.reset();
        p.Arrancar();
        return Abrir();
    }
    QString Ensayo(int muestras = 3000)
    {
        const QString f = QDir(p.n().g.path).filePath(QStringLiteral("PULL.QX4"));
        QFile x(f);
        if (x.open(QIODevice::WriteOnly))
            x.write(qx4test::FicheroEnsayo(muestras));
        return f;
    }
    template <class T> T *Ventana() const { return w->findChild<T *>(); }
};

} // namespace

class tst_ventanas_configuracion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void configuracionDesdeElMenu();
    void normaYCeroRetardo_data();
    void normaYCeroRetardo();
    void idiomaEnTodasLasVentanas();
    void herramientasConCtrlZ();
    void histogramaYRecalcular();
    void canalesDesdeElMenu();
    void destruidaConEdicionEnCurso_data();
    void destruidaConEdicionEnCurso();
};

void tst_ventanas_configuracion::configuracionDesdeElMenu()
{
    Programa pr;
    QVERIFY(pr.Abrir());
    QAction *a = pr.w->Accion(QStringLiteral("mnConfiguracion"));
    QVERIFY(a);
    a->trigger();
    auto *d = pr.Ventana<frmConfiguracion>();
    QVERIFY(d);
    QTRY_VERIFY(d->isVisible());
    QVERIFY(d->isModal());
    // A second use of the menu does not open a second dialog.
    a->trigger();
    QCOMPARE(pr.w->findChildren<frmConfiguracion *>().size(), 1);
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    QVERIFY(PonerControl(d, QStringLiteral("chkLoadCell"), QStringLiteral("1")));
    QVERIFY(PonerControl(d, QStringLiteral("cmbPot"), QStringLiteral("KW,N*M")));
    QVERIFY(PonerControl(d, QStringLiteral("cmbColumna"), QStringLiteral("B-Exhaust temp. 2")));
    QVERIFY(PonerControl(d, QStringLiteral("cmbSalto"), QStringLiteral("500")));
    QVERIFY(PonerControl(d, QStringLiteral("txtDientes"), QStringLiteral("60")));
    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    QTRY_VERIFY(!pr.Ventana<frmConfiguracion>());
    // The units reach the table's headers at once.
    QVERIFY2(pr.p.n().tabla->Celda(0, col_pot_max).contains(QStringLiteral("KW")), qPrintable(pr.p.n().tabla->Celda(0, col_pot_max)));

    QVERIFY(pr.Reiniciar());
    const GlobalState &g = pr.p.n().g;
    QVERIFY(g.loadcell != 0);
    QCOMPARE(int(g.escalapot), 1);
    QCOMPARE(g.columnas[4], QStringLiteral("B"));
    QCOMPARE(int(g.rpm_step), 1);
    QCOMPARE(int(g.dientes), 60);
    QVERIFY(pr.p.n().tabla->Celda(0, col_pot_max).contains(QStringLiteral("KW")));
}

void tst_ventanas_configuracion::normaYCeroRetardo_data()
{
    QTest::addColumn<int>("norma"); // index in kNormas
    QTest::addColumn<bool>("cero_retardo");
    QTest::newRow("ISO 1585, zero-lag") << 0 << true;
    QTest::newRow("SAE J1349 (1990)") << 1 << false;
    QTest::newRow("SAE J1349 (2004), zero-lag") << 2 << true;
    QTest::newRow("DIN 70020, zero-lag") << 3 << true;
    QTest::newRow("SAE J607") << 4 << false;
}

void tst_ventanas_configuracion::normaYCeroRetardo()
{
    QFETCH(int, norma);
    QFETCH(bool, cero_retardo);
    const Norma elegida = kNormas[norma];
    // The store starts on another standard and the other evaluation, so that both change.
    const Norma antes = kNormas[size_t(norma + 3) % std::size(kNormas)];
    Programa pr("[main]\ncommport=0\n[menu]\nnorma=" + ClaveNorma(antes).toLatin1()
                + "\ncero_retardo=" + (cero_retardo ? "0" : "1") + "\n");
    const QString f = pr.Ensayo();
    QVERIFY(pr.Abrir({f}));
    QCOMPARE(pr.p.n().tabla->num_ensayos, 1);
    auto *grd = pr.w->findChild<QTableView *>(QStringLiteral("grd"));
    QVERIFY(grd && grd->model()->rowCount() == 1);
    QVERIFY2(Consejo(grd, col_pot_max).contains(NombreNorma(antes)),
             qPrintable(Consejo(grd, col_pot_max)));

    pr.w->Accion(QStringLiteral("mnConfiguracion"))->trigger();
    auto *d = pr.Ventana<frmConfiguracion>();
    QTRY_VERIFY(d && d->isVisible());
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    QVERIFY(PonerControl(d, QStringLiteral("cmbNorma"), NombreNorma(elegida)));
    QVERIFY(PonerControl(d, QStringLiteral("chkCeroRetardo"), cero_retardo ? QStringLiteral("1") : QStringLiteral("0")));
    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    QTRY_VERIFY(!pr.Ventana<frmConfiguracion>());

    // The redraw after the dialog: the result cells and the detail boxes name the standard and
    // the factor of the test's air (25 C, 1000 mbar, 60 %), and say which evaluation found the peaks.
    const QString factor = FormatoDecimal(FactorNorma(elegida, 25, 1000, 60), 4);
        for (const QString &consejo : {Consejo(grd, col_pot_max), Consejo(grd, col_par_max),
                                   pr.w->findChild<QLineEdit *>(QStringLiteral("txtEnsayo2"))->toolTip(),
                                   pr.w->findChild<QLineEdit *>(QStringLiteral("txtEnsayo3"))->toolTip()}) {
        QVERIFY2(consejo.contains(NombreNorma(elegida) + u' ' + factor), qPrintable(consejo + u'/' + factor));
        QVERIFY2(consejo.contains(QStringLiteral("zero-lag")) == cero_retardo, qPrintable(consejo));
    }
    QVERIFY(pr.w->findChild<QCheckBox *>(QStringLiteral("chkNorma"))->toolTip().contains(NombreNorma(elegida)));
    QCOMPARE(pr.p.n().tabla->filas[1].resumen.cero_retardo, cero_retardo);
    // With the temperature compensation unticked nothing corrected the values.
    auto *chkNorma = pr.w->findChild<QCheckBox *>(QStringLiteral("chkNorma"));
    chkNorma->setFocus();
    QTest::keyClick(chkNorma, Qt::Key_Space);
    QCOMPARE(pr.p.n().g.chkNorma, int16_t(0));
    QVERIFY2(Consejo(grd, col_pot_max).contains(QStringLiteral(" off")), qPrintable(Consejo(grd, col_pot_max)));
    QVERIFY(!Consejo(grd, col_pot_max).contains(NombreNorma(elegida)));

    // Both are still there after a restart on the same store, and the dialog shows them.
    QVERIFY(pr.Reiniciar());
    QCOMPARE(pr.p.n().g.norma, ClaveNorma(elegida));
    QCOMPARE(pr.p.n().g.cero_retardo != 0, cero_retardo);
    QVERIFY(pr.w->findChild<QCheckBox *>(QStringLiteral("chkNorma"))->toolTip().contains(NombreNorma(elegida)));
    pr.w->Accion(QStringLiteral("mnConfiguracion"))->trigger();
    d = pr.Ventana<frmConfiguracion>();
    QTRY_VERIFY(d && d->isVisible());
    QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("cmbNorma"))->currentText(), NombreNorma(elegida));
    QCOMPARE(d->findChild<QCheckBox *>(QStringLiteral("chkCeroRetardo"))->isChecked(), cero_retardo);
    QTest::keyClick(d, Qt::Key_Escape);
    QTRY_VERIFY(!pr.Ventana<frmConfiguracion>());
}

void tst_ventanas_configuracion::idiomaEnTodasLasVentanas()
{
    Programa pr;
    QVERIFY(pr.Abrir());
    // The tools window is open beside the dialog.
    QTest::keyClick(pr.w.get(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(pr.Ventana<frmTools>() && pr.Ventana<frmTools>()->isVisible());
    QCOMPARE(pr.Ventana<frmTools>()->windowTitle(), QStringLiteral("Tools"));
    pr.w->activateWindow();
    pr.w->Accion(QStringLiteral("mnConfiguracion"))->trigger();
    auto *d = pr.Ventana<frmConfiguracion>();
    QTRY_VERIFY(d && d->isVisible());
    QAction *configurar = pr.w->Accion(QStringLiteral("mnConfiguracion"));
    QCOMPARE(configurar->text(), QStringLiteral("Configuration"));
    QVERIFY(PonerControl(d, QStringLiteral("cmbIdioma"), QStringLiteral("Spanish")));
    // At once, before the dialog is closed.
    QCOMPARE(configurar->text(), pr.p.n().idioma.Caption(47));
    QVERIFY(configurar->text() != QStringLiteral("Configuration"));
    QCOMPARE(pr.Ventana<frmTools>()->windowTitle(), QStringLiteral("Herramientas"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Configuración"));
    QTest::keyClick(d, Qt::Key_Escape);
    QTRY_VERIFY(!pr.Ventana<frmConfiguracion>());
    QVERIFY(pr.Reiniciar());
    QCOMPARE(pr.p.n().g.idioma, QStringLiteral("Spanish"));
    QCOMPARE(pr.w->Accion(QStringLiteral("mnConfiguracion"))->text(), pr.p.n().idioma.Caption(47));
}

void tst_ventanas_configuracion::herramientasConCtrlZ()
{
    Programa pr;
    const QString f = pr.Ensayo();
    QVERIFY(pr.Abrir({f}));
    QCOMPARE(pr.p.n().tabla->num_ensayos, 1);
    const QString antes = pr.p.n().tabla->Celda(1, col_pot_max);
    QTest::keyClick(pr.w.get(), Qt::Key_Z, Qt::ControlModifier);
    auto *t = pr.Ventana<frmTools>();
    QTRY_VERIFY(t && t->isVisible());
    auto *s = t->findChild<QSlider *>(QStringLiteral("sFiltroa"));
    const int v = s->value();
    QTest::keyClick(s, Qt::Key_PageUp);
    QCOMPARE(pr.p.n().g.filtro, float(v + s->pageStep()));
    // The main window redrew the test with the new filter.
    QVERIFY(pr.p.n().tabla->Celda(1, col_pot_max) != antes);
    QTest::keyClick(t, Qt::Key_Escape);
    QVERIFY(!t->isVisible());
    // The filter is kept with the other settings when the program closes.
    QVERIFY(pr.Reiniciar());
    QCOMPARE(pr.p.n().g.filtro, float(v + 5));
}

void tst_ventanas_configuracion::histogramaYRecalcular()
{
    Programa pr;
    const QString f = pr.Ensayo();
    QVERIFY(pr.Abrir({f}));
    pr.w->Accion(QStringLiteral("mnHistograma"))->trigger();
    auto *h = pr.Ventana<frmHisto>();
    QTRY_VERIFY(h && h->isVisible());
    HistogramaRelacion nucleo(pr.p.n());
    CalcularHistograma(nucleo, pr.p.n());
    QCOMPARE(h->histograma().ratio_moda, nucleo.ratio_moda);
    QVERIFY(nucleo.ratio_moda > 0);
    QTest::keyClick(h, Qt::Key_Escape);
    QTRY_VERIFY(!pr.Ventana<frmHisto>());

    // "Filtrar encendido" ticks its item on every use; "Recalcular RPM" asks first.
    QAction *filtrar = pr.w->Accion(QStringLiteral("mnFiltrar"));
    filtrar->trigger();
    QVERIFY(filtrar->isChecked());
    filtrar->trigger();
    QVERIFY(!filtrar->isChecked());
    pr.p.n().avisos_por_defecto.respuesta = false;
    pr.p.registro().clear();
    pr.w->Accion(QStringLiteral("mnRecalcular"))->trigger();
    QCOMPARE(pr.p.registro().size(), 1);
    QVERIFY(pr.p.registro().first().contains(pr.p.n().T(152)));
    // Ctrl+E is there and does nothing.
    QAction *enc = pr.w->Accion(QStringLiteral("mnEncendido"));
    QVERIFY(enc);
    QCOMPARE(enc->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
}

void tst_ventanas_configuracion::canalesDesdeElMenu()
{
    Programa pr;
    QVERIFY(pr.Abrir());
    pr.w->Accion(QStringLiteral("mnConfigurarCanales"))->trigger();
    auto *c = pr.Ventana<frmConfCanales>();
    QTRY_VERIFY(c && c->isVisible());
    c->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(c));
    QVERIFY(PonerControl(c, QStringLiteral("txtDatos1"), QStringLiteral("Drum speed")));
    QTest::mouseClick(c->findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    QTRY_VERIFY(!pr.Ventana<frmConfCanales>());
    QFile x(QDir(pr.p.programa).filePath(QStringLiteral("channels.ini")));
    QVERIFY(x.open(QIODevice::ReadOnly));
    QVERIFY(x.readAll().startsWith("0|Drum speed|rpm|"));
}

void tst_ventanas_configuracion::destruidaConEdicionEnCurso_data()
{
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("caja");
    QTest::newRow("configuration: acceleration filter") << "frmConfiguracion" << "txtFiltroA";
    QTest::newRow("configuration: speed filter") << "frmConfiguracion" << "txtFiltroV";
    QTest::newRow("configuration: inertia") << "frmConfiguracion" << "txtInercia";
    QTest::newRow("configuration: teeth") << "frmConfiguracion" << "txtDientes";
    QTest::newRow("configuration: diameter") << "frmConfiguracion" << "txtDiametro";
    QTest::newRow("tools: inertia") << "frmTools" << "txtInertia";
    QTest::newRow("scales") << "frmEscalas" << "txtCampo0";
    QTest::newRow("channels: factor") << "frmConfCanales" << "txtDatos3";
    QTest::newRow("live screen: temperature") << "frmGauge" << "txtTemp";
    QTest::newRow("live screen: ratio") << "frmGauge" << "txtRatio";
}

// A window destroyed while one of its boxes has the focus: the box reports its edit finished
// as QWidget tears the window down, when the window's own part is gone. Nothing of that edit
// reaches the record or the store (and the sanitizer build sees no access to the dead part).
void tst_ventanas_configuracion::destruidaConEdicionEnCurso()
{
    QFETCH(QString, ventana);
    QFETCH(QString, caja);
    ProgramaPrueba p;
    Nucleo &n = p.n();
    VentanasRun v(n, nullptr);
    std::unique_ptr<QDialog> d;
    if (ventana == u"frmConfiguracion")
        d = std::make_unique<frmConfiguracion>(n);
    else if (ventana == u"frmTools")
        d = std::make_unique<frmTools>(n);
    else if (ventana == u"frmEscalas")
        d = std::make_unique<frmEscalas>(n);
    else if (ventana == u"frmConfCanales")
        d = std::make_unique<frmConfCanales>(n);
    else
        d = std::make_unique<frmGauge>(n, v);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->show();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    auto *e = d->findChild<QLineEdit *>(caja);
    QVERIFY(e);
    MostrarPestana(e);
    e->setFocus();
    QVERIFY(e->hasFocus());
    n.ajustes.Sincronizar();
    const QByteArray almacen = p.Ajustes();
    const GlobalState g = n.g;
    const float factor = n.canal.factor_canal[3];
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("7"));
    d.reset();
    n.ajustes.Sincronizar();
    QCOMPARE(p.Ajustes(), almacen);
    QCOMPARE(n.g.filtro, g.filtro);
    QCOMPARE(n.g.filtrov, g.filtrov);
    QCOMPARE(n.g.inercia_banco, g.inercia_banco);
    QCOMPARE(n.g.temperatura, g.temperatura);
    QCOMPARE(n.g.ratio, g.ratio);
    QCOMPARE(n.canal.factor_canal[3], factor);
}

QTEST_MAIN(tst_ventanas_configuracion)
#include "tst_ventanas_configuracion.moc"
