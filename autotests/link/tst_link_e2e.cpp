// The link end to end over real pseudo-terminals: qx4-sim as the unit, the core's own port and
// "qx4 record" as the program. Short pulls keep each case to a few seconds.
#include "app/core.h"
#include "pty_pair.h"
#include "base/numbers.h"
#include "base/settings_store.h"
#include "link/serial_link.h"
#include "runs/test_file.h"
#include "runs/test_table.h"
#include "tipos_equipo.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace qx4;

namespace {

// The build passes this directory in as QX4_BIN_DIR. It must hold both qx4 and qx4-sim, and it
// also serves as the --data argument and as the first argument of Nucleo.
const QString kBin = QStringLiteral(QX4_BIN_DIR);

// A light roller and a short idle and run-down: a whole pull takes a few seconds.
const QStringList kPullCorto = {QStringLiteral("--script"), QStringLiteral("--idle-time"), QStringLiteral("0.3"),
                                QStringLiteral("--rundown"), QStringLiteral("0.5"), QStringLiteral("--inertia"),
                                QStringLiteral("2.3")};

// Owns one qx4-sim process and talks to it over its standard streams. The first line out is the
// device path, "status" brings a JSON line back, and the final report is taken from the last JSON
// object printed. The destructor goes through Terminar, so a QVERIFY that leaves a test early
// still ends the process.
class Simulador {
public:
    ~Simulador() { Terminar(); }
    bool Iniciar(const QStringList &args)
    {
        p.setProgram(kBin + QStringLiteral("/qx4-sim"));
        p.setArguments(args);
        p.start();
        if (!p.waitForStarted(10000))
            return false;
        // Output may arrive in pieces, so reading waits for a whole line; half a path would open
        // the wrong device. The 10 s apply to each wait, not to the loop as a whole.
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(10000))
                return false;
        }
        dispositivo = QString::fromLocal8Bit(p.readLine()).trimmed();
        return !dispositivo.isEmpty();
    }
    // Ends the simulator (if still running) and returns its final report.
    QJsonObject Terminar()
    {
        // With the process already gone there is nobody to write to. The check also lets Terminar
        // run twice, once from the test and again from the destructor.
        if (p.state() != QProcess::NotRunning) {
            p.write("quit\n");
            if (!p.waitForFinished(10000)) {
                p.kill();
                p.waitForFinished(5000);
            }
        }
        // Appended, not assigned, because EsperarFin may have collected part of the output
        // already.
        salida += p.readAllStandardOutput();
        const QList<QByteArray> lineas = salida.trimmed().split('\n');
        // Searched from the end, so a later JSON object wins over an earlier one and trailing
        // lines that are not JSON are passed over.
        for (qsizetype i = lineas.size() - 1; i >= 0; --i) {
            const QJsonDocument d = QJsonDocument::fromJson(lineas[i]);
            if (d.isObject())
                return d.object();
        }
        // An empty object makes each later lookup give 0 or an empty text, so a lost report shows
        // up in the comparisons of the test.
        return {};
    }
    // Waits (asking its status) until the simulator has streamed more than s seconds; returns
    // the seconds of its last status line.
    double Transmitido(double s, QByteArray *linea = nullptr)
    {
        double segundos = 0;
        QByteArray l;
        // At most 300 rounds with a 100 ms pause in each, at least 30 s if the stream never gets
        // there. The function then returns a value not above s, so a caller that depends on the
        // time must check the result, as muerteEnMitad does.
        for (int i = 0; i < 300 && segundos <= s; ++i) {
            QTest::qWait(100);
            p.write("status\n");
            // Without this the line of the round before would still contain the key, the wait
            // below would be skipped and the old time read again.
            l.clear();
            while (!l.contains("stream_seconds") && p.waitForReadyRead(5000))
                l = p.readLine();
            // A line that is not JSON counts as 0 seconds, which keeps the loop asking.
            segundos = QJsonDocument::fromJson(l).object().value(QStringLiteral("stream_seconds")).toDouble();
        }
        if (linea)
            *linea = l;
        return segundos;
    }
    // For a simulator that ends by itself, as after --hangup-after: unlike Terminar it neither
    // sends "quit" nor kills. The state is looked at first because waitForFinished returns false
    // for a process that is no longer running.
    bool EsperarFin(int ms)
    {
        // It may have ended already (its end seen while the test waited on something else).
        const bool ok = p.state() == QProcess::NotRunning || p.waitForFinished(ms);
        // Kept in salida so that a later Terminar still finds the report.
        salida += p.readAllStandardOutput();
        return ok;
    }
    QProcess p;
    // Path of the pseudo-terminal, without its line end; valid once Iniciar has returned true.
    QString dispositivo;
    QByteArray salida;
};

// Outcome of one "qx4 record" run. rc is the exit code, -1 after a timeout and -2 when the process
// died abnormally. fila and fichero come from the first entry of the JSON on standard output and
// stay empty if there is none.
struct Grabacion {
    int rc = -1;
    QString err;
    QJsonObject fila;
    QString fichero;
};

// The report holds one count per kind of frame; the sum is what a receiver that loses nothing has
// to decode. A report without the object gives 0.
qint64 SumaTramas(const QJsonObject &sim)
{
    qint64 s = 0;
    const QJsonObject f = sim.value(QStringLiteral("frames_sent")).toObject();
    for (auto it = f.begin(); it != f.end(); ++it)
        s += it.value().toInteger();
    return s;
}

// Takes the number written directly before " frames decoded". In "1234 frames decoded" the text is
// found at p = 4, i walks back over four digits to 0, and mid(0, 4) gives 1234. The result is -1
// if the text is missing, which can't match a sum of sent frames.
qint64 Decodificadas(const QString &err)
{
    const qsizetype p = err.indexOf(QStringLiteral(" frames decoded"));
    if (p < 0)
        return -1;
    qsizetype i = p;
    while (i > 0 && err[i - 1].isDigit())
        --i;
    return err.mid(i, p - i).toLongLong();
}

} // namespace

// Each case runs on its own settings file and test folder, made by init() and kept in ajustes and
// carpeta. A case starts a Simulador, then either drives the link inside this process through
// Nucleo or runs the real program through Grabar, and at the end compares the program's figures
// with the simulator's report. Cases that must act during a recording start qx4 themselves, since
// Grabar returns only when the program has ended or timed out.
class tst_link_e2e : public QObject {
    Q_OBJECT
private:
    // One temporary directory for the whole test program; the number in caso keeps the cases apart
    // inside it.
    QTemporaryDir dir;
    QString ajustes;
    QString carpeta;
    int caso = 0;

    // Settings of a fresh bench: kW, the simulator's roller and ratio, no atmospheric correction.
    void Ajustes(const QString &extra = QString())
    {
        // The counter rises on each call and is never reset: the first call gives tests1 and
        // qx4-1.ini, the next tests2 and qx4-2.ini. No case finds the recordings or journals of
        // another.
        carpeta = dir.filePath(QStringLiteral("tests%1").arg(++caso));
        QDir().mkpath(carpeta);
        ajustes = dir.filePath(QStringLiteral("qx4-%1.ini").arg(caso));
        // A local object, so the file is flushed and closed on return, before a core or a child
        // process reads it.
        QFile f(ajustes);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // extra lands at the end of [main] and has to bring its own line end, as nothing separates
        // it from [menu].
        f.write(QStringLiteral("[main]\nescalapot=1\ninercia=2.3\nratio=40\npath=%1\n%2[menu]\nnormas=0\n")
                    .arg(carpeta, extra)
                    .toUtf8());
    }

    // Runs "qx4 record" to its end on the current settings. The general options go before the word
    // "record", the caller's after it. Something has to end the run within 90 s: the unit's
    // button, --seconds, --auto-stop or the loss of the port.
    Grabacion Grabar(const QString &dispositivo, const QStringList &extra = {})
    {
        Grabacion g;
        QProcess q;
        q.setProgram(kBin + QStringLiteral("/qx4"));
        q.setArguments(QStringList{QStringLiteral("--settings"), ajustes, QStringLiteral("--data"), kBin,
                                   QStringLiteral("--port"), dispositivo, QStringLiteral("record"),
                                   QStringLiteral("--json")} +
                       extra);
        q.start();
        // A hung program is killed and reported with rc still at -1, so one bad case doesn't hold
        // up the rest.
        if (!q.waitForFinished(90000)) {
            q.kill();
            q.waitForFinished(5000);
            g.err = QStringLiteral("timed out");
            return g;
        }
        // An exit code means something only after a normal exit; -2 keeps a crash apart from an
        // ordinary failure with code 1.
        g.rc = q.exitStatus() == QProcess::NormalExit ? q.exitCode() : -2;
        g.err = QString::fromLocal8Bit(q.readAllStandardError());
        const QJsonDocument d = QJsonDocument::fromJson(q.readAllStandardOutput());
        if (d.isArray() && !d.array().isEmpty()) {
            const QJsonObject o = d.array().first().toObject();
            g.fila = o.value(QStringLiteral("row")).toObject();
            g.fichero = o.value(QStringLiteral("file")).toString();
        }
        return g;
    }

private Q_SLOTS:
    // Test mode moves Qt's standard paths away from the user's own files, so it comes before a
    // core is created. The two checks make a missing program fail here at once and not as a
    // timeout in each case.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(QFileInfo::exists(kBin + QStringLiteral("/qx4-sim")));
        QVERIFY(QFileInfo::exists(kBin + QStringLiteral("/qx4")));
    }
    // Qt Test calls this before each test function and each data row, so rows don't share a folder
    // either.
    void init() { Ajustes(); }

    // Types 1 and 3 are expected to send 50 samples a second and type 4 200; the later cases
    // reckon with these rates.
    void identificacionYCanales_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("mps");
        QTest::newRow("type 1") << 1 << 50;
        QTest::newRow("type 3") << 3 << 50;
        QTest::newRow("type 4") << 4 << 200;
    }

    void identificacionYCanales()
    {
        QFETCH(int, tipo);
        QFETCH(int, mps);
        Simulador sim;
        QVERIFY(sim.Iniciar({QStringLiteral("--type"), QString::number(tipo), QStringLiteral("--channels"),
                             QStringLiteral("01AJ")}));
        AlmacenAjustes a(ajustes);
        Nucleo n(kBin, a);
        QVERIFY(n.Arrancar({QString(), false}));
        // The spy must exist before the port opens, or the first connection signal could pass
        // unseen.
        QSignalSpy conexion(n.enlace.get(), &Enlace::ConexionCambiada);
        n.enlace->EstablecerDispositivo(sim.dispositivo);
        n.enlace->AbrirPuerto(1);
        QVERIFY(n.g.puerto_abierto);
        // The type arrives over the port, so the check runs the event loop until it matches or 10
        // s have passed.
        QTRY_COMPARE_WITH_TIMEOUT(int(n.vivo().tipo_equipo), tipo, 10000);
        QVERIFY(conexion.count() >= 1 && conexion.last().at(0).toBool());
        QTRY_COMPARE_WITH_TIMEOUT(int(n.g.muestras_por_segundo), mps, 10000);
        // Made only now, and before the request, so that it is the answer to this request that
        // ends the wait.
        QSignalSpy lista(n.enlace.get(), &Enlace::CanalesRecibidos);
        n.enlace->mnActualizar_Click();
        QVERIFY(lista.wait(10000));
        QCOMPARE(n.g.canales, QStringLiteral("01AJ"));
        QVERIFY(n.g.mnCanal[size_t(n.canal.linea_canalJ)].checked);
        // The position in the list "01AJ" counted from 0: the characters 0, 1 and A come first, so
        // J is 3.
        QCOMPARE(int(n.canal.columna_canal[size_t(n.canal.linea_canalJ)]), 3);
        n.enlace->AbrirPuerto(0);
    }

    // A full pull from the simulator, stopped by its button; nothing lost on the way and the
    // peak power close to the model's.
    void grabacion_data() { qx4test::FilasTipoEquipo(); }

    // No --seconds is given, so the recording depends on the button of the simulator's script to
    // end it.
    void grabacion()
    {
        QFETCH(int, tipo);
        Simulador sim;
        QVERIFY(sim.Iniciar(QStringList{QStringLiteral("--type"), QString::number(tipo)} + kPullCorto));
        const Grabacion g = Grabar(sim.dispositivo, {QStringLiteral("--name"), QStringLiteral("pull")});
        // Read after Grabar has returned, when the recorder no longer listens; the report then
        // covers the whole pull.
        const QJsonObject verdad = sim.Terminar();
        QVERIFY2(g.rc == 0, qPrintable(g.err));
        // The name was given as "pull": the row and the file carry it in capitals.
        QCOMPARE(g.fila.value(QStringLiteral("col_nombre")).toString(), QStringLiteral("PULL"));
        QVERIFY(QFileInfo::exists(QDir(carpeta).filePath(QStringLiteral("PULL.qx4"))));
        QCOMPARE(verdad.value(QStringLiteral("buttons_sent")).toInt(), 1);
        // Equality, not a tolerance: on a clean line a single lost or invented frame fails the
        // case.
        QCOMPARE(Decodificadas(g.err), SumaTramas(verdad));
        QVERIFY(Val(g.fila.value(QStringLiteral("col_muestras")).toString()) > 100);
        // The row is in kW, as set by Ajustes, and the report in W.
        const double pot = Val(g.fila.value(QStringLiteral("col_pot_max")).toString()) * 1000;
        const double real = verdad.value(QStringLiteral("peak_power_w")).toDouble();
        // Within 6 % either way: for 100000 W in the report, between 94 and 106 kW. A missing
        // report gives 0 for real, and the division then fails the check.
        QVERIFY2(qAbs(pot / real - 1) < 0.06, qPrintable(QStringLiteral("%1 W against %2 W").arg(pot).arg(real)));
    }

    void paradaAutomatica()
    {
        // Past 1.5 times the start speed, then below it while the roller runs down: with a
        // long run-down the simulator's button never comes.
        QFile f(ajustes);
        // Append puts the key at the end of the file, so it belongs to [menu], the last section
        // written by Ajustes.
        QVERIFY(f.open(QIODevice::Append));
        f.write("auto_rpm=5000\n");
        // Closed explicitly because f lives to the end of the method, while qx4 reads the file
        // long before that.
        f.close();
        Simulador sim;
        QVERIFY(sim.Iniciar({QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("--script"),
                             QStringLiteral("--idle-time"), QStringLiteral("0.3"), QStringLiteral("--rundown"),
                             QStringLiteral("60"), QStringLiteral("--inertia"), QStringLiteral("2.3"),
                             QStringLiteral("--limiter-rpm"), QStringLiteral("8000"), QStringLiteral("--peak-power-rpm"),
                             QStringLiteral("7000"), QStringLiteral("--peak-torque-rpm"), QStringLiteral("5500"),
                             QStringLiteral("--loss-quad"), QStringLiteral("1e-3")}));
        const Grabacion g = Grabar(sim.dispositivo, {QStringLiteral("--auto-stop")});
        const QJsonObject verdad = sim.Terminar();
        QVERIFY2(g.rc == 0, qPrintable(g.err));
        // No button was sent, so it was the recorder's own rule that stopped the run.
        QCOMPARE(verdad.value(QStringLiteral("buttons_sent")).toInt(), 0);
        // 1.5 times the 5000 of auto_rpm is 7500, the speed that has to be passed first. The
        // limiter at 8000 leaves room above it.
        QVERIFY(Val(g.fila.value(QStringLiteral("col_max_rpm_motor")).toString()) > 7500);
        QVERIFY(QFileInfo::exists(g.fichero));
    }

    // Here the clock ends the run: three seconds are asked for, and the limits of 2.5 and 4 allow
    // for the time taken to start and stop.
    void segundos()
    {
        Simulador sim;
        QVERIFY(sim.Iniciar({QStringLiteral("--type"), QStringLiteral("3"), QStringLiteral("--script"),
                             QStringLiteral("--idle-time"), QStringLiteral("0.3")}));
        const Grabacion g = Grabar(sim.dispositivo, {QStringLiteral("--seconds"), QStringLiteral("3")});
        sim.Terminar();
        QVERIFY2(g.rc == 0, qPrintable(g.err));
        const double t = Val(g.fila.value(QStringLiteral("col_tiempo")).toString());
        QVERIFY2(t >= 2.5 && t <= 4, qPrintable(QString::number(t)));
    }

    void colgadoEnMitad()
    {
        // The unit vanishes mid-pull: what was recorded is saved, and the user is told.
        Simulador sim;
        QVERIFY(sim.Iniciar({QStringLiteral("--type"), QStringLiteral("1"), QStringLiteral("--script"),
                             QStringLiteral("--idle-time"), QStringLiteral("0.3"), QStringLiteral("--hangup-after"),
                             QStringLiteral("2")}));
        const Grabacion g = Grabar(sim.dispositivo);
        // Not Terminar: the simulator has to have gone away by itself, without being told to quit.
        QVERIFY(sim.EsperarFin(10000));
        // The exit code is 1 although a file is saved, so a script can tell a cut run from a whole
        // one.
        QCOMPARE(g.rc, 1);
        QVERIFY2(g.err.contains(QStringLiteral("lost")), qPrintable(g.err));
        QVERIFY(g.err.contains(QStringLiteral("cut short")));
        QVERIFY(QFileInfo::exists(g.fichero));
        // Type 1 sends 50 samples a second, so this asks for more than one second of the pull.
        QVERIFY(Val(g.fila.value(QStringLiteral("col_muestras")).toString()) > 50);
    }

    void ruido()
    {
        // Garbage among the frames: the receiver keeps finding the frames, nothing crashes.
        Simulador sim;
        QVERIFY(sim.Iniciar(QStringList{QStringLiteral("--type"), QStringLiteral("3"), QStringLiteral("--noise"),
                                        QStringLiteral("0.05")} +
                            kPullCorto));
        const Grabacion g = Grabar(sim.dispositivo, {QStringLiteral("--seconds"), QStringLiteral("4")});
        const QJsonObject verdad = sim.Terminar();
        // Either code is accepted, but a crash (-2) or a timeout (-1) fails.
        QVERIFY2(g.rc == 0 || g.rc == 1, qPrintable(g.err));
        // Makes sure noise really was sent; otherwise the case would prove nothing.
        QVERIFY(verdad.value(QStringLiteral("noise_bytes")).toInt() > 0);
        const qint64 dec = Decodificadas(g.err);
        // More than half is enough here: with 801 frames sent, at least 401 decoded. How little
        // the noise may change the results is for tiradaConRuido to check.
        QVERIFY2(dec > SumaTramas(verdad) / 2, qPrintable(g.err));
    }

    // 5 % of the bytes garbage: the pull is recorded whole (it ends on the unit's button, its
    // length that of the clean pull) and its peak stays within 2 % of the clean one.
    void tiradaConRuido_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("type 1") << 1;
        QTest::newRow("type 3") << 3;
        QTest::newRow("type 4") << 4;
    }

    void tiradaConRuido()
    {
        QFETCH(int, tipo);
        // Index 0 holds the clean pull, index 1 the noisy one.
        double pico[2] = {0, 0}, muestras[2] = {0, 0};
        for (int ruido = 0; ruido < 2; ++ruido) {
            // A new folder for each pass, on top of the one from init(), because both runs are
            // called "pull" and would otherwise meet in the same place.
            Ajustes();
            Simulador sim;
            QVERIFY(sim.Iniciar(QStringList{QStringLiteral("--type"), QString::number(tipo), QStringLiteral("--noise"),
                                            ruido ? QStringLiteral("0.05") : QStringLiteral("0")} +
                                kPullCorto));
            const Grabacion g = Grabar(sim.dispositivo, {QStringLiteral("--name"), QStringLiteral("pull")});
            const QJsonObject verdad = sim.Terminar();
            QVERIFY2(g.rc == 0, qPrintable(g.err));
            // The button was sent, and the exit code 0 above shows the recorder ended in good
            // order despite the noise.
            QCOMPARE(verdad.value(QStringLiteral("buttons_sent")).toInt(), 1);
            QVERIFY(QFileInfo::exists(g.fichero));
            pico[ruido] = Val(g.fila.value(QStringLiteral("col_pot_max")).toString());
            muestras[ruido] = Val(g.fila.value(QStringLiteral("col_muestras")).toString());
        }
        // With 500 samples in the clean pull the noisy one must have between 485 and 515. An end
        // cut off or a button missed would fall outside.
        QVERIFY2(qAbs(muestras[1] / muestras[0] - 1) < 0.03,
                 qPrintable(QStringLiteral("%1 samples against %2").arg(muestras[1]).arg(muestras[0])));
        // Both figures come from rows in kW, so they need no conversion before the division.
        QVERIFY2(qAbs(pico[1] / pico[0] - 1) < 0.02,
                 qPrintable(QStringLiteral("%1 against %2").arg(pico[1]).arg(pico[0])));
    }

    // socat joins two pseudo-terminals. The program opens one and nothing writes to the other, so
    // its question goes unanswered. Without socat the case is skipped, not failed.
    void unidadMuda()
    {
        // A pseudo-terminal with nobody behind it.
        ParPty par;
        if (!par.Iniciar())
            QSKIP("socat is not installed");
        QProcess &socat = par.socat;
        const QStringList &ptys = par.ptys;
        QCOMPARE(ptys.size(), 2);
        const Grabacion g = Grabar(ptys[0]);
        // Ended only after Grabar is back, since the pair of terminals exists as long as socat
        // runs.
        socat.terminate();
        socat.waitForFinished(5000);
        QCOMPARE(g.rc, 1);
        QVERIFY2(g.err.contains(QStringLiteral("does not answer")), qPrintable(g.err));
    }

    // kill -9 in the middle of a pull: the next "qx4 record" saves what the journal holds, the
    // samples up to the kill but for the last second at most.
    void muerteEnMitad()
    {
        Simulador sim;
        // The run-down of 30 keeps the unit's button well away from the moment of the kill.
        QVERIFY(sim.Iniciar({QStringLiteral("--type"), QStringLiteral("3"), QStringLiteral("--script"),
                             QStringLiteral("--idle-time"), QStringLiteral("0.3"), QStringLiteral("--rundown"),
                             QStringLiteral("30")}));
        // Started by hand because the test has to interrupt it.
        QProcess q;
        q.setProgram(kBin + QStringLiteral("/qx4"));
        q.setArguments({QStringLiteral("--settings"), ajustes, QStringLiteral("--data"), kBin, QStringLiteral("--port"),
                        sim.dispositivo, QStringLiteral("record"), QStringLiteral("--name"), QStringLiteral("crash")});
        q.start();
        QVERIFY(q.waitForStarted(10000));
        const QString diario = QDir(carpeta).filePath(QStringLiteral("CRASH.qx4-journal"));
        // The journal is there once the run records; then four seconds of the pull.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(diario).size() > 0, 30000);
        QByteArray linea;
        const double segundos = sim.Transmitido(4, &linea);
        q.kill(); // SIGKILL: no handler runs
        QVERIFY(q.waitForFinished(10000));
        // QProcess reports death by a signal as CrashExit. A normal exit here would mean the run
        // had a chance to save itself, and the recovery would not be tested.
        QCOMPARE(q.exitStatus(), QProcess::CrashExit);
        QVERIFY2(segundos > 4, linea.constData());
        QVERIFY(QFileInfo::exists(diario));
        // Until the recovery there is a journal but no test file.
        QVERIFY(!QFileInfo::exists(QDir(carpeta).filePath(QStringLiteral("CRASH.qx4"))));

        // The same settings lead to the same folder, where the journal is found; the simulator has
        // kept running and serves this run too. One second is enough, as its own data are not
        // checked.
        const Grabacion g = Grabar(sim.dispositivo, {QStringLiteral("--seconds"), QStringLiteral("1")});
        sim.Terminar();
        QVERIFY2(g.err.contains(QStringLiteral("recovered")), qPrintable(g.err));
        const QString recuperado = QDir(carpeta).filePath(QStringLiteral("CRASH.qx4"));
        QVERIFY2(QFileInfo::exists(recuperado), qPrintable(g.err));
        // The journal must be gone, or the next start would recover the same run again.
        QVERIFY(!QFileInfo::exists(diario));
        // The recovered file is read back through the core in this process, which also shows that
        // it loads like any other test.
        AlmacenAjustes a(ajustes);
        Nucleo n(kBin, a);
        QVERIFY(n.Arrancar({QString(), false}));
        QVERIFY(n.ficheros->CargarEnsayo(recuperado));
        // Row 1 is the test just loaded. Type 3 sends 50 samples a second, so after 4.2 s the
        // count may lie between (4.2 - 1.5) * 50 = 135 and 4.2 * 50 + 5 = 215.
        const double muestras = Val(n.tabla->Celda(1, col_muestras));
        // Streaming began with the live screen, a moment before the run: one second lost at
        // most, and a little for the start.
        QVERIFY2(muestras >= (segundos - 1.5) * 50 && muestras <= segundos * 50 + 5,
                 qPrintable(QStringLiteral("%1 samples after %2 s").arg(muestras).arg(segundos)));
        // The pull was under way: the roller moved and the test has power.
        QVERIFY(n.muestras(int64_t(muestras) - 1, 0) > 500);
        QVERIFY(Val(n.tabla->Celda(1, col_pot_max)) > 1);
    }

    // SIGTERM and SIGHUP stop "qx4 record" as Ctrl+C does: the run is saved and reported. A
    // file-size limit is a write error with its cause, not a death by SIGXFSZ.
    void senales_data()
    {
        QTest::addColumn<int>("senal");
        QTest::addColumn<int>("limite"); // RLIMIT_FSIZE of the recorder, 0 none
        QTest::newRow("SIGINT") << int(SIGINT) << 0;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 0;
        QTest::newRow("SIGHUP") << int(SIGHUP) << 0;
        // 2500 bytes are enough for the journal to begin, which the wait below needs, yet little
        // enough for the pull to pass.
        QTest::newRow("file-size limit") << int(SIGINT) << 2500;
    }

    void senales()
    {
        QFETCH(int, senal);
        QFETCH(int, limite);
        Simulador sim;
        QVERIFY(sim.Iniciar({QStringLiteral("--type"), QStringLiteral("3"), QStringLiteral("--script"),
                             QStringLiteral("--idle-time"), QStringLiteral("0.3"), QStringLiteral("--rundown"),
                             QStringLiteral("30")}));
        QProcess q;
        q.setProgram(kBin + QStringLiteral("/qx4"));
        q.setArguments({QStringLiteral("--settings"), ajustes, QStringLiteral("--data"), kBin, QStringLiteral("--port"),
                        sim.dispositivo, QStringLiteral("record"), QStringLiteral("--name"), QStringLiteral("sig")});
        if (limite > 0)
            q.setChildProcessModifier([limite] {
                // The modifier runs in the child between fork and exec, so the limit binds the
                // recorder and not this test program. Soft and hard limit are equal, so the child
                // can't raise it again without privilege.
                rlimit r{rlim_t(limite), rlim_t(limite)};
                setrlimit(RLIMIT_FSIZE, &r);
            });
        q.start();
        QVERIFY(q.waitForStarted(10000));
        const QString diario = QDir(carpeta).filePath(QStringLiteral("SIG.qx4-journal"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(diario).size() > 0, 30000);
        // Past the limit with the test file too; the others a second into the pull.
        sim.Transmitido(limite > 0 ? 5 : 1.5);
        ::kill(pid_t(q.processId()), senal);
        // The wait includes the saving of the run, which starts only once the signal has come.
        QVERIFY(q.waitForFinished(20000));
        sim.Terminar();
        const QString err = QString::fromLocal8Bit(q.readAllStandardError());
        // A signal that is handled leads to a normal exit; one that kills would show as CrashExit.
        QCOMPARE(q.exitStatus(), QProcess::NormalExit);
        QVERIFY2(err.contains(QStringLiteral(" frames decoded")), qPrintable(err));
        if (limite == 0) {
            QCOMPARE(q.exitCode(), 0);
            QVERIFY(QFileInfo::exists(QDir(carpeta).filePath(QStringLiteral("SIG.qx4"))));
            // After an orderly stop the test file replaces the journal.
            QVERIFY(!QFileInfo::exists(diario));
        } else {
            QCOMPARE(q.exitCode(), 1);
            // The system's text for EFBIG, the error a write returns past the limit when SIGXFSZ
            // does not kill the process.
            QVERIFY2(err.contains(QStringLiteral("File too large")), qPrintable(err));
        }
    }

    void puertoQueVuelve()
    {
        // The device goes away and comes back under the same name: the link takes it up again.
        const QString enlace = dir.filePath(QStringLiteral("ttyQX4"));
        Simulador uno;
        // Both simulators publish their terminal under this one path, so the link can find the
        // second where it lost the first.
        QVERIFY(uno.Iniciar({QStringLiteral("--link"), enlace, QStringLiteral("--hangup-after"), QStringLiteral("0.5")}));
        AlmacenAjustes a(ajustes);
        Nucleo n(kBin, a);
        QVERIFY(n.Arrancar({QString(), false}));
        n.enlace->EstablecerDispositivo(enlace);
        n.enlace->AbrirPuerto(1);
        QVERIFY(n.g.puerto_abierto);
        // The first unit must have answered before it disappears; otherwise the case would not
        // test a connection that was lost.
        QTRY_VERIFY_WITH_TIMEOUT(n.vivo().tipo_equipo != 0, 10000);
        // Both spies are in place before "R" is sent, because the loss is expected after it.
        QSignalSpy perdido(n.enlace.get(), &Enlace::PuertoPerdido);
        QSignalSpy reabierto(n.enlace.get(), &Enlace::PuertoReabierto);
        n.enlace->Enviar("R");
        QVERIFY(perdido.wait(10000));
        QVERIFY(!n.g.puerto_abierto);
        // The first process has to be over before the second takes the same link name.
        QVERIFY(uno.EsperarFin(10000));
        Simulador dos;
        QVERIFY(dos.Iniciar({QStringLiteral("--link"), enlace, QStringLiteral("--type"), QStringLiteral("3")}));
        // The test does not call AbrirPuerto again: the reopening has to come from the link
        // itself.
        QVERIFY(reabierto.wait(10000));
        QVERIFY(n.g.puerto_abierto);
        QTRY_COMPARE_WITH_TIMEOUT(int(n.vivo().tipo_equipo), 3, 10000);
        // An open port is not yet a connection; that flag is waited for separately.
        QTRY_VERIFY_WITH_TIMEOUT(n.enlace->conectado, 10000);
        n.enlace->AbrirPuerto(0);
    }
};

// A core application without a display is enough, and its event loop serves the port and the
// spies.
QTEST_GUILESS_MAIN(tst_link_e2e)
#include "tst_link_e2e.moc"
