// Message boxes that the link raises do not stop the link: a message is shown after the
// receive handler has returned, never twice at once, and a question asked inside the receive
// handler (modal) still lets the unit's bytes in.
#include "link/link_fixture.h"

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
        const float rodillo_antes = b.n->valor_rodillo;
        QTRY_VERIFY_WITH_TIMEOUT(listas.count() >= listas_antes + 10, 20000);
        QVERIFY(caja->isVisible());
        QCOMPARE(av.Cajas().size(), size_t(1));
        QCOMPARE(devueltas, enviadas);
        QVERIFY(b.n->valor_rodillo != rodillo_antes); // the frames were decoded
        QVERIFY(b.n->equipo_responde || b.n->enlace->conectado);
        QVERIFY(b.n->enlace->conectado);

        // Closed, the box comes back with the next list: nothing is lost, nothing stacks.
        caja->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(av.Cajas().empty() || av.Cajas()[0] != caja);
        QTRY_COMPARE_WITH_TIMEOUT(av.Cajas().size(), size_t(1), 10000);
        unidad.stop();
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
        QTRY_VERIFY_WITH_TIMEOUT(n.tipo_equipo == 4, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(n.enlace->lista_canales_recibida, 10000);
        // As if the live screen were up: the poll asks for the stream, not for the type, so
        // the type stays unknown until the button.
        n.g.pantalla_gauge = -1;
        n.enlace->mostrar_canales = false;
        n.tipo_equipo = 0;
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
