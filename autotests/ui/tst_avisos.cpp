// Message boxes that the link raises do not stop the link: a message is shown after the
// receive handler has returned, never twice at once, and a question asked inside the receive
// handler (modal) still lets the unit's bytes in.
#include "link/link_fixture.h"

#include "link/frame_decoder.h"
#include "link/serial_link.h"
#include "ui/frm_avisos.h"
#include "ui/simulador.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <random>

using namespace qx4;
using qx4test::Banco;

class tst_avisos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void unaCajaPorMensaje()
    {
        AvisosVentana av(nullptr);
        av.Mensaje(QStringLiteral("A"), QStringLiteral("T"), Icono::Informacion);
        av.Mensaje(QStringLiteral("A"), QStringLiteral("T"), Icono::Informacion);
        av.Mensaje(QStringLiteral("B"), QStringLiteral("T"), Icono::Aviso);
        // Nothing is on screen until the caller has returned to the event loop.
        QVERIFY(av.Cajas().empty());
        QTRY_COMPARE(av.Cajas().size(), size_t(2));
        QCOMPARE(av.Cajas()[0]->text(), QStringLiteral("A"));
        QCOMPARE(av.Cajas()[1]->text(), QStringLiteral("B"));
        QCOMPARE(av.Cajas()[1]->icon(), QMessageBox::Warning);
        // Every message is in the log, also the one not shown twice.
        QCOMPARE(av.registro.size(), 3);

        av.Mensaje(QStringLiteral("A"), QStringLiteral("T"), Icono::Informacion);
        QTest::qWait(0);
        QCOMPARE(av.Cajas().size(), size_t(2));
        // Once its box is closed, the same message comes up again.
        av.Cajas()[0]->button(QMessageBox::Ok)->click();
        QTRY_COMPARE(av.Cajas().size(), size_t(1));
        av.Mensaje(QStringLiteral("A"), QStringLiteral("T"), Icono::Informacion);
        QTRY_COMPARE(av.Cajas().size(), size_t(2));
    }

    void sobreLaVentanaModal()
    {
        // Over a modal window (the live screen, a dialog) the box belongs to it, so it is not
        // left behind it; the box goes with its OK, the window stays.
        QWidget principal;
        AvisosVentana av(&principal);
        QDialog pantalla(&principal);
        pantalla.setWindowModality(Qt::ApplicationModal);
        pantalla.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &pantalla);
        av.Mensaje(QStringLiteral("lost unit"), QStringLiteral("Veltramox"), Icono::Aviso);
        QTRY_COMPARE(av.Cajas().size(), size_t(1));
        QCOMPARE(av.Cajas()[0]->parentWidget(), &pantalla);
        av.Cajas()[0]->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(av.Cajas().empty());
        QVERIFY(pantalla.isVisible());
        pantalla.hide();
        av.Mensaje(QStringLiteral("lost unit"), QStringLiteral("Veltramox"), Icono::Aviso);
        QTRY_COMPARE(av.Cajas().size(), size_t(1));
        QCOMPARE(av.Cajas()[0]->parentWidget(), &principal);
    }

    void pendientesAlTerminar()
    {
        // A message raised when the event loop will not run again is still shown (modally).
        int mostradas = 0;
        QTimer cerrar;
        connect(&cerrar, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++mostradas;
                box->button(QMessageBox::Ok)->click();
            }
        });
        cerrar.start(20);
        {
            AvisosVentana av(nullptr);
            av.Mensaje(QStringLiteral("the channel file is missing"), QStringLiteral("Veltramox"), Icono::Error);
        }
        QCOMPARE(mostradas, 1);
    }

    void listaRepetidaConCajaAbierta()
    {
        // A unit that repeats its channel list every 100 ms, with a roller frame after each:
        // the first list after the link came up is not shown, the next one is, and while its box
        // is up the lists and frames keep being handled and no second box comes.
        Banco b;
        AvisosVentana av(nullptr);
        b.n->avisos = &av;
        b.Abrir(2);
        QSignalSpy listas(b.n->enlace.get(), &Enlace::CanalesRecibidos);
        int enviadas = 0, devueltas = 0;
        QTimer unidad;
        connect(&unidad, &QTimer::timeout, this, [&] {
            ++enviadas;
            const int raw = 1000 + enviadas;
            b.puerto->Llega(QByteArray("$01A\r") + QByteArray("0") + char(raw & 0xff) + char(raw >> 8));
            ++devueltas; // the receive handler came back
        });
        unidad.start(100);

        QTRY_COMPARE_WITH_TIMEOUT(av.Cajas().size(), size_t(1), 10000);
        QMessageBox *caja = av.Cajas()[0];
        QCOMPARE(caja->windowTitle(), b.n->T(180));
        const int listas_antes = int(listas.count());
        const float rodillo_antes = b.n->vivo().valor_rodillo;
        QTRY_VERIFY_WITH_TIMEOUT(listas.count() >= listas_antes + 10, 20000);
        QVERIFY(caja->isVisible());
        QCOMPARE(av.Cajas().size(), size_t(1));
        QCOMPARE(devueltas, enviadas);
        QVERIFY(b.n->vivo().valor_rodillo != rodillo_antes); // the frames were decoded
        QVERIFY(b.n->vivo().equipo_responde || b.n->enlace->conectado);
        QVERIFY(b.n->enlace->conectado);

        // Closed, the box comes back with the next list: nothing is lost, nothing stacks.
        caja->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(av.Cajas().empty() || av.Cajas()[0] != caja);
        QTRY_COMPARE_WITH_TIMEOUT(av.Cajas().size(), size_t(1), 10000);
        unidad.stop();
        b.n->avisos = &b.n->avisos_por_defecto;
    }

    // The unit's button opens nothing over a window the user has still to answer: the status
    // bar says why; once it is closed the next press opens the live screen.
    void botonConVentanaAbierta_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::newRow("a dialog (the configuration)") << "dialog";
        QTest::newRow("a question (the exit question)") << "question";
        QTest::newRow("a message box") << "message";
    }

    void botonConVentanaAbierta()
    {
        QFETCH(QString, ventana);
        Banco b;
        AvisosVentana av(nullptr);
        b.n->avisos = &av;
        b.Abrir(2);
        bool pulsado = false;
        QString estado;
        QStringList llamadas;
        // The press while the window is up, then the window closed.
        auto pulsar = [&](const std::function<void()> &cerrar) {
            b.Pulsar();
            pulsado = true;
            estado = b.n->estado[3];
            llamadas = b.ventanas->llamadas;
            cerrar();
        };
        if (ventana == u"dialog") {
            QDialog d;
            d.setObjectName(QStringLiteral("frmConfiguracion"));
            d.setWindowTitle(QStringLiteral("Configuration"));
            QTimer::singleShot(0, &d, [&] { pulsar([&] { d.accept(); }); });
            d.exec();
        } else if (ventana == u"question") {
            QTimer vigia;
            connect(&vigia, &QTimer::timeout, this, [&] {
                auto *q = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (q && !pulsado)
                    pulsar([q] { q->button(QMessageBox::No)->click(); });
            });
            vigia.start(10);
            QVERIFY(!av.Pregunta(b.n->T(146), QStringLiteral("Veltramox"), Icono::Aviso));
        } else {
            av.Mensaje(QStringLiteral("Something to read"), QStringLiteral("Veltramox"), Icono::Informacion);
            QTRY_COMPARE(av.Cajas().size(), size_t(1));
            QMessageBox *caja = av.Cajas()[0];
            pulsar([caja] { caja->button(QMessageBox::Ok)->click(); });
            QTRY_VERIFY(av.Cajas().empty());
        }
        QVERIFY(pulsado);
        QVERIFY2(!llamadas.contains(QStringLiteral("gauge")), qPrintable(llamadas.join(u' ')));
        QCOMPARE(estado, b.n->T(200));
        QVERIFY(!b.n->g.pantalla_gauge);
        QTRY_VERIFY(av.VentanaAbierta().isEmpty());
        b.Pulsar();
        QVERIFY(b.ventanas->llamadas.contains(QStringLiteral("gauge")));
        QVERIFY(b.n->g.pantalla_gauge);
        b.n->avisos = &b.n->avisos_por_defecto;
    }

    // A line of random bytes from a unit that never identified itself: presses and channel
    // lists come one after the other, and only one question or message is ever up at a time.
    void unaPreguntaALaVez()
    {
        Banco b;
        AvisosVentana av(nullptr);
        b.n->avisos = &av;
        b.Abrir(0);
        b.n->enlace->mostrar_canales = true;
        std::mt19937 azar(7);
        int ticks = 0;
        size_t max_cajas = 0;
        QTimer unidad;
        const char codigos[] = "01ABCDEFJ";
        connect(&unidad, &QTimer::timeout, this, [&] {
            ++ticks;
            QByteArray ruido(16, Qt::Uninitialized);
            for (char &c : ruido)
                c = char(azar() & 0xff);
            QByteArray lista = "$0";
            for (int i = 0; i < 3; ++i)
                lista += codigos[azar() % 9];
            // Pressed from its own call, as the receive handler does: a question that it opens
            // leaves this timer running.
            if (ticks < 60)
                QTimer::singleShot(0, this, [&] { b.Pulsar(); });
            if (ticks > 1)
                b.puerto->Llega(ruido + lista + '\r');
            size_t visibles = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox *>(w) && w->isVisible())
                    ++visibles;
            max_cajas = std::max(max_cajas, visibles);
            // Then every box is answered, and the presses stop.
            if (ticks >= 60) {
                unidad.stop();
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *q = qobject_cast<QMessageBox *>(w); q && q->isVisible())
                        q->button(q->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
            }
        });
        unidad.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 60 && !unidad.isActive(), 30000);
        QTRY_VERIFY(av.VentanaAbierta().isEmpty());
        QCOMPARE(max_cajas, size_t(1));
        // The question was asked once while it was up, not once per press.
        QCOMPARE(av.registro.filter(b.n->T(153)).size(), 1);
        b.n->avisos = &b.n->avisos_por_defecto;
    }

    void preguntaEnElReceptor()
    {
        // The unit's button while no unit type is known asks a question, modally, from inside
        // the receive handler. On the real port the link goes on while it waits: a channel
        // list asked for meanwhile arrives and is handled.
        Simulador sim;
        sim.argumentos = {QStringLiteral("--type"), QStringLiteral("4")};
        QString error;
        QVERIFY2(sim.Iniciar(QStringLiteral(QX4_BIN_DIR), &error), qPrintable(error));
        NucleoPrueba bp;
        Nucleo &n = *bp.nucleo;
        AvisosVentana av(nullptr);
        n.avisos = &av;
        n.control->ultima_pulsacion = -10;
        n.enlace->EstablecerDispositivo(sim.Dispositivo());
        n.enlace->AbrirPuerto(1);
        QVERIFY(n.g.puerto_abierto);
        QTRY_VERIFY_WITH_TIMEOUT(n.vivo().tipo_equipo == 4, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(n.enlace->lista_canales_recibida, 10000);
        // As if the live screen were up: the poll asks for the stream, not for the type, so
        // the type stays unknown until the button.
        n.g.pantalla_gauge = -1;
        n.enlace->mostrar_canales = false;
        n.decodificador->estado().tipo_equipo = 0;
        n.enlace->trama.aviso_tipo = false;

        QSignalSpy listas(n.enlace.get(), &Enlace::CanalesRecibidos);
        int fase = 0;
        bool vivo = false;
        qsizetype antes = 0;
        QDeadlineTimer plazo;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&] {
            auto *q = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (fase == 0 && q) {
                fase = 1;
                antes = listas.count();
                n.enlace->mostrar_canales = false;
                n.enlace->Enviar("C");
                plazo = QDeadlineTimer(10000);
            } else if (fase == 1 && q && (listas.count() > antes || plazo.hasExpired())) {
                vivo = listas.count() > antes;
                fase = 2;
                q->button(QMessageBox::No)->click();
            }
        });
        vigia.start(20);
        QVERIFY(sim.Control("press"));
        QTRY_COMPARE_WITH_TIMEOUT(fase, 2, 20000);
        QVERIFY2(vivo, "the link stood still while the question was up");
        QCOMPARE(av.registro.last(), QStringLiteral("Veltramox? ") + n.T(153));
        n.g.pantalla_gauge = 0;
        n.enlace->AbrirPuerto(0);
        n.avisos = &n.avisos_por_defecto;
    }
};

QTEST_MAIN(tst_avisos)
#include "tst_avisos.moc"
