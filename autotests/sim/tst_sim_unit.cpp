// The simulated unit without a pseudo-terminal: its bytes, read by the program's rules, must give
// back the model's speeds and the truth it reports.
#include "program_receiver.h"
#include "sim_unit.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace qx4sim;

namespace {

constexpr double kDt = VehicleModel::kStep;
constexpr double kRadPerRpm = 2.0 * std::numbers::pi / 60.0;

std::string Bytes(const QByteArray &b) { return std::string(b.constData(), std::size_t(b.size())); }

// Steps a unit one model step at a time, keeping the model's angle and speeds at every step
// boundary and handing every byte to the receiver.
struct Stepper {
    SimUnit &unit;
    ProgramReceiver rx;
    std::vector<double> angle{0.0};  // at boundaries 0, 1, 2 ... (index = step)
    std::size_t seen_frames = 0;

    explicit Stepper(SimUnit &u) : unit(u) { angle[0] = u.model().roller_angle(); }

    double now() const { return unit.model().time(); }
    // Mean roller rpm over the last g seconds.
    double MeanRpm(double g) const
    {
        const double t1 = double(angle.size() - 1) * kDt;
        const double x = (t1 - g) / kDt;
        const auto i = std::size_t(std::max(0.0, std::floor(x)));
        const double f = x - double(i);
        const double a0 = angle[i] + f * (angle[std::min(i + 1, angle.size() - 1)] - angle[i]);
        return (angle.back() - a0) / g / kRadPerRpm;
    }
    // One step; returns the frames it produced.
    std::vector<ReceivedFrame> Step()
    {
        unit.AdvanceTo(now() + kDt);
        angle.push_back(unit.model().roller_angle());
        rx.Feed(unit.TakeAll());
        std::vector<ReceivedFrame> f(rx.frames.begin() + long(seen_frames), rx.frames.end());
        seen_frames = rx.frames.size();
        return f;
    }
};

VehicleParams QuickRider()
{
    VehicleParams p;
    p.rundown_time = 1.0;
    return p;
}

}  // namespace

class TestSimUnit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commandReplies_data();
    void commandReplies();
    void rollerSpeedDecodes_data();
    void rollerSpeedDecodes();
    void decodedPullGivesTheTruth_data();
    void decodedPullGivesTheTruth();
    void stopFinishesTheFrameOnTheLine();
    void scriptFollowsTheProgramsStreamRestarts();
    void fullRateFillsOnlyTheSpareLink();
    void noiseIsInsertedGarbage();
    void extraChannelsFollowTheRun();
};

void TestSimUnit::commandReplies_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("teeth");
    QTest::addColumn<int>("prescaler");

    QTest::newRow("type 1 identifies") << 1 << "01ABJ" << QByteArray("E") << QByteArray("%QX-1\r") << 110 << 16;
    QTest::newRow("type 3 identifies") << 3 << "01ABJ" << QByteArray("E") << QByteArray("%QX-3\r") << 110 << 16;
    QTest::newRow("type 4 adds its version") << 4 << "01ABJ" << QByteArray("E") << QByteArray("%QX-4\r%V-04\r") << 110 << 16;
    QTest::newRow("channel list") << 1 << "01ABJ" << QByteArray("C") << QByteArray("$01ABJ\r") << 110 << 16;
    QTest::newRow("other channel list") << 3 << "0AIJM" << QByteArray("C") << QByteArray("$0AIJM\r") << 110 << 16;
    QTest::newRow("two commands in one read") << 4 << "0" << QByteArray("EC") << QByteArray("%QX-4\r%V-04\r$0\r") << 110 << 16;
    QTest::newRow("other bytes are ignored") << 1 << "01" << QByteArray("?e\n\r") << QByteArray() << 110 << 16;
    QTest::newRow("programming 110 teeth, prescaler 16") << 1 << "01" << QByteArray("X\x6e\x10\x01", 4) << QByteArray() << 110 << 16;
    QTest::newRow("programming takes its bytes as numbers") << 1 << "01" << QByteArray("XEC\x01" "E") << QByteArray("%QX-1\r") << 69 << 67;
    QTest::newRow("programming 60 teeth, prescaler 4") << 3 << "01" << QByteArray("X<\x04\x01") << QByteArray() << 60 << 4;
    QTest::newRow("zero teeth are refused") << 3 << "01" << QByteArray("X\x00\x04\x01" "C", 5) << QByteArray("$01\r") << 110 << 16;
}

void TestSimUnit::commandReplies()
{
    QFETCH(int, type);
    QFETCH(QString, channels);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, reply);
    QFETCH(int, teeth);
    QFETCH(int, prescaler);
    UnitConfig c;
    c.type = type;
    c.channels = channels.toStdString();
    SimUnit u(c, VehicleParams{});
    for (char b : input) u.Receive(std::string(1, b));  // one byte per read, as the program sends them
    u.AdvanceTo(0.5);
    QCOMPARE(QByteArray::fromStdString(u.TakeAll()), reply);
    QCOMPARE(u.teeth(), teeth);
    QCOMPARE(u.prescaler(), prescaler);
    QVERIFY(!u.streaming());
}

void TestSimUnit::rollerSpeedDecodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("teeth");
    QTest::addColumn<int>("prescaler");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<int>("wheel_teeth");
    QTest::addColumn<int>("wheel_prescaler");

    QTest::newRow("type 1") << 1 << 110 << 16 << QByteArray() << 110 << 16;
    QTest::newRow("type 1, 60 teeth") << 1 << 60 << 16 << QByteArray() << 60 << 16;
    QTest::newRow("type 3") << 3 << 110 << 16 << QByteArray() << 110 << 16;
    QTest::newRow("type 3, prescaler 4") << 3 << 110 << 4 << QByteArray() << 110 << 4;
    QTest::newRow("type 4") << 4 << 110 << 16 << QByteArray() << 110 << 16;
    QTest::newRow("type 4, prescaler 1") << 4 << 110 << 1 << QByteArray() << 110 << 1;
    QTest::newRow("type 4 programmed to 90 teeth, prescaler 4") << 4 << 110 << 16 << QByteArray("X\x5a\x04\x01") << 90 << 4;
    QTest::newRow("type 1 programmed to 200 teeth") << 1 << 110 << 16 << QByteArray("X\xc8\x10\x01") << 200 << 16;
}

// Through a whole scripted pull, every roller reading that the program would decode matches the
// model: type 1 within the rounding of the period and the program's whole-number division, the
// period measurements within a clock count of the mean speed over their window. Engine frames
// open the sample rows at the sample rate, and the measurements follow each other without gaps.
void TestSimUnit::rollerSpeedDecodes()
{
    QFETCH(int, type);
    QFETCH(int, teeth);
    QFETCH(int, prescaler);
    QFETCH(QByteArray, program);
    QFETCH(int, wheel_teeth);
    QFETCH(int, wheel_prescaler);

    UnitConfig c;
    c.type = type;
    c.teeth = teeth;
    c.prescaler = prescaler;
    c.script = true;
    c.idle_time = 0.5;
    SimUnit u(c, QuickRider());
    u.Receive(Bytes(program));
    u.Receive("R");
    Stepper s(u);
    RollerDecoder dec(type, wheel_teeth, wheel_prescaler);

    int roller_checks = 0, engine_frames = 0, roller_frames = 0;
    double worst = 0;
    double first_end = -1, last_end = 0, g_after_first = 0;
    const double stream_start = s.now();
    while (s.now() < 40 && !(u.model().pulls_done() == 1 && u.model().phase() == Phase::Idle)) {
        const double rpm_before = u.model().roller_rpm();
        const double engine_before = u.model().engine_rpm();
        for (const ReceivedFrame &f : s.Step()) {
            if (f.channel == 1) {
                ++engine_frames;
                const double decoded = type == 1 ? f.raw() * 10.0 : f.raw();
                QVERIFY2(std::abs(decoded - engine_before) <= (type == 1 ? 5.0 : 0.5) + 1e-6,
                         qPrintable(QString("engine %1 vs %2").arg(decoded).arg(engine_before)));
            }
            const std::size_t n_meas = dec.measurements.size();
            const std::size_t n_samples = dec.samples.size();
            dec.Frame(f);
            if (type == 1 && f.channel == 0) {
                ++roller_frames;
                const double decoded = dec.samples.back();
                const double tol = rpm_before * rpm_before / dec.constante_rpm() + 1.0;
                if (rpm_before < dec.constante_rpm() / 65530.0) QCOMPARE(decoded, 0.0);
                QVERIFY2(std::abs(decoded - rpm_before) <= tol,
                         qPrintable(QString("roller %1 vs %2 rpm").arg(decoded).arg(rpm_before)));
                worst = std::max(worst, std::abs(decoded - rpm_before));
                ++roller_checks;
            }
            if (type >= 3 && dec.measurements.size() > n_meas) {
                const auto &m = dec.measurements.back();
                const double truth = s.MeanRpm(m.g);
                const double tol = 0.1 + 2.0 * truth / m.count;
                QVERIFY2(std::abs(m.rpm - truth) <= tol,
                         qPrintable(QString("measured %1 vs %2 rpm over %3 s, %4 pulses").arg(m.rpm).arg(truth).arg(m.g).arg(m.pulses)));
                worst = std::max(worst, std::abs(m.rpm - truth));
                QVERIFY(m.g >= 1.0 / dec.rate() - 1e-5 || m.pulses == 255);
                ++roller_checks;
                if (first_end < 0) first_end = s.now();
                else g_after_first += m.g;
                last_end = s.now();
            }
            Q_UNUSED(n_samples);
        }
    }
    QCOMPARE(u.model().pulls_done(), 1);
    QCOMPARE(s.rx.buttons, 1);
    QCOMPARE(dec.rejected, 0);
    QVERIFY(roller_checks > 300);
    qInfo("%d roller readings, worst deviation %.3f rpm", roller_checks, worst);

    const double streamed = s.now() - stream_start;
    const int rows_per_second = type == 1 ? 200 : dec.rate();
    QCOMPARE_LE(std::abs(engine_frames - streamed * rows_per_second), 1.5);
    if (type == 1) {
        QCOMPARE_LE(std::abs(4 * roller_frames - engine_frames), 4);
    } else {
        // Each measurement starts at the edge that closed the one before.
        QCOMPARE_LE(std::abs(g_after_first - (last_end - first_end)), 2 * kDt);
        // Resampled, they give the program one roller sample per sample interval.
        QCOMPARE_LE(std::abs(double(dec.samples.size()) - streamed * dec.rate()), 0.01 * streamed * dec.rate() + 3);
    }
}

void TestSimUnit::decodedPullGivesTheTruth_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("type 1") << 1;
    QTest::newRow("type 3") << 3;
    QTest::newRow("type 4") << 4;
}

// An evaluation of the decoded roller samples (inertia x acceleration x speed) finds the peak
// power and torque that the simulator reports as its truth.
void TestSimUnit::decodedPullGivesTheTruth()
{
    QFETCH(int, type);
    UnitConfig c;
    c.type = type;
    c.script = true;
    c.idle_time = 1.0;
    const VehicleParams p = QuickRider();
    SimUnit u(c, p);
    u.Receive("R");
    Stepper s(u);
    RollerDecoder dec(type, c.teeth, c.prescaler);
    while (s.now() < 40 && u.model().pulls_done() == 0)
        for (const ReceivedFrame &f : s.Step()) dec.Frame(f);
    QCOMPARE(u.model().pulls_done(), 1);

    const int rate = dec.rate();
    const int m = rate / 5;  // a centred difference over 0.4 s smooths the speed's quantisation
    const double gear = p.ratio * p.roller_diameter * 1e-3 * std::numbers::pi * 0.06;
    const std::vector<double> &w = dec.samples;
    double peak = 0, peak_torque = 0;
    std::vector<std::pair<double, double>> power_by_rpm;  // engine rpm, power
    // The first half second holds the stream's start, which the program skips too.
    for (std::size_t i = std::size_t(rate / 2 + m); i + std::size_t(m) < w.size(); ++i) {
        const double alpha = (w[i + std::size_t(m)] - w[i - std::size_t(m)]) * kRadPerRpm * rate / (2.0 * m);
        const double power = p.roller_inertia * alpha * w[i] * kRadPerRpm;
        peak = std::max(peak, power);
        peak_torque = std::max(peak_torque, p.roller_inertia * alpha / gear);
        power_by_rpm.push_back({w[i] * gear, power});
    }
    const Truth &t = u.model().truth();
    QVERIFY(t.peak_power_w > 50000);
    QCOMPARE_LE(std::abs(peak - t.peak_power_w), 0.02 * t.peak_power_w);
    QCOMPARE_LE(std::abs(peak_torque - t.peak_torque_nm), 0.02 * t.peak_torque_nm);
    // The decoded power where the engine turns at the truth's rpm is the truth's peak.
    double at_rpm = 0;
    for (const auto &[rpm, power] : power_by_rpm)
        if (std::abs(rpm - t.peak_power_rpm) < 60) at_rpm = std::max(at_rpm, power);
    QCOMPARE_LE(std::abs(at_rpm - t.peak_power_w), 0.02 * t.peak_power_w);
}

// "S" stops the frames at once, except that a frame half out on the line is finished; replies
// already queued still go.
void TestSimUnit::stopFinishesTheFrameOnTheLine()
{
    UnitConfig c;
    c.type = 3;
    SimUnit u(c, VehicleParams{});
    u.Receive("R");
    u.AdvanceTo(0.2);
    QVERIFY(u.Pending() > 30);
    u.Receive("E");
    std::uint8_t first;
    QCOMPARE(u.Peek(&first, 1), std::size_t(1));
    u.Consume(1);
    u.Receive("S");
    u.AdvanceTo(1.5);
    ProgramReceiver rx;
    rx.Feed(std::string(1, char(first)) + u.TakeAll());
    QCOMPARE(rx.frames.size(), std::size_t(1));
    QCOMPARE(rx.frames[0].channel, 0);  // the zero frame that opens the stream
    QCOMPARE(rx.texts, std::vector<std::string>{"%QX-3\r"});
    QVERIFY(u.frames_dropped() > 10);
    QCOMPARE(u.frames_sent(0), std::uint64_t(1));
    QVERIFY(!u.streaming());
}

// The program stops and restarts the stream when recording begins and stops it at the button;
// a restart under way does not add a pull, a restart while braking queues the next one, which
// still idles first.
void TestSimUnit::scriptFollowsTheProgramsStreamRestarts()
{
    UnitConfig c;
    c.script = true;
    c.idle_time = 0.5;
    SimUnit u(c, QuickRider());
    const VehicleModel &m = u.model();
    auto run_until = [&u, &m](auto done) {
        const double limit = m.time() + 60;
        while (!done() && m.time() < limit) u.AdvanceTo(m.time() + 0.01);
        return done();
    };
    u.Receive("R");
    QVERIFY(run_until([&] { return m.phase() == Phase::Pull; }));
    u.Receive("SR");
    QVERIFY(run_until([&] { return m.phase() == Phase::Brake; }));
    u.Receive("S");
    u.AdvanceTo(m.time() + 0.2);
    u.Receive("R");
    QVERIFY(run_until([&] { return m.phase() == Phase::Idle; }));
    const double back_in_gear = m.time();
    QVERIFY(run_until([&] { return m.phase() == Phase::Pull; }));
    QCOMPARE_GE(m.time() - back_in_gear, 0.5 - 0.011);
    QCOMPARE(m.pulls_done(), 1);
    QVERIFY(run_until([&] { return m.phase() == Phase::Idle; }));
    u.AdvanceTo(m.time() + 5);
    QCOMPARE(m.pulls_done(), 2);
    QCOMPARE(m.phase(), Phase::Idle);
    ProgramReceiver rx;
    rx.Feed(u.TakeAll());
    QCOMPARE(rx.buttons, 2);
}

// At full rate the padding takes what the data leave of the line and no more: the bytes never run
// ahead of 11520 per second, and every data frame still goes.
void TestSimUnit::fullRateFillsOnlyTheSpareLink()
{
    UnitConfig c;
    c.type = 4;
    c.full_rate = true;
    SimUnit u(c, VehicleParams{});
    LinkPacer pacer(kLinkBytesPerSecond, 96);
    ProgramReceiver rx;
    u.Receive("R");
    std::uint8_t buf[512];
    std::uint64_t sent = 0;
    const double seconds = 3.0;
    // Uneven wake-ups, as on a busy machine.
    for (double t = 0; t < seconds; t += 0.0007 + 0.0006 * std::sin(t * 91.0)) {
        u.AdvanceTo(t);
        pacer.Advance(t);
        std::size_t allowed = pacer.Allowed();
        if (u.Pending() == 0) u.FillLink(allowed);
        const std::size_t n = u.Peek(buf, std::min(allowed, sizeof buf));
        u.Consume(n);
        pacer.Spend(n);
        rx.Feed(std::string(reinterpret_cast<char *>(buf), n));
        sent += n;
        QVERIFY(double(sent) <= kLinkBytesPerSecond * t + 96 + 1e-9);
    }
    QVERIFY(double(sent) > kLinkBytesPerSecond * seconds - 2 * 96);
    QCOMPARE(u.frames_dropped(), std::uint64_t(0));
    QCOMPARE_LE(std::abs(rx.counts[1] - 200 * seconds), 2.0);
    QCOMPARE(std::uint64_t(rx.counts[39]), u.frames_sent(39));
    QVERIFY(rx.counts[39] > 2000 * seconds);
    QCOMPARE(rx.bytes, sent);
}

// Garbage goes between whole items: the noisy stream is the clean one with bytes inserted, as
// many as reported, about the fraction asked, the same for the same seed.
void TestSimUnit::noiseIsInsertedGarbage()
{
    struct Out {
        std::string bytes;
        std::uint64_t sent, noise;
    };
    auto run = [](double noise, std::uint64_t seed) {
        UnitConfig c;
        c.type = 1;
        c.noise = noise;
        c.seed = seed;
        SimUnit u(c, VehicleParams{});
        u.Receive("ECR");
        Out out;
        for (int i = 1; i <= 50; ++i) {
            u.AdvanceTo(0.1 * i);
            out.bytes += u.TakeAll();
        }
        out.sent = u.bytes_sent();
        out.noise = u.noise_bytes();
        return out;
    };
    const std::string clean = run(0, 5).bytes;
    const Out out = run(0.1, 5);
    const std::string &noisy = out.bytes;
    const std::uint64_t noise_bytes = out.noise;
    QCOMPARE(out.sent, std::uint64_t(noisy.size()));
    QCOMPARE(noisy.size() - clean.size(), noise_bytes);
    const double fraction = double(noise_bytes) / double(noisy.size());
    QVERIFY2(fraction > 0.07 && fraction < 0.13, qPrintable(QString::number(fraction)));
    std::size_t j = 0;
    for (char ch : noisy)
        if (j < clean.size() && ch == clean[j]) ++j;
    QCOMPARE(j, clean.size());
    for (char start : {'$', '%', '&'})
        QVERIFY(std::count(noisy.begin(), noisy.end(), start) > std::count(clean.begin(), clean.end(), start) + 10);
    QCOMPARE(run(0.1, 5).bytes, noisy);
    QVERIFY(run(0.1, 6).bytes != noisy);
}

// Thermocouples, lambda, load cell and throttle through a pull, raw values read back with the
// channel factors; a changed factor changes the raw value, not the reading.
void TestSimUnit::extraChannelsFollowTheRun()
{
    UnitConfig c;
    c.type = 4;
    c.channels = "01ABIJM";
    c.factors['B'] = 0.5;
    c.script = true;
    c.idle_time = 2.0;
    SimUnit u(c, QuickRider());
    u.Receive("R");
    Stepper s(u);
    struct Reading {
        Phase phase;
        double egt, egt2, lambda, load, throttle;
    };
    std::vector<Reading> r;
    Reading cur{};
    while (s.now() < 40 && !(u.model().pulls_done() == 1 && u.model().phase() == Phase::Brake)) {
        for (const ReceivedFrame &f : s.Step()) {
            switch (f.channel) {
            case 4: cur.egt = f.raw(); break;
            case 5: cur.egt2 = f.raw() * 0.5; break;
            case 12: cur.load = f.raw() * 0.1; break;
            case 13: cur.lambda = f.raw() * 0.001; break;
            case 16:
                cur.throttle = f.raw() * 0.1;
                cur.phase = u.model().phase();
                r.push_back(cur);
                break;
            default: break;
            }
        }
    }
    QVERIFY(r.size() > 1000);
    auto last_of = [&r](Phase ph) {
        const Reading *x = nullptr;
        for (const Reading &e : r)
            if (e.phase == ph) x = &e;
        return x;
    };
    const Reading *idle = last_of(Phase::Idle);
    const Reading *pull = last_of(Phase::Pull);
    const Reading *rundown = last_of(Phase::Rundown);
    QVERIFY(idle && pull && rundown);
    QVERIFY(pull->egt > idle->egt + 200);
    QVERIFY(pull->egt < 1100);
    QVERIFY(std::abs(pull->egt2 - (pull->egt - 15)) < 10);
    QVERIFY(std::abs(idle->lambda - 1.0) < 0.02);
    QVERIFY(pull->lambda < 0.92);
    QVERIFY(rundown->lambda > 1.3);
    QCOMPARE(pull->throttle, 100.0);
    QVERIFY(idle->throttle > 0 && idle->throttle < 30);
    for (const Reading &e : r) QCOMPARE(e.load, 0.0);
}

QTEST_APPLESS_MAIN(TestSimUnit)
#include "tst_sim_unit.moc"
