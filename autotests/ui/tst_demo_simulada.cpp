// The program on its simulated unit as `veltramox --simulate` wires it, driven through the main
// window as a new user does: F5, a wait of the user's choosing, F5. The unit idles until the
// recording starts, so the run is a whole pull from idle to the limiter; its button ends that
// run and opens nothing afterwards.
#include "app/core.h"
#include "base/numbers.h"
#include "link/run_control.h"
#include "link/serial_link.h"
#include "runs/test_table.h"
#include "ui/simulador.h"
#include "ui/ventanas_ensayo.h"
#include "compute/units.h"
#include "ui/frm_ensayo.h"
#include "ui/frm_gauge.h"
#include "ui/indicador_grabacion.h"
#include "ui_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

using namespace qx4;

namespace {

constexpr int kEspera = 20000;   // ms: bounds of the waits on the unit
constexpr int kTirada = 90000;   // ms: bound of a whole pull with its run-down

// The shipped simulated unit's engine: idle and limiter.
constexpr double kRalenti = 2000, kLimitador = 10500;

// With QX4_CAPTURAS set to a folder: the main window with the running-test window over it.
void Captura(QWidget *principal, QWidget *ventana, const char *nombre)
{
    const QString carpeta = qEnvironmentVariable("QX4_CAPTURAS");
    if (carpeta.isEmpty())
        return;
    QCoreApplication::processEvents();
    QImage im = principal->grab().toImage();
    QPainter p(&im);
    p.drawPixmap(ventana->mapToGlobal(QPoint(0, 0)) - principal->mapToGlobal(QPoint(0, 0)), ventana->grab());
    p.end();
    im.save(QDir(carpeta).filePath(QStringLiteral("%1.png").arg(QLatin1String(nombre))));
}

struct Demo {
    qx4test::Ventana v{"escalapot=1\ninercia=4.6\nratio=40\nmonoensayo=0\n[menu]\nnormas=0\nwarmup=0\nuseclamp=0\n"};
    Simulador sim;
    VentanasRun *ventanas = nullptr;

    bool Arrancar()
    {
        QString error;
        if (!sim.Iniciar(QStringLiteral(QX4_BIN_DIR), &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        Nucleo &n = *v.n;
        n.carpeta_programa = QStringLiteral(QX4_BIN_DIR);
        n.enlace->EstablecerDispositivo(sim.Dispositivo());
        sim.Acoplar(n);
        if (!v.Arrancar())
            return false;
        n.enlace->AbrirPuerto(1);
        ventanas = dynamic_cast<VentanasRun *>(n.control->ventanas);
        return ventanas && n.g.puerto_abierto && QTest::qWaitFor([&] { return n.vivo().tipo_equipo == 4; }, kEspera)
               && QTest::qWaitFor([&] { return n.enlace->lista_canales_recibida; }, kEspera);
    }
    // The debounce of the run toggle has passed since the last press.
    bool FueraDeRebote()
    {
        ControlEnsayo &c = *v.n->control;
        return QTest::qWaitFor([&] { return c.reloj() - c.ultima_pulsacion > ControlEnsayo::kRebote; }, 5000);
    }
    double RpmMotor(int fila) const
    {
        const Nucleo &n = *v.n;
        return n.muestras.Leer(fila, n.canal.columna_canal[1]);
    }
};

} // namespace

class tst_demo_simulada : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // However long the user looks at the live screen before the second F5, the run is a pull
    // from idle to the limiter, and the unit's button at its end stops it.
    void primeraTiradaEntera_data()
    {
        QTest::addColumn<int>("espera_ms");
        QTest::newRow("second F5 at once") << 0;
        // Longer than the idle and the whole pull of a unit that pulls on its own timer.
        QTest::newRow("second F5 after 30 s") << 30000;
    }
    void primeraTiradaEntera()
    {
        QFETCH(int, espera_ms);
        Demo d;
        QVERIFY(d.Arrancar());
        Nucleo &n = *d.v.n;
        QVERIFY(d.FueraDeRebote()); // the start-up second takes no press
        QTest::keyClick(d.v.w.get(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(d.ventanas->gauge && d.ventanas->gauge->isVisible(), kEspera);
        QTRY_VERIFY_WITH_TIMEOUT(d.ventanas->gauge->relRPM->property("Value").toFloat() > 1000, kEspera);
        // The user takes their time; the unit idles all along.
        QTest::qWait(espera_ms);
        QVERIFY(d.ventanas->gauge->relRPM->property("Value").toFloat() < 1.5 * kRalenti);
        QVERIFY(d.FueraDeRebote());
        QSignalSpy parado(n.control.get(), &ControlEnsayo::EnsayoParado);
        QTest::keyClick(d.ventanas->gauge, Qt::Key_F5);
        QVERIFY(n.g.grabando);
        // Stopped by the unit's button, not by the user.
        QVERIFY(parado.wait(kTirada));
        QVERIFY(parado[0][0].toBool());
        QCOMPARE(n.enlace->botones_ignorados, 0);
        QCOMPARE(n.tabla->num_ensayos, 1);
        QVERIFY(n.num_muestras > 0);
        // From idle to the limiter: the whole pull is in the samples.
        double maximo = 0;
        int fila_maximo = 0;
        for (int i = 0; i < n.num_muestras; ++i)
            if (d.RpmMotor(i) > maximo) {
                maximo = d.RpmMotor(i);
                fila_maximo = i;
            }
        QVERIFY2(d.RpmMotor(0) < 1.2 * kRalenti, qPrintable(QString::number(d.RpmMotor(0))));
        QVERIFY2(maximo > 0.95 * kLimitador, qPrintable(QString::number(maximo)));
        // ... and the run-down after it, up to the button.
        QVERIFY(d.RpmMotor(n.num_muestras - 1) < 0.9 * maximo);
        QVERIFY(fila_maximo > n.g.muestras_por_segundo);
        QVERIFY(Val(n.tabla->Celda(1, col_pot_max)) > 10);
        // Nothing opens after the run.
        QTest::qWait(200);
        QVERIFY(!d.ventanas->gauge || !d.ventanas->gauge->isVisible());
        QVERIFY(!n.g.grabando);
    }

    // A run the user stops in the middle of the pull: the unit's button at the end of that pull
    // neither opens the live screen nor starts a run.
    void botonTrasParadaManual()
    {
        Demo d;
        QVERIFY(d.Arrancar());
        Nucleo &n = *d.v.n;
        QVERIFY(d.FueraDeRebote()); // the start-up second takes no press
        QTest::keyClick(d.v.w.get(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(d.ventanas->gauge && d.ventanas->gauge->isVisible(), kEspera);
        QVERIFY(d.FueraDeRebote());
        QTest::keyClick(d.ventanas->gauge, Qt::Key_F5);
        QVERIFY(n.g.grabando);
        QTRY_VERIFY_WITH_TIMEOUT(d.ventanas->ensayo && d.ventanas->ensayo->isVisible(), kEspera);
        // The pull is under way: the engine is well above idle.
        QTRY_VERIFY_WITH_TIMEOUT(n.vivo().valor_rpm > 2 * kRalenti, kEspera);
        // Recording cannot be missed: "REC" with the recorded time, live power, torque and
        // engine speed, and the window clear of the curve area's middle.
        frmEnsayo *e = d.ventanas->ensayo;
        QVERIFY(e->grabando && e->grabando->isVisible());
        QVERIFY(e->grabando->lblREC->text().contains(n.T(181)));
        QTRY_VERIFY_WITH_TIMEOUT(e->grabando->lblTiempo->text() != QStringLiteral("0:00.0"), kEspera);
        QTRY_VERIFY_WITH_TIMEOUT(Val(e->grabando->lblPOT->text()) > 0, kEspera);
        QVERIFY(e->grabando->lblPOT->text().endsWith(n.unidades->unidad_pot));
        QVERIFY(e->grabando->lblPAR->text().endsWith(n.unidades->unidad_par));
        QVERIFY(Val(e->grabando->lblRPMmotor->text()) > kRalenti);
        QWidget *curva = d.v.w->Curva();
        const QPoint centro = curva->mapToGlobal(curva->rect().center());
        QVERIFY2(!e->frameGeometry().contains(centro), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(e->frameGeometry().x())
                                                                      .arg(e->frameGeometry().y())
                                                                      .arg(e->frameGeometry().width())
                                                                      .arg(e->frameGeometry().height())));
        Captura(d.v.w.get(), e, "recording");
        QVERIFY(d.FueraDeRebote());
        QSignalSpy parado(n.control.get(), &ControlEnsayo::EnsayoParado);
        QTest::keyClick(d.ventanas->ensayo, Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(parado.size(), 1, kEspera);
        QVERIFY(!n.g.grabando);
        // The unit's own button at the end of its pull is left alone.
        QTRY_COMPARE_WITH_TIMEOUT(n.enlace->botones_ignorados, 1, kTirada);
        QCoreApplication::processEvents();
        QVERIFY(!d.ventanas->gauge || !d.ventanas->gauge->isVisible());
        QVERIFY(!n.g.grabando);
        QVERIFY(!n.g.pantalla_gauge);
        QCOMPARE(n.tabla->num_ensayos, 1);
    }
};

QTEST_MAIN(tst_demo_simulada)
#include "tst_demo_simulada.moc"
