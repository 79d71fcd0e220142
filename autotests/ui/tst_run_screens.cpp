// The run screens through their widgets, offscreen, against qx4-sim on a pseudo-terminal: the
// live screen and its dials, the running-test window, the message window with the traffic
// light, the ratio test, the boxes' checks and a missing gauge library.
#include "app/core.h"
#include "pty_pair.h"
#include "base/numbers.h"
#include "compute/proceso.h"
#include "link/frame_decoder.h"
#include "link/run_control.h"
#include "link/serial_link.h"
#include "nucleo_fixture.h"
#include "runs/test_table.h"
#include "tipos_equipo.h"
#include "ui/frm_main.h"
#include "sim_pty.h"
#include "ui_fixture.h"
#include "ui/controles_ensayo.h"
#include "ui/frm_ensayo.h"
#include "ui/frm_gauge.h"
#include "ui/frm_mensaje.h"
#include "ui/frm_ratio.h"
#include "ui/ventanas_ensayo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace qx4;

namespace {

const QString kBin = QStringLiteral(QX4_BIN_DIR);
constexpr int kEspera = 20000; // ms: bounds of the waits on the simulator

// A short pull on a light roller: a few seconds from idle to the button.
const QStringList kPull = {QStringLiteral("--idle-time"), QStringLiteral("0.3"), QStringLiteral("--rundown"),
                           QStringLiteral("0.5"), QStringLiteral("--inertia"), QStringLiteral("2.3")};

// A core set up like the simulator's bench, the run windows on it, and (when sim_args are given)
// the simulated unit on its port, identified and with its channel list.
struct Banco {
    NucleoPrueba p;
    Nucleo &n;
    SimPty sim;
    std::unique_ptr<VentanasRun> v;
    double ahora = 1000;

    explicit Banco(const QByteArray &menu = QByteArray())
        : p(QByteArray("[main]\nescalapot=1\ninercia=2.3\nratio=40\nvehiculo=1\nmonoensayo=0\n[menu]\nnormas=0\nwarmup=0\n") +
            menu),
          n(*p.nucleo)
    {
        n.carpeta_programa = kBin; // libqxgauge lies beside the programs
        // Every press counts: the debounce is tested with the run control.
        n.control->reloj = [this] { return ahora += 1; };
        n.g.useclamp = 0; // a fixed ratio, as the simulator has
        v = std::make_unique<VentanasRun>(n, nullptr);
        n.control->ventanas = v.get();
    }
    ~Banco()
    {
        v.reset();
        if (n.g.puerto_abierto)
            n.enlace->AbrirPuerto(0);
    }
    bool Conectar(const QStringList &sim_args)
    {
        if (!sim.Iniciar(sim_args))
            return false;
        n.enlace->EstablecerDispositivo(sim.dispositivo);
        n.enlace->AbrirPuerto(1);
        if (!n.g.puerto_abierto)
            return false;
        if (!QTest::qWaitFor([this] { return n.vivo().tipo_equipo != 0; }, kEspera))
            return false;
        n.enlace->mnActualizar_Click();
        return QTest::qWaitFor([this] { return n.enlace->lista_canales_recibida; }, kEspera);
    }
    frmGauge *Gauge() const { return v->gauge; }
    frmEnsayo *Ensayo() const { return v->ensayo; }
    float Valor(QWidget *w, const char *p = "Value") const { return w->property(p).toFloat(); }
};

// With QX4_CAPTURAS set to a folder, the windows are saved there as they are met (9-<name>.png).
void Captura(QWidget *w, const char *nombre)
{
    const QString carpeta = qEnvironmentVariable("QX4_CAPTURAS");
    if (carpeta.isEmpty() || !w)
        return;
    QCoreApplication::processEvents();
    w->grab().save(QDir(carpeta).filePath(QStringLiteral("9-%1.png").arg(QLatin1String(nombre))));

}

} // namespace

class tst_run_screens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { BibliotecaGauge::Avisado() = false; }

    // F5 opens the live screen; its dials follow the unit; F5 on it starts the run with the
    // running-test window; the simulator's pull and its button end it: a saved test in the
    // table with the model's peak power.
    void pantallaYEnsayo_data() { qx4test::FilasTipoEquipo(); }
    void pantallaYEnsayo()
    {
        QFETCH(int, tipo);
        Banco b;
        QVERIFY(b.Conectar(QStringList{QStringLiteral("--type"), QString::number(tipo)} + kPull));
        b.n.control->BotonPulsado();
        QVERIFY(b.Gauge() && b.Gauge()->isVisible());
        QVERIFY(b.n.g.pantalla_gauge);
        QCOMPARE(b.n.estado[3], b.n.T(154));
        frmGauge &g = *b.Gauge();
        QVERIFY(g.relKMH->inherits("QXgauge::reloj"));
        QVERIFY(g.termo1->inherits("QXgauge::termo"));
        // The idling engine in gear: the dials read what the simulator holds.
        QTRY_VERIFY_WITH_TIMEOUT(b.Valor(g.relRPM) > 1000, kEspera);
        const QJsonObject estado = b.sim.Estado();
        const double rpm = estado.value(QStringLiteral("engine_rpm")).toDouble();
        const double kmh = estado.value(QStringLiteral("speed_kmh")).toDouble();
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(b.Valor(g.relRPM) - rpm) < rpm * 0.05, kEspera);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(b.Valor(g.relKMH) - kmh) < 2, kEspera);
        QCOMPARE(g.relKMH->property("Max").toFloat(), 300.0f);
        QCOMPARE(g.relRPM->property("Caption").toString(), b.n.T(109));
        // The ratio readout: engine rpm per km/h, about the simulator's 40.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(Val(g.relRPM->property("Value1").toString()) - 40) < 3, kEspera);
        // Refreshes are paced: never more paints than call-outs, and on the type 4 unit (over
        // a thousand call-outs a second) far fewer.
        QVERIFY(g.repintado->pintados <= g.repintado->pedidos);
        if (tipo == 4)
            QTRY_VERIFY_WITH_TIMEOUT(g.repintado->pedidos > 4 * g.repintado->pintados, kEspera);
        if (tipo == 4)
            Captura(&g, "gauge");

        QTest::keyClick(&g, Qt::Key_F5);
        QVERIFY(b.n.g.grabando);
        QTRY_VERIFY(!b.Gauge());
        QVERIFY(b.Ensayo() && b.Ensayo()->isVisible());
        QCOMPARE(b.n.tabla->num_ensayos, 1);
        QSignalSpy parado(b.n.control.get(), &ControlEnsayo::EnsayoParado);
        b.sim.Orden("pull");
        QTRY_VERIFY_WITH_TIMEOUT(b.Valor(b.Ensayo()->relRPM) > 5000, 60000);
        if (tipo == 4)
            Captura(b.Ensayo(), "ensayo");
        QVERIFY(parado.count() || parado.wait(60000));
        QCOMPARE(parado[0][0].toBool(), true);
        QVERIFY(!b.n.g.grabando);
        QTRY_VERIFY(!b.Ensayo());
        const QJsonObject verdad = b.sim.Terminar();
        QCOMPARE(verdad.value(QStringLiteral("buttons_sent")).toInt(), 1);
        QVERIFY(QFileInfo::exists(b.n.control->fichero_guardado));
        const TablaEnsayos &t = *b.n.tabla;
        QVERIFY(Val(t.Celda(1, col_muestras)) > 100);
        const double pot = Val(t.Celda(1, col_pot_max)) * 1000;
        const double real = verdad.value(QStringLiteral("peak_power_w")).toDouble();
        QVERIFY2(std::abs(pot / real - 1) < 0.06, qPrintable(QStringLiteral("%1 W against %2 W").arg(pot).arg(real)));
    }

    // Automatic start: the first press on the live screen shows the red light; the idling
    // engine, below the start speed less 100, turns it green; the pull starts the run.
    // The automatic stop ends it without the button.
    void arranqueYParadaAutomaticos()
    {
        Banco b("automatico=1\nparada=1\nauto_rpm=3000\n");
        QVERIFY(b.Conectar(QStringList{QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("--rundown"),
                                       QStringLiteral("60"), QStringLiteral("--idle-time"), QStringLiteral("0.3"),
                                       QStringLiteral("--inertia"), QStringLiteral("2.3"), QStringLiteral("--loss-quad"),
                                       QStringLiteral("1e-3")}));
        b.n.control->BotonPulsado();
        QVERIFY(b.Gauge());
        QTest::keyClick(b.Gauge(), Qt::Key_F5);
        QVERIFY(!b.n.g.grabando);
        frmMensaje *m = b.v->mensaje;
        QVERIFY(m && m->isVisible());
        QCOMPARE(b.n.control->mensaje_actual, 2);
        QVERIFY(m->semaforo->isVisible());
        QVERIFY(!m->semaforo->verde());
        QCOMPARE(m->lblMensaje->text(), b.n.T(195));
        QTRY_VERIFY_WITH_TIMEOUT(m->semaforo->verde(), kEspera);
        // The box follows the engine, which settles at its idle speed.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(Val(m->txtActual->text()) - 2000) < 200, kEspera);
        Captura(m, "semaforo");
        QVERIFY(!b.n.g.grabando);
        QSignalSpy iniciado(b.n.control.get(), &ControlEnsayo::EnsayoIniciado);
        QSignalSpy parado(b.n.control.get(), &ControlEnsayo::EnsayoParado);
        b.sim.Orden("pull");
        QVERIFY(iniciado.wait(kEspera));
        QTRY_VERIFY(!b.v->mensaje && !b.Gauge());
        QVERIFY(b.Ensayo());
        // Past 1.5 x 3000 and back below 3000 while the roller runs down: stopped.
        QVERIFY(parado.wait(60000));
        QCOMPARE(b.sim.Terminar().value(QStringLiteral("buttons_sent")).toInt(), 0);
        QVERIFY(QFileInfo::exists(b.n.control->fichero_guardado));
        QTRY_VERIFY(!b.Ensayo());
    }

    // Escape leaves the live screen: text 155, nothing recorded, the stream stopped.
    void escapeSinGrabar()
    {
        Banco b;
        QVERIFY(b.Conectar({QStringLiteral("--type"), QStringLiteral("3")}));
        b.n.control->BotonPulsado();
        QVERIFY(b.Gauge());
        QTRY_VERIFY_WITH_TIMEOUT(b.n.decodificador->tramas > 50, kEspera);
        QTest::keyClick(b.Gauge()->txtTemp, Qt::Key_Escape);
        QTRY_VERIFY(!b.Gauge());
        QVERIFY(!b.n.g.pantalla_gauge);
        QVERIFY(!b.n.g.grabando);
        QCOMPARE(b.n.estado[3], b.n.T(155));
        QCOMPARE(b.n.tabla->num_ensayos, 0);
        QVERIFY(!b.n.control->cancelado);
        // "S": the unit stops streaming.
        QTRY_VERIFY_WITH_TIMEOUT(!b.sim.Estado().value(QStringLiteral("streaming")).toBool(true), kEspera);
    }

    // The ratio test with the engine held at its idle speed; the unit's button continues:
    // the live screen opens with the measured ratio, and a run takes it.
    void pruebaRelacionYEnsayo()
    {
        Banco b;
        b.n.g.ratio = 0;
        QVERIFY(b.Conectar(QStringList{QStringLiteral("--type"), QStringLiteral("4")} + kPull));
        b.v->AbrirPruebaRelacion();
        frmRatio *r = b.v->ratio;
        QVERIFY(r && r->isVisible());
        QVERIFY(b.n.g.prueba_relacion && b.n.g.ventana_modal);
        QCOMPARE(r->windowTitle(), b.n.T(35));
        r->txtRPM->setText(QStringLiteral("2000")); // the simulator idles at 2000 rpm
        QTRY_VERIFY_WITH_TIMEOUT(r->lblRatio->text() != QStringLiteral("***"), kEspera);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(Val(r->lblRatio->text()) - 40) < 2, kEspera);
        QVERIFY(Val(b.v->ratio->relKMH->property("Value1").toString()) > 40);
        // The calculator and its height change.
        const int alto = r->height();
        QCOMPARE(r->lblRatio2->text(), QStringLiteral("50.83"));
        r->cmdMostrar_Click();
        QVERIFY(r->Frame2->isVisible());
        QVERIFY(r->height() > alto);
        Captura(r, "ratio");
        QTest::keyClicks(r->txtLongitud, QStringLiteral("x"));
        QCOMPARE(r->txtLongitud->text(), QStringLiteral("2.0")); // letters do not go in
        r->txtLongitud->setText(QStringLiteral("0"));
        QCOMPARE(r->lblRatio2->text(), QStringLiteral("***"));
        b.sim.Orden("press");
        QTRY_VERIFY_WITH_TIMEOUT(!b.v->ratio, kEspera);
        QVERIFY(!b.n.g.prueba_relacion && !b.n.g.ventana_modal);
        QVERIFY(!b.n.g.useclamp);
        const float medido = b.n.g.ratio;
        QVERIFY2(std::abs(medido - 40) < 2, qPrintable(QString::number(medido)));
        QTRY_VERIFY(b.Gauge());
        QCOMPARE(b.Gauge()->txtRatio->text(), TextoCorto(medido));
        QVERIFY(b.Gauge()->optPinza[1]->isChecked());
        QSignalSpy parado(b.n.control.get(), &ControlEnsayo::EnsayoParado);
        QTest::keyClick(b.Gauge(), Qt::Key_F5);
        QVERIFY(b.n.g.grabando);
        b.sim.Orden("pull");
        QVERIFY(parado.wait(60000));
        QCOMPARE(b.n.tabla->Celda(1, col_ratio), TextoCorto(medido));
    }

    // Escape leaves the ratio test without taking the ratio.
    void pruebaRelacionEscape()
    {
        Banco b;
        b.n.g.ratio = 33;
        b.v->AbrirPruebaRelacion();
        QVERIFY(b.v->ratio);
        QCOMPARE(b.v->ratio->lblRatio->text(), QStringLiteral("***"));
        QTest::keyClick(b.v->ratio, Qt::Key_Escape);
        QTRY_VERIFY(!b.v->ratio);
        QCOMPARE(b.n.g.ratio, 33.0f);
        QVERIFY(!b.n.g.prueba_relacion);
        QVERIFY(!b.Gauge());
    }

    // Nothing measured: continuing takes 70. F7 on the live screen and its "Ensayar relacion"
    // both lead to the ratio test.
    void relacionSinMedir_data()
    {
        QTest::addColumn<bool>("opcion");
        QTest::newRow("F7") << false;
        QTest::newRow("Ensayar relacion") << true;
    }
    void relacionSinMedir()
    {
        QFETCH(bool, opcion);
        Banco b;
        b.n.control->BotonPulsado();
        QVERIFY(b.Gauge());
        if (opcion)
            b.Gauge()->optPinza[2]->click();
        else
            QTest::keyClick(b.Gauge(), Qt::Key_F7);
        QTRY_VERIFY(b.v->ratio);
        QVERIFY(!b.Gauge() || !b.Gauge()->isVisible());
        QVERIFY(!b.n.g.pantalla_gauge);
        QTest::keyClick(b.v->ratio, Qt::Key_F5);
        QTRY_VERIFY(!b.v->ratio);
        QCOMPARE(b.n.g.ratio, 70.0f);
        QTRY_VERIFY(b.Gauge());
    }

    // The warm-up message on the first activation, closing itself; its check box switches it off.
    void mensajeCalentamiento()
    {
        Banco b("warmup=1\n");
        b.n.g.warmup = -1;
        b.n.control->BotonPulsado();
        frmMensaje *m = b.v->mensaje;
        QVERIFY(m && m->isVisible());
        QCOMPARE(b.n.control->mensaje_actual, 1);
        QCOMPARE(m->lblMensaje->text(), b.n.T(86));
        QVERIFY(!m->semaforo->isVisible());
        QVERIFY(m->Timer1.isActive());
        Captura(m, "calentamiento");
        QCOMPARE(m->Timer1.interval(), 5000);
        m->chkWarmup->click();
        QTRY_VERIFY_WITH_TIMEOUT(!b.v->mensaje, 10000);
        QCOMPARE(b.n.control->mensaje_actual, 0);
        QVERIFY(!b.n.g.warmup);
        QVERIFY(b.Gauge() && b.Gauge()->isVisible());
    }

    // The warm-up message answers the run key (F5) and Enter as the button: the run starts.
    // Other keys start nothing: a space bar or a menu shortcut is no press of the button.
    void mensajeComoBoton_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("mods");
        QTest::addColumn<bool>("arranca");
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << false;
        QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+F5") << int(Qt::Key_F5) << int(Qt::ControlModifier) << false;
    }

    void mensajeComoBoton()
    {
        QFETCH(int, tecla);
        QFETCH(int, mods);
        QFETCH(bool, arranca);
        Banco b("warmup=1\n");
        b.n.control->BotonPulsado();
        QVERIFY(b.v->mensaje);
        QTest::keyClick(b.v->mensaje, Qt::Key(tecla), Qt::KeyboardModifiers(mods));
        QCOMPARE(bool(b.n.g.grabando), arranca);
        if (!arranca) {
            QVERIFY(b.v->mensaje && b.v->mensaje->isVisible());
            QVERIFY(b.Gauge());
            return;
        }
        QTRY_VERIFY(!b.v->mensaje && !b.Gauge());
        QVERIFY(b.Ensayo());
        QTest::keyClick(b.Ensayo(), Qt::Key_Escape);
        QVERIFY(!b.n.g.grabando);
    }

    // Closing the running-test window in any way stops the run.
    void cerrarVentanaEnsayo_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("F5") << int(Qt::Key_F5);
        QTest::newRow("closed") << 0;
    }
    void cerrarVentanaEnsayo()
    {
        QFETCH(int, tecla);
        Banco b;
        b.n.control->BotonPulsado();
        b.n.control->BotonPulsado();
        QVERIFY(b.n.g.grabando);
        QVERIFY(b.Ensayo());
        QSignalSpy parado(b.n.control.get(), &ControlEnsayo::EnsayoParado);
        if (tecla)
            QTest::keyClick(b.Ensayo(), Qt::Key(tecla));
        else
            b.Ensayo()->close();
        QVERIFY(!b.n.g.grabando);
        QCOMPARE(parado.count(), 1);
        QTRY_VERIFY(!b.Ensayo());
    }

    // A press the debounce swallows does not close the window of a run that goes on.
    void cerrarVentanaEnsayoRebote()
    {
        Banco b;
        b.n.control->BotonPulsado();
        b.n.control->BotonPulsado();
        QVERIFY(b.Ensayo());
        b.n.control->reloj = [] { return 5000.0; }; // every press now within 0.4 s of the last
        b.n.control->ultima_pulsacion = 5000;
        b.Ensayo()->close();
        QVERIFY(b.n.g.grabando);
        QVERIFY(b.Ensayo() && b.Ensayo()->isVisible());
        b.n.control->ultima_pulsacion = 0;
        b.Ensayo()->close();
        QVERIFY(!b.n.g.grabando);
    }

    // The boxes: numeric filter, ranges with a message naming the box, the ratio limit, the
    // displacement table, the modes and the engine-speed factor.
    void cajas()
    {
        Banco b;
        b.n.g.presion = 1000;
        b.n.g.ratio = 40;
        b.n.g.useclamp = 0;
        b.n.g.mulrpm = 1.5f;
        b.n.control->BotonPulsado();
        frmGauge &g = *b.Gauge();
        QCOMPARE(g.cmbRPM->currentText(), QStringLiteral("x1"));
        QCOMPARE(b.n.g.mulrpm, 1.0f);
        QCOMPARE(g.txtPresion->text(), QStringLiteral("1000"));
        // Letters do not go in; a comma is a point; Enter moves on and the value is taken.
        g.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&g));
        g.txtPresion->setFocus();
        g.txtPresion->clear();
        QTest::keyClicks(g.txtPresion, QStringLiteral("9a8b7,5"));
        QCOMPARE(g.txtPresion->text(), QStringLiteral("987.5"));
        QTest::keyClick(g.txtPresion, Qt::Key_Return);
        QCOMPARE(b.n.g.presion, 987.5f);
        QVERIFY(!g.txtPresion->hasFocus());
        // 5000 mbar: refused, named, the old value back.
        b.n.avisos_por_defecto.registro.clear();
        g.txtPresion->setText(QStringLiteral("5000"));
        Q_EMIT g.txtPresion->editingFinished();
        QCOMPARE(g.txtPresion->text(), QStringLiteral("987.5"));
        QCOMPARE(b.n.g.presion, 987.5f);
        QTRY_COMPARE(b.n.avisos_por_defecto.registro.size(), 1);
        QVERIFY(b.n.avisos_por_defecto.registro[0].contains(QStringLiteral("Pressure")));
        QVERIFY(b.n.avisos_por_defecto.registro[0].contains(QStringLiteral("500 to 1100 mbar")));
        // A bad box stops F5: the run does not start on a value nobody meant.
        g.txtHumedad->setText(QStringLiteral("150"));
        QTest::keyClick(&g, Qt::Key_F5);
        QVERIFY(!b.n.g.grabando);
        QVERIFY(b.Gauge());
        QCOMPARE(g.txtHumedad->text(), TextoCampo(b.n, CampoGauge::Humedad));
        QTRY_COMPARE(b.n.avisos_por_defecto.registro.size(), 2);
        QVERIFY(b.n.avisos_por_defecto.registro[1].contains(QStringLiteral("Humidity")));
        // Ratio 300 is 250.
        g.txtRatio->setText(QStringLiteral("300"));
        Q_EMIT g.txtRatio->editingFinished();
        QCOMPARE(g.txtRatio->text(), QStringLiteral("250"));
        QCOMPARE(b.n.g.ratio, 250.0f);
        QVERIFY(g.optPinza[1]->isChecked());
        // Ratio 0 is the clamp: locked.
        g.txtRatio->setText(QStringLiteral("0"));
        Q_EMIT g.txtRatio->editingFinished();
        QVERIFY(g.optPinza[0]->isChecked());
        QVERIFY(b.n.g.useclamp);
        QVERIFY(g.txtRatio->isReadOnly());
        g.optPinza[1]->click();
        QVERIFY(!b.n.g.useclamp);
        QVERIFY(!g.txtRatio->isReadOnly());
        // Displacement from the list: its inertia; beyond the table: refused.
        g.cmbCC->setCurrentText(QStringLiteral("125"));
        Q_EMIT g.cmbCC->lineEdit()->editingFinished();
        QCOMPARE(g.txtInerciaEq->text(), QStringLiteral("0.054"));
        QCOMPARE(int(b.n.g.cc3), 125);
        b.n.avisos_por_defecto.registro.clear();
        g.cmbCC->setCurrentText(QStringLiteral("99999"));
        Q_EMIT g.cmbCC->lineEdit()->editingFinished();
        QCOMPARE(int(b.n.g.cc3), 125);
        QCOMPARE(g.cmbCC->currentText(), QStringLiteral("125"));
        QTRY_COMPARE(b.n.avisos_por_defecto.registro.size(), 1);
        QVERIFY(b.n.avisos_por_defecto.registro[0].contains(QStringLiteral("Displacement")));
        // The factor and the options.
        g.cmbRPM->setCurrentIndex(1);
        QCOMPARE(b.n.g.mulrpm, 0.3333f);
        g.chkSimular->setChecked(true);
        QVERIFY(b.n.g.simular);
        g.chkBorrar->setChecked(true);
        QVERIFY(b.n.g.monoensayo);
        g.txtNombreEnsayo->setText(QStringLiteral("MI_PRUEBA_001"));
        QCOMPARE(b.n.g.ensayo, QStringLiteral("MI_PRUEBA_001"));
        QTest::keyClick(&g, Qt::Key_F5);
        QVERIFY(b.n.g.grabando);
        QCOMPARE(b.n.tabla->Celda(1, col_nombre), QStringLiteral("MI_PRUEBA_001"));
    }

    // Garbage on the line while the live screen is open: the screen keeps updating.
    void ruidoConPantalla()
    {
        Banco b;
        QVERIFY(b.Conectar({QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("--noise"), QStringLiteral("0.2")}));
        b.n.control->BotonPulsado();
        QVERIFY(b.Gauge());
        QTRY_VERIFY_WITH_TIMEOUT(b.Valor(b.Gauge()->relRPM) > 1000, kEspera);
        const int64_t pintados = b.Gauge()->repintado->pintados;
        QTRY_VERIFY_WITH_TIMEOUT(b.Gauge()->repintado->pintados > pintados + 20, kEspera);
        QVERIFY(b.n.enlace->textos_descartados + b.n.enlace->tramas_descartadas > 0);
        // And a run recorded through the noise, stopped from its window.
        QTest::keyClick(b.Gauge(), Qt::Key_F5);
        QVERIFY(b.Ensayo());
        QTRY_VERIFY_WITH_TIMEOUT(b.n.vivo().muestra_rodillo > 200, kEspera);
        QTRY_VERIFY_WITH_TIMEOUT(b.Valor(b.Ensayo()->relRPM) > 1000, kEspera);
        QTest::keyClick(b.Ensayo(), Qt::Key_Return);
        QVERIFY(!b.n.g.grabando);
        QVERIFY(b.n.num_muestras > 200);
        QCOMPARE(b.sim.Terminar().value(QStringLiteral("device_type")).toInt(), 4);
    }

    // A unit that falls silent during a run: the run goes on and the status bar says so; the
    // device going away ends it, kept and told. A pseudo-terminal pair with nobody writing.
    void unidadCalladaEnEnsayo()
    {
        ParPty par;
        if (!par.Iniciar())
            QSKIP("socat is not installed");
        QProcess &socat = par.socat;
        const QStringList &ptys = par.ptys;
        QCOMPARE(ptys.size(), 2);
        Banco b;
        b.n.enlace->EstablecerDispositivo(ptys[0]);
        b.n.enlace->AbrirPuerto(1);
        QVERIFY(b.n.g.puerto_abierto);
        b.n.control->BotonPulsado(); // the unidentified unit's question is answered Yes
        b.n.control->BotonPulsado();
        QVERIFY(b.n.g.grabando);
        QSignalSpy interrumpido(b.n.control.get(), &ControlEnsayo::EnsayoInterrumpido);
        QTRY_VERIFY_WITH_TIMEOUT(b.n.estado[3].contains(QStringLiteral("silent")), kEspera);
        QSignalSpy ticks(&b.n.enlace->tmrRun, &QTimer::timeout);
        QVERIFY(ticks.wait(kEspera)); // and one more silent interval
        QVERIFY(b.n.g.grabando);
        QVERIFY(b.Ensayo() && b.Ensayo()->isVisible());
        QCOMPARE(interrumpido.count(), 0);
        socat.kill(); // the device goes away
        socat.waitForFinished(5000);
        QVERIFY(interrumpido.wait(kEspera));
        QVERIFY(!b.n.g.grabando);
        QVERIFY(b.n.avisos_por_defecto.registro.last().contains(QStringLiteral("lost")));
        QTRY_VERIFY(!b.Ensayo());
    }

    // Through the main window as an operator drives it: F5 opens the live screen, F5 there
    // starts the run, the unit's pull and button end it; the row, the file and the curves.
    void ventanaPrincipal()
    {
        qx4test::Ventana v("escalapot=1\ninercia=2.3\nratio=40\nmonoensayo=0\n[menu]\nnormas=0\nwarmup=0\nuseclamp=0\n");
        QVERIFY(v.Arrancar());
        Nucleo &n = *v.n;
        n.carpeta_programa = kBin;
        auto *ventanas = dynamic_cast<VentanasRun *>(n.control->ventanas);
        QVERIFY(ventanas);
        SimPty sim;
        QVERIFY(sim.Iniciar(QStringList{QStringLiteral("--type"), QStringLiteral("4")} + kPull));
        n.enlace->EstablecerDispositivo(sim.dispositivo);
        n.enlace->AbrirPuerto(1);
        QTRY_COMPARE_WITH_TIMEOUT(int(n.vivo().tipo_equipo), 4, kEspera);
        n.enlace->mnActualizar_Click();
        QTRY_VERIFY_WITH_TIMEOUT(n.enlace->lista_canales_recibida, kEspera);
        n.control->ultima_pulsacion = -10; // past the start-up second
        // The menu's ratio test (F7) opens, and Esc leaves it.
        v.w->Accion(QStringLiteral("mnRatio"))->trigger();
        QVERIFY(ventanas->ratio && ventanas->ratio->isVisible());
        QTest::keyClick(ventanas->ratio, Qt::Key_Escape);
        QTRY_VERIFY(!ventanas->ratio);
        QVERIFY(!n.g.prueba_relacion);
        const QImage antes = v.w->Curva()->grab().toImage();
        v.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
        QTest::keyClick(v.w.get(), Qt::Key_F5);
        QTRY_VERIFY(ventanas->gauge && ventanas->gauge->isVisible());
        QCOMPARE(v.w->findChild<QLabel *>(QStringLiteral("estado3"))->text(), n.T(154));
        QTRY_VERIFY_WITH_TIMEOUT(ventanas->gauge->relRPM->property("Value").toFloat() > 1000, kEspera);
        QTRY_VERIFY_WITH_TIMEOUT(n.control->reloj() - n.control->ultima_pulsacion > ControlEnsayo::kRebote, 5000);
        QSignalSpy parado(n.control.get(), &ControlEnsayo::EnsayoParado);
        QTest::keyClick(ventanas->gauge, Qt::Key_F5);
        QVERIFY(n.g.grabando);
        QTRY_VERIFY(ventanas->ensayo && ventanas->ensayo->isVisible());
        sim.Orden("pull");
        QVERIFY(parado.wait(60000));
        QVERIFY(parado[0][0].toBool());
        QTRY_VERIFY(!ventanas->ensayo);
        const QJsonObject verdad = sim.Terminar();
        auto *grd = v.w->findChild<QTableView *>(QStringLiteral("grd"));
        QVERIFY(grd);
        QCOMPARE(n.tabla->num_ensayos, 1);
        QCOMPARE(grd->model()->rowCount(), 1); // the grid shows test rows from 0
        QCOMPARE(grd->model()->index(0, col_nombre).data().toString(), n.tabla->Celda(1, col_nombre));
        QCOMPARE(grd->model()->index(0, col_pot_max).data().toString(), n.tabla->Celda(1, col_pot_max));
        QVERIFY(QFileInfo::exists(n.control->fichero_guardado));
        QCOMPARE(QFileInfo(n.control->fichero_guardado).absolutePath(), QFileInfo(v.carpeta).absolutePath());
        const double pot = Val(n.tabla->Celda(1, col_pot_max)) * 1000;
        const double real = verdad.value(QStringLiteral("peak_power_w")).toDouble();
        // The main window's save timer ran during the run: the recorded samples are whole.
        for (int i = 0; i < n.num_muestras; ++i)
            QVERIFY2(n.muestras.Leer(i, 0) > 0, qPrintable(QString::number(i)));
        QVERIFY2(std::abs(pot / real - 1) < 0.06, qPrintable(QStringLiteral("%1 W against %2 W").arg(pot).arg(real)));
        QTRY_VERIFY(v.w->Curva()->grab().toImage() != antes); // the new test's curves are drawn
        Captura(v.w.get(), "main-after-run");
    }

    // No gauge library, or a broken one: one message, and plain readouts that work.
    void sinBibliotecaGauge_data()
    {
        QTest::addColumn<bool>("rota");
        QTest::newRow("missing") << false;
        QTest::newRow("broken") << true;
    }
    void sinBibliotecaGauge()
    {
        QFETCH(bool, rota);
        QTemporaryDir vacia;
        if (rota) {
            QFile f(vacia.filePath(QStringLiteral("libqxgauge.so")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a library");
        }
        Banco b;
        b.n.carpeta_programa = vacia.path();
        QVERIFY(!BibliotecaGauge::Disponible(vacia.path()));
        b.n.control->BotonPulsado();
        frmGauge *g = b.Gauge();
        QVERIFY(g);
        QVERIFY(qobject_cast<LecturaSimple *>(g->relKMH));
        QVERIFY(qobject_cast<LecturaSimple *>(g->termo2));
        auto avisos = [&b] { return b.n.avisos_por_defecto.registro.filter(QStringLiteral("gauge library")).size(); };
        QTRY_COMPARE(avisos(), 1);
        b.n.decodificador->estado().valor_rpm = 4321;
        g->Actualizar();
        QTRY_COMPARE(b.Valor(g->relRPM), 4321.0f);
        QCOMPARE(g->relRPM->findChild<QLabel *>(QStringLiteral("lblValor0"))->text(), QStringLiteral("4321"));
        QCOMPARE(g->relRPM->property("Caption").toString(), b.n.T(109));
        if (!rota)
            Captura(g, "gauge-sin-biblioteca");
        g->termo1->setProperty("Value", 5000.0f);
        QCOMPARE(b.Valor(g->termo1), g->termo1->property("Max").toFloat());
        // The running-test window too, without a second message.
        QTest::keyClick(g, Qt::Key_F5);
        QVERIFY(b.Ensayo());
        QVERIFY(qobject_cast<LecturaSimple *>(b.Ensayo()->relRPM));
        QCoreApplication::processEvents();
        QCOMPARE(avisos(), 1);
        b.n.control->BotonPulsado();
        b.n.carpeta_programa = kBin;
    }
};

QTEST_MAIN(tst_run_screens)
#include "tst_run_screens.moc"
