// qx4-sim as a program: a real pseudo-terminal, real bytes, its standard input and output.
#include "program_receiver.h"

#include <QtTest>
#include <QJsonArray>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <numbers>

namespace {

// The simulator as a child process: its device path, control lines and final report.
class Sim {
public:
    // A failed QVERIFY or QCOMPARE returns from the test at once, so the destructor ends a
    // simulator that was never told to quit and waits for it to be gone.
    ~Sim()
    {
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(5000);
        }
    }

    // The first line of output is the terminal's path. If the simulator exits or stays silent for
    // 10 s, ReadLine gives an empty array, which does not begin with '/', so that counts as a
    // failed start too.
    bool Start(const QStringList &args)
    {
        proc.start(QStringLiteral(QX4_SIM_BIN), args);
        if (!proc.waitForStarted(10000)) return false;
        device = QString::fromUtf8(ReadLine(10000)).trimmed();
        return device.startsWith('/');
    }

    // Gives the next whole line with its newline, or an empty array when time runs out or the
    // process ends without one. A line buffered before the exit is still returned.
    QByteArray ReadLine(int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!proc.canReadLine() && !deadline.hasExpired() && proc.state() == QProcess::Running)
            proc.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        return proc.canReadLine() ? proc.readLine() : QByteArray();
    }

    // The tests run no event loop while they wait, so waitForBytesWritten is what pushes the
    // buffered line into the child's standard input.
    void Control(const char *line)
    {
        proc.write(QByteArray(line) + '\n');
        proc.waitForBytesWritten(5000);
    }

    // Waits for the exit and returns the last line of the output as JSON.
    QJsonObject Finish(int ms = 10000)
    {
        proc.closeWriteChannel();
        // On a timeout the result is an empty object, whose missing values read as 0 or false in
        // the callers' comparisons.
        if (!proc.waitForFinished(ms)) return {};
        // Without trimmed() the final newline would make split() end with an empty element, and
        // that would be parsed in place of the report.
        const QList<QByteArray> lines = proc.readAllStandardOutput().trimmed().split('\n');
        return QJsonDocument::fromJson(lines.last()).object();
    }

    QJsonObject Quit()
    {
        Control("quit");
        return Finish();
    }

    QProcess proc;
    QString device;
};

// The program's end of the line.
class Port {
public:
    ~Port()
    {
        if (fd >= 0) close(fd);
    }

    bool Open(const QString &path)
    {
        // O_NONBLOCK lets ReadUntil call read() whether or not bytes are waiting; O_NOCTTY keeps
        // the line from becoming the test's controlling terminal.
        fd = open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return false;
        termios t;
        tcgetattr(fd, &t);
        // Raw mode stops echo, line buffering and the translation of CR to NL. ProgramReceiver
        // ends a text at byte 13, so a translated CR would leave it inside the text for good.
        cfmakeraw(&t);
        cfsetspeed(&t, B115200);
        return tcsetattr(fd, TCSANOW, &t) == 0;
    }

    // A short write counts as a failure. QCOMPARE here returns from Write and not from the calling
    // test, which records the failure and carries on.
    void Write(const QByteArray &b) { QCOMPARE(write(fd, b.constData(), size_t(b.size())), ssize_t(b.size())); }

    // Reads into `rx` until `done` holds, the line hangs up, or `ms` run out; true when done.
    bool ReadUntil(ProgramReceiver &rx, const std::function<bool()> &done, int ms)
    {
        QDeadlineTimer deadline(ms);
        char buf[4096];
        // The condition is tested before the deadline and the hang-up, so bytes that fulfil it
        // just before the line dies still count. A chunk is fed whole, so the receiver may hold
        // more than the condition asked for.
        while (!done()) {
            if (deadline.hasExpired() || hung_up) return false;
            pollfd p{fd, POLLIN, 0};
            // Waits in slices of at most 100 ms and at least 1 ms, never with a negative timeout,
            // which would block without limit. The result is not needed because the read below
            // tells data, no data and hang-up apart.
            poll(&p, 1, int(std::min<qint64>(100, std::max<qint64>(1, deadline.remainingTime()))));
            // EAGAIN and EINTR mean nothing has come yet and the loop goes on; end of file or
            // another error marks the line as hung up. errno is looked at just when n is negative.
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n > 0) {
                rx.Feed(std::string(buf, size_t(n)));
                received.append(buf, int(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                hung_up = true;
            }
        }
        return true;
    }

    int fd = -1;
    bool hung_up = false;
    QByteArray received;
};

// lstat examines the link itself. A link left behind after its terminal has gone would still be
// found, while a call that follows links would report it missing.
bool Exists(const QString &path)
{
    struct stat st;
    return lstat(path.toLocal8Bit().constData(), &st) == 0;
}

}  // namespace

class TestSimPty : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersCommands_data();
    void answersCommands();
    void countsWhatTheLineCarried_data();
    void countsWhatTheLineCarried();
    void scriptedPullEndsWithTheButton();
    void controlLinesAndProgramming();
    void pressesOnATimetable();
    void hangsUp_data();
    void hangsUp();
    void refusesBadArguments_data();
    void refusesBadArguments();
};

void TestSimPty::answersCommands_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("through_link");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("reply");

    QTest::newRow("type 1") << QStringList{} << false << QByteArray("E") << "%QX-1\r";
    QTest::newRow("type 1 through the link") << QStringList{} << true << QByteArray("E") << "%QX-1\r";
    QTest::newRow("type 4 with its version") << QStringList{"--type", "4"} << false << QByteArray("E") << "%QX-4\r%V-04\r";
    QTest::newRow("channel list") << QStringList{"--type=3", "--channels", "01AJ"} << true << QByteArray("C") << "$01AJ\r";
}

void TestSimPty::answersCommands()
{
    QFETCH(QStringList, args);
    QFETCH(bool, through_link);
    QFETCH(QByteArray, command);
    QFETCH(QString, reply);
    // Declared before the simulator, so it is destroyed after it: the directory outlives the
    // process that keeps a link in it.
    QTemporaryDir dir;
    const QString link = dir.filePath("qx4");
    if (through_link) args << "--link" << link;
    Sim sim;
    QVERIFY(sim.Start(args));
    if (through_link) QCOMPARE(QFileInfo(link).symLinkTarget(), sim.device);
    Port port;
    QVERIFY(port.Open(through_link ? link : sim.device));
    port.Write(command);
    ProgramReceiver rx;
    // Every text ends in one CR, so the CRs give the number of texts to wait for: "%QX-4\r%V-04\r"
    // makes two.
    const auto texts = std::size_t(reply.count('\r'));
    QVERIFY(port.ReadUntil(rx, [&] { return rx.texts.size() >= texts; }, 10000));
    QString got;
    for (const auto &t : rx.texts) got += QString::fromStdString(t);
    QCOMPARE(got, reply);
    QVERIFY(rx.frames.empty());
    const QJsonObject report = sim.Quit();
    QCOMPARE(report.value("texts_sent").toInt(), int(texts));
    if (through_link) QVERIFY(!Exists(link));
}

void TestSimPty::countsWhatTheLineCarried_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rows_per_second");
    // The number is the count of channel 1 frames to wait for, which is about one second of
    // streaming at that type's row rate.
    QTest::newRow("type 1") << QStringList{} << 200;
    QTest::newRow("type 3") << QStringList{"--type", "3"} << 50;
    QTest::newRow("type 4 at full rate") << QStringList{"--type", "4", "--rate", "full"} << 200;
}

// Streams from "R" to "S"; the report's counts are exactly what arrived, and the line never
// carried more than 11520 bytes a second over the simulator's life.
void TestSimPty::countsWhatTheLineCarried()
{
    QFETCH(QStringList, args);
    QFETCH(int, rows_per_second);
    // Started before the process, so the measured time is no shorter than the simulator's life and
    // the limit on bytes below is never too tight.
    QElapsedTimer life;
    life.start();
    Sim sim;
    QVERIFY(sim.Start(args));
    Port port;
    QVERIFY(port.Open(sim.device));
    ProgramReceiver rx;
    port.Write("R");
    QVERIFY(port.ReadUntil(rx, [&] { return rx.counts[1] >= rows_per_second; }, 20000));
    port.Write("S");
    port.Write("C");
    // Replies keep their order with the frames: once the channel list is in, the stream is over.
    QVERIFY(port.ReadUntil(rx, [&] { return rx.texts.size() == 1; }, 10000));
    const std::size_t frames_at_stop = rx.frames.size();
    // A second list works as a fence: a frame sent after the first one would arrive ahead of this
    // reply and change the frame count.
    port.Write("C");
    QVERIFY(port.ReadUntil(rx, [&] { return rx.texts.size() == 2; }, 10000));
    QCOMPARE(rx.frames.size(), frames_at_stop);
    QCOMPARE(rx.texts[1], std::string("$01ABJ\r"));

    const QJsonObject report = sim.Quit();
    const qint64 lived_ms = life.elapsed();
    QVERIFY(!report.isEmpty());
    const QJsonObject sent = report.value("frames_sent").toObject();
    // The sizes are compared first, so a channel that the report lists but the line never carried
    // is noticed; the loop alone would miss it.
    QCOMPARE(sent.size(), int(rx.counts.size()));
    for (const auto &[channel, n] : rx.counts) QCOMPARE(sent.value(QString::number(channel)).toInt(), n);
    QCOMPARE(report.value("bytes_sent").toInteger(), qint64(rx.bytes));
    QCOMPARE(report.value("texts_sent").toInt(), 2);
    QCOMPARE(report.value("noise_bytes").toInt(), 0);
    // The 96 bytes allow for a burst on top of the steady rate. A life of 2000 ms permits 11520 *
    // 2 + 96 = 23136 bytes.
    QVERIFY(double(rx.bytes) <= 11520.0 * double(lived_ms) / 1000.0 + 96);
    // Channel 39 carries the padding of the full rate. Reading counts[39] creates the entry if it
    // is absent, so this has to come after the comparison of the map's size.
    if (args.contains("full")) QVERIFY(rx.counts[39] > rx.counts[1]);
}

// With --script the pull starts with the stream and ends with "#"; the report tells the pull's
// truth.
void TestSimPty::scriptedPullEndsWithTheButton()
{
    Sim sim;
    // The report's numbers keep their decimal point whatever the locale.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // German writes a decimal comma, which is not valid in a JSON number: the report would fail to
    // parse and come back empty. The environment must be set before Start to reach the child.
    env.insert("LC_ALL", "de_DE.UTF-8");
    sim.proc.setProcessEnvironment(env);
    QVERIFY(sim.Start({"--script", "--idle-time", "0.2", "--rundown", "0.3", "--inertia", "1.0"}));
    Port port;
    QVERIFY(port.Open(sim.device));
    ProgramReceiver rx;
    // Matches the unit's defaults, type 1 with 110 teeth and prescaler 16; other values would
    // scale the decoded speed wrongly.
    RollerDecoder dec(1, 110, 16);
    port.Write("R");
    QVERIFY(port.ReadUntil(rx, [&] { return rx.buttons > 0; }, 60000));
    double top = 0;
    // For type 1, Frame returns true just for channel 0 and has then added a sample, so back()
    // never meets an empty vector.
    for (const ReceivedFrame &f : rx.frames)
        if (dec.Frame(f)) top = std::max(top, dec.samples.back());
    const QJsonObject t = sim.Quit();
    QCOMPARE(t.value("pulls").toInt(), 1);
    QCOMPARE(t.value("buttons_sent").toInt(), 1);
    QVERIFY(t.value("peak_power_w").toDouble() > 30000);
    QVERIFY(t.value("peak_power_rpm").toDouble() > 6500);
    QVERIFY(t.value("peak_power_rpm").toDouble() <= 10500);
    QVERIFY(t.value("peak_torque_nm").toDouble() > 50);
    QVERIFY(t.value("peak_torque_rpm").toDouble() < t.value("peak_power_rpm").toDouble());
    // The truth curve of the pull every 50 engine rpm, and the same with the engine's inertia
    // (0.04 kg m2 at the crank, times the square of the gear) on the roller's 1.0.
    const QJsonArray curva = t.value("truth_curve").toArray(), con_motor = t.value("truth_curve_engine_inertia").toArray();
    // More than 100 points at 50 rpm apart means that the curve spans at least 5000 rpm.
    QVERIFY(curva.size() > 100);
    QCOMPARE(con_motor.size(), curva.size());
    // Engine rpm per roller rpm: the circumference in metres times 0.06 turns roller rpm into
    // km/h, and 40 is the engine rpm per km/h. This gives about 2.450, so the engine's inertia at
    // the roller is 0.04 * 2.450 * 2.450, about 0.240.
    const double gear = 40.0 * 0.325 * std::numbers::pi * 0.06;
    const double inercia_motor = t.value("engine_inertia_at_roller").toDouble();
    QCOMPARE_LE(std::abs(inercia_motor - 0.04 * gear * gear), 1e-4);
    double maximo = 0;
    for (qsizetype i = 0; i < curva.size(); ++i) {
        const QJsonObject a = curva[i].toObject(), b = con_motor[i].toObject();
        QCOMPARE(a.value("rpm").toDouble(), curva[0].toObject().value("rpm").toDouble() + 50.0 * double(i));
        QCOMPARE(b.value("rpm").toDouble(), a.value("rpm").toDouble());
        const double pw = a.value("power_w").toDouble();
        // At the same acceleration, power grows with the total inertia. The factor is 1 + 0.240
        // because the roller's inertia was set to 1.0; with another value the engine's share would
        // have to be divided by it. A point of 40000 W becomes about 49600 W, with a tolerance
        // near 4 W.
        QCOMPARE_LE(std::abs(b.value("power_w").toDouble() - pw * (1.0 + inercia_motor)), 2e-3 + 1e-4 * std::abs(pw));
        QVERIFY(a.contains("torque_nm") && b.contains("torque_nm"));
        maximo = std::max(maximo, pw);
    }
    // The curve has a point every 50 rpm, so its highest one may lie slightly beside the true
    // peak.
    QCOMPARE_LE(std::abs(maximo - t.value("peak_power_w").toDouble()), 1e-3 * maximo);
    // The roller reached the limiter's speed: 10500 rpm / 40 rpm per km/h on a 325 mm roller.
    const double limiter_roller_rpm = 10500.0 / 40.0 / (0.325 * std::numbers::pi * 0.06);
    // The limit is about 4285 rpm, so 1% is some 43 rpm. That leaves ample room for the
    // whole-number period of type 1, whose steps are near 2.3 rpm at this speed.
    QCOMPARE_LE(std::abs(top - limiter_roller_rpm), 0.01 * limiter_roller_rpm);
}

// "press" sends the button, "status" reports, and the programming command changes the teeth and
// the prescaler.
void TestSimPty::controlLinesAndProgramming()
{
    Sim sim;
    QVERIFY(sim.Start({"--type", "3"}));
    Port port;
    QVERIFY(port.Open(sim.device));
    ProgramReceiver rx;
    // '<' is byte 60, the teeth, and \x04 is the prescaler. "E" is a separate literal because it
    // is a hex digit and would otherwise join the \x01 escape. Its reply shows that the
    // programming bytes before it have been taken.
    for (char b : QByteArray("X<\x04\x01" "E")) port.Write(QByteArray(1, b));
    QVERIFY(port.ReadUntil(rx, [&] { return !rx.texts.empty(); }, 10000));
    sim.Control("press");
    QVERIFY(port.ReadUntil(rx, [&] { return rx.buttons == 1; }, 10000));
    sim.Control("status");
    const QJsonObject status = QJsonDocument::fromJson(sim.ReadLine(10000)).object();
    QCOMPARE(status.value("teeth").toInt(), 60);
    QCOMPARE(status.value("prescaler").toInt(), 4);
    QCOMPARE(status.value("streaming").toBool(), false);
    QCOMPARE(status.value("phase").toString(), QString("idle"));
    QCOMPARE(status.value("buttons_sent").toInt(), 1);
    const QJsonObject report = sim.Quit();
    QCOMPARE(report.value("teeth").toInt(), 60);
    // The phase belongs to the answer to "status" and is left out of the final report, which tells
    // the two apart.
    QVERIFY(!report.contains("phase"));
}

// The button on a timetable, for a program run with nobody at the unit: one press after the
// program first writes to the line, one after the unit starts streaming.
void TestSimPty::pressesOnATimetable()
{
    Sim sim;
    QVERIFY(sim.Start({"--type", "4", "--press-at", "0.2", "--press-on-stream", "0.3"}));
    Port port;
    QVERIFY(port.Open(sim.device));
    ProgramReceiver rx;
    // This first write starts the clock of --press-at. No "R" has been sent yet, so the first
    // press must come without frames, and the second only after some have arrived.
    port.Write("E");
    QVERIFY(port.ReadUntil(rx, [&] { return rx.buttons == 1; }, 20000));
    QCOMPARE(rx.frames.size(), size_t(0));
    port.Write("R");
    QVERIFY(port.ReadUntil(rx, [&] { return rx.buttons == 2; }, 20000));
    QVERIFY(!rx.frames.empty());
    const QJsonObject report = sim.Quit();
    QCOMPARE(report.value("buttons_sent").toInt(), 2);
}

void TestSimPty::hangsUp_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("by_command");
    QTest::newRow("after a time") << QStringList{"--hangup-after", "0.3"} << false;
    QTest::newRow("on the command") << QStringList{} << true;
}

// The line goes dead under the program, the simulator exits with its report, and its link goes.
void TestSimPty::hangsUp()
{
    QFETCH(QStringList, args);
    QFETCH(bool, by_command);
    QTemporaryDir dir;
    const QString link = dir.filePath("dyno");
    Sim sim;
    QVERIFY(sim.Start(args << "--link" << link));
    Port port;
    QVERIFY(port.Open(link));
    ProgramReceiver rx;
    port.Write("R");
    QVERIFY(port.ReadUntil(rx, [&] { return rx.counts[1] > 0; }, 10000));
    if (by_command) sim.Control("hangup");
    // The condition never holds, so ReadUntil returns false for a hang-up and for a timeout alike;
    // the check of hung_up that follows separates them.
    QVERIFY(!port.ReadUntil(rx, [] { return false; }, 20000));
    QVERIFY(port.hung_up);
    // Finish is used and not Quit, because the simulator has to end by itself without a "quit"
    // line.
    const QJsonObject report = sim.Finish();
    QCOMPARE(sim.proc.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.proc.exitCode(), 0);
    QVERIFY(report.value("frames_sent").toObject().value("1").toInt() > 0);
    QVERIFY(!Exists(link));
}

void TestSimPty::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown option") << QStringList{"--colour"};
    QTest::newRow("type 2") << QStringList{"--type", "2"};
    QTest::newRow("missing value") << QStringList{"--ratio"};
    QTest::newRow("not a number") << QStringList{"--inertia", "4,6"};
    // '2' is not a selector: the receiver knows '0', '1', '!' and bytes from 65 up.
    QTest::newRow("channel without selector") << QStringList{"--channels", "012"};
    QTest::newRow("no roller channel") << QStringList{"--channels", "1A"};
    // 'G' is 71 - 65 + 4 = channel 10, which carries the low part of the period on types 3 and 4.
    QTest::newRow("period codes on type 4") << QStringList{"--type", "4", "--channels", "01G"};
    QTest::newRow("noise of one") << QStringList{"--noise", "1"};
    QTest::newRow("power peak below torque peak") << QStringList{"--peak-power-rpm", "6000"};
    // 'd' is 100 - 65 + 4 = channel 39, the one that the full rate uses for padding.
    QTest::newRow("listed padding channel") << QStringList{"--rate", "full", "--channels", "01d"};
    QTest::newRow("bad scale") << QStringList{"--scale", "J"};
    QTest::newRow("press before the start") << QStringList{"--press-at", "-1"};
    QTest::newRow("press at no time") << QStringList{"--press-on-stream", "soon"};
}

void TestSimPty::refusesBadArguments()
{
    QFETCH(QStringList, args);
    // A bare QProcess, since Sim::Start expects a device path and a refusal must print nothing on
    // standard output. Arguments accepted by mistake would show up as a process still running
    // after 10 s.
    QProcess p;
    p.start(QStringLiteral(QX4_SIM_BIN), args);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    QVERIFY(p.readAllStandardError().startsWith("qx4-sim: "));
}

// Gives the tests a QCoreApplication without any GUI, so they need no display.
QTEST_GUILESS_MAIN(TestSimPty)
#include "tst_sim_pty.moc"
