// The run lifecycle: the toggle and its debounce, the unidentified-unit warning, start and stop
// with the table row, the ratio estimate and the saved test, the automatic start, the next
// test name, and runs that the link loses.
#include "link_fixture.h"

#include "base/numbers.h"
#include "compute/proceso.h"
#include "link/frame_decoder.h"
#include "plot/plot.h"
#include "runs/test_table.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace qx4;
using qx4test::Banco;

class tst_run_control : public QObject {
    Q_OBJECT
private:
    // A pull on a type 2 unit: the roller from 300 to 3000 rpm and back a little, the engine
    // at a fixed 40 rpm per km/h of roller surface, one row per engine frame.
    static void Tirada(Banco &b, int muestras = 300)
    {
        const double v = b.n->g.diametro / 1000 * 3.1415926535 / 60 * 3.6;
        for (int k = 0; k < muestras; ++k) {
            const double rpm = k < muestras * 0.8 ? 300 + 2700.0 * k / (muestras * 0.8) : 3000 - 5.0 * (k - muestras * 0.8);
            b.Trama(0, int(std::lround(rpm * 2)));
            b.Trama(1, int(std::lround(40 * v * rpm)));
        }
    }
    static void ALaPantalla(Banco &b)
    {
        b.Pulsar();
        QVERIFY(b.n->g.pantalla_gauge);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void siguienteNombre_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::newRow("TEST_001") << "TEST_001" << "TEST_002";
        QTest::newRow("009 to 010") << "RUN009" << "RUN010";
        QTest::newRow("999 to 1000") << "X999" << "X1000";
        QTest::newRow("three letters") << "ABC" << "ABC001";
        QTest::newRow("two letters padded first") << "AB" << "AB0001";
        QTest::newRow("one digit padded to a number") << "1" << "101";
        QTest::newRow("empty") << "" << "001";
        QTest::newRow("letters among the last three") << "T1A2" << "T1A2001";
    }

    void siguienteNombre()
    {
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        Banco b;
        b.n->g.ensayo = antes;
        b.n->control->SiguienteNombre();
        QCOMPARE(b.n->g.ensayo, despues);
    }

    void rebote_data()
    {
        QTest::addColumn<double>("intervalo");
        QTest::addColumn<bool>("segunda");
        QTest::newRow("0.3 s apart count as one") << 0.3 << false;
        QTest::newRow("0.5 s apart count as two") << 0.5 << true;
    }

    void rebote()
    {
        QFETCH(double, intervalo);
        QFETCH(bool, segunda);
        Banco b;
        b.Abrir(1);
        b.n->control->BotonPulsado();
        QVERIFY(b.n->g.pantalla_gauge);
        b.ahora += intervalo;
        b.n->control->BotonPulsado();
        QCOMPARE(bool(b.n->g.grabando), segunda);
    }

    void primerSegundo()
    {
        // The first second after start ignores the button.
        Banco b;
        b.Abrir(1);
        ControlEnsayo c(*b.n);
        c.BotonPulsado();
        QVERIFY(b.n->estado[3] != b.n->T(154));
        c.ultima_pulsacion -= 2;
        c.BotonPulsado();
        QCOMPARE(b.n->estado[3], b.n->T(154));
    }

    void equipoSinIdentificar_data()
    {
        QTest::addColumn<bool>("si");
        QTest::newRow("No ends it") << false;
        QTest::newRow("Yes goes on and is not asked again") << true;
    }

    void equipoSinIdentificar()
    {
        QFETCH(bool, si);
        Banco b;
        b.Abrir();
        b.n->avisos_por_defecto.respuesta = si;
        b.Pulsar();
        QCOMPARE(b.n->avisos_por_defecto.registro.size(), 1);
        QVERIFY(b.n->avisos_por_defecto.registro[0].endsWith(b.n->T(153)));
        QCOMPARE(bool(b.n->g.pantalla_gauge), si);
        b.Pulsar();
        QCOMPARE(b.n->avisos_por_defecto.registro.size(), si ? 1 : 2);
        QCOMPARE(bool(b.n->g.grabando), si);
    }

    void ensayoCompleto()
    {
        Banco b;
        b.Abrir(2);
        b.n->g.canales = QStringLiteral("01");
        b.n->g.ratio = 0;
        b.n->g.ensayo = QStringLiteral("PULL_007");
        QSignalSpy iniciado(b.n->control.get(), &ControlEnsayo::EnsayoIniciado);
        QSignalSpy parado(b.n->control.get(), &ControlEnsayo::EnsayoParado);

        ALaPantalla(b);
        QCOMPARE(b.puerto->Tomar(), QByteArray("R"));
        QCOMPARE(b.n->estado[3], b.n->T(154));
        b.Pulsar();
        QVERIFY(b.n->g.grabando);
        QVERIFY(!b.n->g.pantalla_gauge);
        QCOMPARE(iniciado.count(), 1);
        // The live screen gives way to the run without stopping the stream ("S" would
        // restart it with stale frames and a zero frame inside the run): only "R".
        QCOMPARE(b.puerto->Tomar(), QByteArray("R"));
        QCOMPARE(b.ventanas->llamadas, (QStringList{"gauge", "gauge-close", "run"}));
        TablaEnsayos &t = *b.n->tabla;
        QCOMPARE(t.num_ensayos, 1);
        QCOMPARE(t.Celda(1, col_nombre), QStringLiteral("PULL_007"));
        QCOMPARE(b.n->g.ensayo, QStringLiteral("PULL_008"));
        QCOMPARE(int(t.filas[1].muestras_por_segundo), 50);

        Tirada(b);
        b.Pulsar();
        QVERIFY(!b.n->g.grabando);
        QCOMPARE(b.puerto->Tomar(), QByteArray("S"));
        QCOMPARE(b.ventanas->llamadas.last(), QStringLiteral("run-close"));
        QCOMPARE(parado.count(), 1);
        QCOMPARE(parado[0][0].toBool(), true);
        const int n = b.n->num_muestras;
        QVERIFY2(n >= 299 && n <= 301, qPrintable(QString::number(n)));
        QCOMPARE(t.Celda(1, col_muestras), QString::number(n));
        QCOMPARE(t.Celda(1, col_tiempo), FormatoDecimal(n / 50.0, 1));
        // No ratio given: the histogram's estimate is written.
        // (the engine value of a row is one roller sample behind, so it reads a little low).
        const QString ratio = t.Celda(1, col_ratio);
        QVERIFY2(ratio.size() >= 3 && ratio[ratio.size() - 2] == u'.' && qAbs(Val(ratio) - 40) <= 0.5,
                 qPrintable(ratio));
        QVERIFY(!t.Celda(1, col_pot_max).isEmpty());
        QVERIFY(QFileInfo::exists(QDir(b.n->g.path).filePath(QStringLiteral("PULL_007.qx4"))));
        QVERIFY(b.n->control->ensayo_guardado);
        QCOMPARE(int(t.MuestrasEnsayos.size()), 1);
    }

    void ratioFijoNoSeEstima()
    {
        Banco b;
        b.Abrir(2);
        b.n->g.canales = QStringLiteral("01");
        b.n->g.ratio = 35;
        ALaPantalla(b);
        b.Pulsar();
        Tirada(b);
        b.Pulsar();
        QCOMPARE(b.n->tabla->Celda(1, col_ratio), QStringLiteral("35"));
    }

    void listaDuranteEnsayo()
    {
        // A channel list that arrives mid-run is for the next run.
        Banco b;
        b.Abrir(2);
        b.n->g.canales = QStringLiteral("01");
        ALaPantalla(b);
        b.Pulsar();
        b.Llega("$1AB\r");
        QCOMPARE(int(b.n->canal.columna_canal[1]), 1);
        QCOMPARE(int(b.n->canal.columna_canal[4]), -1);
        QCOMPARE(b.n->g.canales, QStringLiteral("01AB"));
        b.Pulsar();
        ALaPantalla(b);
        QCOMPARE(int(b.n->canal.columna_canal[4]), 2);
    }

    void tipo4Graba200PorSegundo()
    {
        Banco b;
        b.Abrir(4);
        ALaPantalla(b);
        b.Pulsar();
        QCOMPARE(int(b.n->tabla->filas[1].muestras_por_segundo), 200);
    }

    void ensayoVacioNoSeGuarda()
    {
        Banco b;
        b.Abrir(2);
        ALaPantalla(b);
        b.Pulsar();
        for (int k = 0; k < 100; ++k) {
            b.Trama(0, 0);
            b.Trama(1, 0);
        }
        QSignalSpy parado(b.n->control.get(), &ControlEnsayo::EnsayoParado);
        b.Pulsar();
        QCOMPARE(parado.count(), 1);
        QCOMPARE(parado[0][0].toBool(), false);
        QVERIFY(!QFileInfo::exists(QDir(b.n->g.path).filePath(QStringLiteral("TEST_001.qx4"))));
        // The row stays listed.
        QCOMPARE(b.n->tabla->num_ensayos, 1);
    }

    void monoensayo()
    {
        Banco b;
        b.Abrir(2);
        b.n->g.monoensayo = -1;
        for (int i = 0; i < 2; ++i) {
            ALaPantalla(b);
            b.Pulsar();
            Tirada(b, 150);
            b.Pulsar();
        }
        QCOMPARE(b.n->tabla->num_ensayos, 1);
        QCOMPARE(b.n->tabla->Celda(1, col_nombre), QStringLiteral("TEST_002"));
        b.n->g.monoensayo = 0;
        ALaPantalla(b);
        b.Pulsar();
        QCOMPARE(b.n->tabla->num_ensayos, 2);
    }

    void ejeRpmSinRatio()
    {
        Banco b;
        b.Abrir(2);
        b.n->g.ratio = 0;
        b.n->g.optX = 2;
        ALaPantalla(b);
        b.Pulsar();
        QCOMPARE(b.n->g.optX, 1);
    }

    void pantallaCancelada()
    {
        Banco b;
        b.Abrir(1);
        b.ventanas->cancelar_pantalla = true;
        b.Pulsar();
        QCOMPARE(b.n->estado[3], b.n->T(155));
        QVERIFY(!b.n->control->cancelado);
        QVERIFY(!b.n->g.pantalla_gauge);
    }

    void calentamiento()
    {
        Banco b;
        b.Abrir(1);
        b.n->g.warmup = -1;
        b.Pulsar();
        QVERIFY(b.ventanas->llamadas.contains(QStringLiteral("msg1")));
        QCOMPARE(b.n->control->mensaje_actual, 1);
        // The second press closes the message and starts.
        b.Pulsar();
        QVERIFY(b.n->g.grabando);
        QCOMPARE(b.n->control->mensaje_actual, 0);
    }

    void arranqueAutomatico()
    {
        Banco b;
        b.Abrir(1);
        b.n->g.automatico = -1;
        b.n->g.auto_rpm = 0;
        ALaPantalla(b);
        b.Pulsar();
        // Only the light opens.
        QVERIFY(!b.n->g.grabando);
        QCOMPARE(b.n->control->mensaje_actual, 2);
        QCOMPARE(b.n->g.auto_rpm, 6000);
        QVERIFY(!b.n->control->semaforo_verde);
        ControlEnsayo &c = *b.n->control;
        b.ahora += 1;
        b.n->decodificador->estado().rpm_por_relacion = 6500; // above, but never seen below: not armed
        c.RefrescarPantallaGauge();
        QVERIFY(!b.n->g.grabando);
        b.n->decodificador->estado().rpm_por_relacion = 5950; // within 100 of the threshold: still not armed
        c.RefrescarPantallaGauge();
        QVERIFY(!c.arranque_armado);
        b.n->decodificador->estado().rpm_por_relacion = 5000;
        c.RefrescarPantallaGauge();
        QVERIFY(c.arranque_armado && c.semaforo_verde);
        QCOMPARE(c.txtActual, 5000);
        b.n->decodificador->estado().rpm_por_relacion = 6001;
        c.RefrescarPantallaGauge();
        QVERIFY(b.n->g.grabando);
        QCOMPARE(c.mensaje_actual, 0);
    }

    void unidadCalladaEnEnsayo()
    {
        // A unit that sends nothing for a while (a standing roller) does not end the run: it
        // keeps recording, the status bar says the unit is silent, and the samples that come
        // afterwards join the same run.
        Banco b;
        b.Abrir(2);
        ALaPantalla(b);
        b.Pulsar();
        QSignalSpy interrumpido(b.n->control.get(), &ControlEnsayo::EnsayoInterrumpido);
        Tirada(b, 200);
        b.n->enlace->TickRun(); // frames came in this interval
        QVERIFY(b.n->g.grabando);
        b.puerto->Tomar();
        b.n->enlace->TickRun(); // a whole interval without a frame
        b.n->enlace->TickRun(); // and another
        QVERIFY(b.n->g.grabando);
        QCOMPARE(interrumpido.count(), 0);
        QVERIFY(b.n->estado[3].contains(QStringLiteral("silent")));
        QVERIFY(!b.n->enlace->conectado);
        QCOMPARE(b.puerto->Tomar(), QByteArray("RR")); // the stream is still asked for
        Tirada(b, 200);
        b.n->enlace->TickRun();
        QVERIFY(b.n->enlace->conectado); // it speaks again
        b.Pulsar();
        QVERIFY(!b.n->g.grabando);
        QVERIFY(b.n->num_muestras >= 399);
        QVERIFY(QFileInfo::exists(QDir(b.n->g.path).filePath(QStringLiteral("TEST_001.qx4"))));
    }

    void redibujoYGuardadoEnEnsayo()
    {
        // A redraw or the edit-save tick while a run records would run the stored tests
        // through the working matrix, which holds the run: they wait for the stop.
        Banco b;
        b.Abrir(2);
        ALaPantalla(b);
        b.Pulsar();
        Tirada(b, 100);
        const float antes = b.n->muestras.Leer(50, 0);
        QVERIFY(antes > 0);
        b.n->tabla->TickGuardado();
        b.n->graficos->RedibujarTodo();
        QCOMPARE(b.n->muestras.Leer(50, 0), antes);
        QCOMPARE(b.n->tabla->ensayo_actual, 1);
        Tirada(b, 100);
        b.Pulsar();
        QVERIFY(b.n->num_muestras >= 199);
        QCOMPARE(b.n->muestras.Leer(50, 0), antes);
    }

    void puertoPerdidoEnEnsayo()
    {
        Banco b;
        b.Abrir(2);
        ALaPantalla(b);
        b.Pulsar();
        Tirada(b, 200);
        b.puerto->abrir_ok = false;
        b.puerto->Perder();
        QVERIFY(!b.n->g.grabando);
        QVERIFY(!b.n->g.puerto_abierto);
        QVERIFY(b.n->avisos_por_defecto.registro.last().contains(QStringLiteral("lost")));
        QVERIFY(b.n->num_muestras >= 199);
        QCOMPARE(b.n->tabla->Celda(1, col_muestras), QString::number(b.n->num_muestras));
        QVERIFY(QFileInfo::exists(QDir(b.n->g.path).filePath(QStringLiteral("TEST_001.qx4"))));
    }
};

QTEST_GUILESS_MAIN(tst_run_control)
#include "tst_run_control.moc"
