// The device frame's "Grabar" against the simulated unit on a real pseudo-terminal: the unit
// takes teeth and prescaler and says so in its status line; a unit that does not answer and
// values the command cannot carry are refused before a byte is sent.
#include "configuracion_fixture.h"

#include "link/frame_decoder.h"
#include "link/serial_link.h"
#include "ui/frm_configuracion.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace qx4;

namespace {

// Runs qx4-sim as a child process: commands go to its standard input and answers come back line by
// line on its standard output. The serial traffic goes over the separate terminal named in
// dispositivo.
class Sim {
public:
    ~Sim()
    {
        // Asks for an orderly end first and kills after 5 s. The second wait collects a killed
        // process, so that p is not destroyed while it still runs.
        if (p.state() != QProcess::NotRunning) {
            p.write("quit\n");
            if (!p.waitForFinished(5000))
                p.kill();
            p.waitForFinished(5000);
        }
    }
    bool Iniciar(const QStringList &args)
    {
        p.start(QStringLiteral(QX4_BIN_DIR "/qx4-sim"), args);
        if (!p.waitForStarted(10000))
            return false;
        // The first line printed has to be the terminal's path. If nothing comes within 10 s the
        // text is empty, the test for '/' fails and Iniciar() returns false.
        dispositivo = QString::fromLocal8Bit(Linea(10000)).trimmed();
        return dispositivo.startsWith(u'/');
    }
    // Returns one whole line, or an empty array if the time runs out or the process ends without
    // one. A half-received line stays in the buffer for the next call.
    QByteArray Linea(int ms)
    {
        QDeadlineTimer fin(ms);
        // At least 1 ms is passed on, since the deadline can run out between the check and the
        // wait.
        while (!p.canReadLine() && !fin.hasExpired() && p.state() == QProcess::Running)
            p.waitForReadyRead(int(std::max<qint64>(1, fin.remainingTime())));
        return p.canReadLine() ? p.readLine() : QByteArray();
    }
    // The status line: the first JSON object the simulator prints after "status".
    QJsonObject Estado()
    {
        p.write("status\n");
        p.waitForBytesWritten(5000);
        QDeadlineTimer fin(10000);
        while (!fin.hasExpired()) {
            // Other output does not parse to an object with "teeth" and is skipped. Each read gets
            // just what is left of the 10 s, so skipped lines don't lengthen the total.
            const QJsonDocument d = QJsonDocument::fromJson(Linea(int(fin.remainingTime())));
            if (d.isObject() && d.object().contains(QStringLiteral("teeth")))
                return d.object();
        }
        // Without an answer, "teeth" reads as 0 from the empty object, so a comparison with 110 or
        // 60 fails instead of hanging.
        return {};
    }
    QProcess p;
    QString dispositivo;
};

#ifdef Q_OS_UNIX
// A pseudo-terminal that nobody answers on; its master side shows what was sent.
struct PtyMudo {
    // Stays -1 if no terminal could be opened, and the destructor then closes nothing.
    int maestro = -1;
    QString esclavo;
    PtyMudo()
    {
        maestro = posix_openpt(O_RDWR | O_NOCTTY);
        // Any failure here leaves esclavo empty, which is what the test checks before using the
        // terminal.
        if (maestro < 0 || grantpt(maestro) != 0 || unlockpt(maestro) != 0)
            return;
        esclavo = QString::fromLocal8Bit(ptsname(maestro));
        // Without O_NONBLOCK the read in Recibido() would wait forever once the buffer is empty.
        fcntl(maestro, F_SETFL, fcntl(maestro, F_GETFL) | O_NONBLOCK);
    }
    ~PtyMudo()
    {
        if (maestro >= 0)
            close(maestro);
    }
    // Takes out all that is waiting, so a second call returns just what was sent since the first.
    // The loop ends when read() has nothing more and returns -1.
    QByteArray Recibido()
    {
        QByteArray r;
        char b[256];
        ssize_t k;
        while ((k = read(maestro, b, sizeof b)) > 0)
            r.append(b, qsizetype(k));
        return r;
    }
};
#endif

void Grabar(frmConfiguracion &d, const QString &dientes, const QString &prescalar)
{
    auto *t = d.findChild<QLineEdit *>(QStringLiteral("txtDientes"));
    MostrarPestana(t);
    t->setText(dientes);
    auto *c = d.findChild<QComboBox *>(QStringLiteral("cmbPrescalar"));
    // A text that is not in the list gives -1, which leaves the box with no choice; that is how a
    // missing prescaler is entered.
    c->setCurrentIndex(c->findText(prescalar));
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdGrabar")), Qt::LeftButton);
}

} // namespace

// Each test function, and each data row, starts its own simulator or silent terminal, so nothing
// programmed in one run is left over for the next.
class tst_programacion_equipo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void programaElSimulador();
    void rechazadoAntesDeEnviar_data();
    void rechazadoAntesDeEnviar();
    void equipoQueNoContesta();
    void desdeLaLineaDeOrdenes_data();
    void desdeLaLineaDeOrdenes();
};

void tst_programacion_equipo::programaElSimulador()
{
    Sim sim;
    QVERIFY(sim.Iniciar({QStringLiteral("--type"), QStringLiteral("3")}));
    // The simulator's starting value. It differs from the 60 written below, so the later check
    // can't pass on an unchanged unit.
    QCOMPARE(sim.Estado().value(QStringLiteral("teeth")).toInt(), 110);
    ProgramaPrueba p;
    Nucleo &n = p.n();
    n.enlace->EstablecerDispositivo(sim.dispositivo);
    n.enlace->AbrirPuerto(1);
    QVERIFY(n.g.puerto_abierto);
    n.enlace->Enviar("E");
    n.enlace->ActivarTmrRun(true);
    // The macro runs the event loop while it waits, which the link needs to take in the unit's
    // answers. The type compared next is the one given to the simulator with --type.
    QTRY_VERIFY_WITH_TIMEOUT(n.enlace->conectado, 15000);
    QCOMPARE(int(n.vivo().tipo_equipo), 3);

    frmConfiguracion d(n);
    d.show();
    // A unit of type 3 can be programmed.
    QVERIFY(d.findChild<QPushButton *>(QStringLiteral("cmdGrabar"))->isEnabled());
    QVERIFY(d.findChild<QComboBox *>(QStringLiteral("cmbPrescalar"))->isEnabled());
    // Clears what connecting may have logged, so the counts below cover just this one press.
    p.registro().clear();
    Grabar(d, QStringLiteral("60"), QStringLiteral("4"));
    // The click returns before the unit is done, so the test waits for text 193 as the last entry.
    QTRY_VERIFY_WITH_TIMEOUT(!p.registro().isEmpty() && p.registro().last().endsWith(n.T(193)), 10000);
    // The question came first, then "programmed".
    QCOMPARE(p.registro().size(), 2);
    QVERIFY(p.registro().first().contains(n.T(191)));
    // Read from the simulator itself, not from the program's own idea of what it sent.
    const QJsonObject e = sim.Estado();
    QCOMPARE(e.value(QStringLiteral("teeth")).toInt(), 60);
    QCOMPARE(e.value(QStringLiteral("prescaler")).toInt(), 4);

    // No in the question sends nothing.
    n.avisos_por_defecto.respuesta = false;
    p.registro().clear();
    Grabar(d, QStringLiteral("90"), QStringLiteral("16"));
    QVERIFY(!n.enlace->programacion.Activo());
    // Just the question is logged, with no result after it, and the unit keeps the 60 from the
    // first round instead of taking 90.
    QCOMPARE(p.registro().size(), 1);
    QCOMPARE(sim.Estado().value(QStringLiteral("teeth")).toInt(), 60);
}

// The teeth rows carry a valid prescaler and the last row a valid tooth count, so each row has a
// single reason to be refused. 256 is the first value above the range and 0 the first below; "1l0"
// has a letter l in the middle.
void tst_programacion_equipo::rechazadoAntesDeEnviar_data()
{
    QTest::addColumn<QString>("dientes");
    QTest::addColumn<QString>("prescalar");
    QTest::newRow("256 teeth") << "256" << "16";
    QTest::newRow("0 teeth") << "0" << "16";
    QTest::newRow("teeth not a number") << "1l0" << "16";
    QTest::newRow("110.5 teeth") << "110.5" << "16";
    QTest::newRow("no prescaler") << "110" << "";
}

void tst_programacion_equipo::rechazadoAntesDeEnviar()
{
    QFETCH(QString, dientes);
    QFETCH(QString, prescalar);
    Sim sim;
    QVERIFY(sim.Iniciar({QStringLiteral("--type"), QStringLiteral("4")}));
    ProgramaPrueba p;
    Nucleo &n = p.n();
    n.enlace->EstablecerDispositivo(sim.dispositivo);
    n.enlace->AbrirPuerto(1);
    n.enlace->Enviar("E");
    n.enlace->ActivarTmrRun(true);
    // The unit is connected before the press, so the refusal can only come from the values and not
    // from a silent line.
    QTRY_VERIFY_WITH_TIMEOUT(n.enlace->conectado, 15000);
    frmConfiguracion d(n);
    p.registro().clear();
    Grabar(d, dientes, prescalar);
    QVERIFY(!n.enlace->programacion.Activo());
    QCOMPARE(p.registro().size(), 1); // the refusal, no question
    QVERIFY(p.registro().first().contains(QStringLiteral("1 to 255")));
    QCOMPARE(sim.Estado().value(QStringLiteral("teeth")).toInt(), 110);
}

void tst_programacion_equipo::equipoQueNoContesta()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a POSIX pseudo-terminal");
#else
    PtyMudo pty;
    QVERIFY(!pty.esclavo.isEmpty());
    ProgramaPrueba p;
    Nucleo &n = p.n();
    n.enlace->EstablecerDispositivo(pty.esclavo);
    n.enlace->AbrirPuerto(1);
    QVERIFY(n.g.puerto_abierto);
    // The type is set by hand because nothing here can report one. Type 3 is one that can be
    // programmed, so the button takes the click.
    n.decodificador->estado().tipo_equipo = 3; // as a unit that answered once, on an earlier port
    frmConfiguracion d(n);
    // Throws away what opening the port sent, so the last check sees just the bytes that follow.
    pty.Recibido();
    p.registro().clear();
    Grabar(d, QStringLiteral("110"), QStringLiteral("16"));
    // The single entry is text 192: the form gives up before it asks the question.
    QCOMPARE(p.registro().size(), 1);
    QVERIFY(p.registro().first().endsWith(n.T(192)));
    QVERIFY(!n.enlace->programacion.Activo());
    // Lets pending events run, so that a write still queued would reach the terminal before it is
    // read.
    QTest::qWait(0);
    QVERIFY(!pty.Recibido().contains('X'));
#endif
}

// The last two columns are what the unit must report afterwards. In the refused rows they are its
// starting values, 110 and 16, whatever was asked for.
void tst_programacion_equipo::desdeLaLineaDeOrdenes_data()
{
    QTest::addColumn<QString>("dientes");
    QTest::addColumn<QString>("prescalar");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("dientes_equipo");
    QTest::addColumn<int>("prescalar_equipo");
    QTest::newRow("60 teeth, prescaler 4") << "60" << "4" << 0 << 60 << 4;
    QTest::newRow("255 teeth, prescaler 1") << "255" << "1" << 0 << 255 << 1;
    QTest::newRow("300 teeth refused") << "300" << "4" << 1 << 110 << 16;
    QTest::newRow("prescaler 0 refused") << "110" << "0" << 1 << 110 << 16;
}

void tst_programacion_equipo::desdeLaLineaDeOrdenes()
{
    // The same programming without windows: qx4 program on the simulator's line.
    QFETCH(QString, dientes);
    QFETCH(QString, prescalar);
    QFETCH(int, codigo);
    QFETCH(int, dientes_equipo);
    QFETCH(int, prescalar_equipo);
    Sim sim;
    QVERIFY(sim.Iniciar({QStringLiteral("--type"), QStringLiteral("3")}));
    QTemporaryDir dir;
    // A settings file that exists: qx4 refuses one it cannot read.
    QFile ajustes(dir.filePath(QStringLiteral("s.ini")));
    // Opening for writing creates the file; it stays empty.
    QVERIFY(ajustes.open(QIODevice::WriteOnly));
    ajustes.close();
    QProcess q;
    q.start(QStringLiteral(QX4_BIN_DIR "/qx4"),
            {QStringLiteral("--data"), QStringLiteral(QX4_DATA_DIR), QStringLiteral("--settings"),
             dir.filePath(QStringLiteral("s.ini")), QStringLiteral("--port"), sim.dispositivo, QStringLiteral("program"),
             QStringLiteral("--teeth"), dientes, QStringLiteral("--prescaler"), prescalar});
    // This wait can block without harm to the exchange, since the simulator answers from its own
    // process.
    QVERIFY(q.waitForFinished(30000));
    QCOMPARE(q.exitCode(), codigo);
    const QString out = QString::fromUtf8(q.readAllStandardOutput());
    const QString err = QString::fromUtf8(q.readAllStandardError());
    // Success is one line on standard output. A refusal names the range on standard error and
    // leaves standard output empty, so a script can tell them apart.
    if (codigo == 0)
        QCOMPARE(out.trimmed(), QStringLiteral("programmed: teeth %1, prescaler %2").arg(dientes, prescalar));
    else
        QVERIFY2(err.contains(QStringLiteral("1 to 255")) && out.isEmpty(), qPrintable(err));
    // The unit takes the bytes in its own time after the tool has closed the line.
    QTRY_COMPARE_WITH_TIMEOUT(sim.Estado().value(QStringLiteral("teeth")).toInt(), dientes_equipo, 5000);
    // The retries above send a new "status" each time until the teeth match; the prescaler is then
    // read once.
    QCOMPARE(sim.Estado().value(QStringLiteral("prescaler")).toInt(), prescalar_equipo);
}

QTEST_MAIN(tst_programacion_equipo)
#include "tst_programacion_equipo.moc"
