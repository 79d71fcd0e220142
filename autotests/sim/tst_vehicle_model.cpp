// The vehicle model on its own: energy balance, the truth it reports, and the rider's run.
#include "vehicle_model.h"

#include <QtTest>

#include <cmath>
#include <numbers>
#include <vector>

using qx4sim::Phase;
using qx4sim::VehicleModel;
using qx4sim::VehicleParams;

Q_DECLARE_METATYPE(VehicleParams)

namespace {

constexpr double kRadPerRpm = 2.0 * std::numbers::pi / 60.0;

double KmhPerRollerRpm(double diameter_mm) { return diameter_mm * 1e-3 * std::numbers::pi * 60.0 / 1000.0; }

struct Sample {
    double w_roller;
    double w_engine;
    double crank_power;
    double loss_power;
};

// Runs a pull from idle to the limiter and returns the state at every step boundary while in gear.
std::vector<Sample> RunPull(VehicleModel &m)
{
    m.RequestPull(0);
    std::vector<Sample> s;
    for (int i = 0; i < 80 * VehicleModel::kStepsPerSecond && m.phase() != Phase::Pull; ++i) m.Step();
    s.push_back({m.roller_omega(), m.engine_omega(), 0, 0});
    while (s.size() < std::size_t(80 * VehicleModel::kStepsPerSecond)) {
        m.Step();
        if (m.phase() != Phase::Pull) break;  // that step was already declutched
        s.push_back({m.roller_omega(), m.engine_omega(), m.crank_power(), m.loss_power()});
    }
    return s;
}

}  // namespace

class TestVehicleModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void energyBalance_data();
    void energyBalance();
    void idealDrivetrainGivesTheEngineCurve_data();
    void idealDrivetrainGivesTheEngineCurve();
    void riderRunsAFullPull();
    void truthCurve_data();
    void truthCurve();
};

void TestVehicleModel::energyBalance_data()
{
    QTest::addColumn<VehicleParams>("p");
    VehicleParams bench;
    QTest::newRow("default bench") << bench;
    VehicleParams heavy = bench;
    heavy.engine_inertia = 0.3;
    heavy.efficiency = 0.8;
    QTest::newRow("heavy engine, poor chain") << heavy;
    VehicleParams car = bench;
    car.ratio = 25;
    car.roller_inertia = 9.2;
    car.peak_torque = 300;
    car.peak_torque_rpm = 3500;
    car.peak_power_rpm = 5500;
    car.limiter_rpm = 6500;
    car.idle_rpm = 1200;
    car.loss_const = 20;
    car.loss_quad = 3e-4;
    QTest::newRow("car") << car;
}

// The work the engine does, less what the chain and the roller's losses take, is the kinetic
// energy that the roller and the engine's own inertia gain; and the peak that an ideal
// evaluation of the roller's speed finds is the one the model reports.
void TestVehicleModel::energyBalance()
{
    QFETCH(VehicleParams, p);
    VehicleModel m(p);
    const std::vector<Sample> s = RunPull(m);
    QVERIFY(s.size() > 1000);
    const double dt = VehicleModel::kStep;

    // Engine rpm is the ratio times the roller's surface speed.
    for (std::size_t i = 0; i < s.size(); i += 997)
        QVERIFY(std::abs(s[i].w_engine - p.ratio * KmhPerRollerRpm(p.roller_diameter) * s[i].w_roller) < 1e-9 * s[i].w_engine);

    double work = 0;
    double peak = 0, peak_rpm = 0, peak_torque = 0, peak_torque_rpm = 0;
    const double gear = s.back().w_engine / s.back().w_roller;
    for (std::size_t i = 1; i < s.size(); ++i) {
        work += (p.efficiency * s[i].crank_power - s[i].loss_power) * dt;
        const double alpha = (s[i].w_roller - s[i - 1].w_roller) / dt;
        const double w = 0.5 * (s[i].w_roller + s[i - 1].w_roller);
        const double power = p.roller_inertia * alpha * w;
        if (power > peak) {
            peak = power;
            peak_rpm = w * gear / kRadPerRpm;
        }
        const double torque = p.roller_inertia * alpha / gear;
        if (torque > peak_torque) {
            peak_torque = torque;
            peak_torque_rpm = w * gear / kRadPerRpm;
        }
    }
    auto ke = [&p](const Sample &x) {
        return 0.5 * p.roller_inertia * x.w_roller * x.w_roller + 0.5 * p.engine_inertia * x.w_engine * x.w_engine;
    };
    const double gained = ke(s.back()) - ke(s.front());
    QVERIFY2(std::abs(work - gained) < 1e-6 * gained, qPrintable(QString("work %1 J, energy gained %2 J").arg(work).arg(gained)));

    const qx4sim::Truth &t = m.truth();
    QCOMPARE_LE(std::abs(t.peak_power_w - peak), 1e-6 * peak);
    QCOMPARE_LE(std::abs(t.peak_power_rpm - peak_rpm), 0.5);
    QCOMPARE_LE(std::abs(t.peak_torque_nm - peak_torque), 1e-6 * peak_torque);
    QCOMPARE_LE(std::abs(t.peak_torque_rpm - peak_torque_rpm), 0.5);
    // The pull went from idle to the limiter.
    QCOMPARE_LE(std::abs(s.front().w_engine / kRadPerRpm - p.idle_rpm), 1.0);
    QVERIFY(s.back().w_engine / kRadPerRpm >= p.limiter_rpm);
    QVERIFY(s.back().w_engine / kRadPerRpm < p.limiter_rpm + 20);
}

void TestVehicleModel::idealDrivetrainGivesTheEngineCurve_data()
{
    QTest::addColumn<VehicleParams>("p");
    VehicleParams ideal;
    ideal.efficiency = 1;
    ideal.engine_inertia = 0;
    ideal.loss_const = 0;
    ideal.loss_quad = 0;
    QTest::newRow("motorcycle") << ideal;
    VehicleParams small = ideal;
    small.peak_torque = 45;
    small.peak_torque_rpm = 5000;
    small.peak_power_rpm = 7500;
    small.limiter_rpm = 9000;
    small.idle_rpm = 1500;
    small.ratio = 60;
    QTest::newRow("small engine, short gear") << small;
    VehicleParams geared = ideal;
    geared.efficiency = 0.9;
    geared.engine_inertia = 0.12;
    QTest::newRow("chain and engine inertia") << geared;
}

// Without losses the roller sees the engine's torque peak, scaled by the efficiency and by the
// share of the roller in the inertia that the engine accelerates, and the power peak at its rpm.
void TestVehicleModel::idealDrivetrainGivesTheEngineCurve()
{
    QFETCH(VehicleParams, p);
    VehicleModel m(p);
    RunPull(m);
    const double gear = p.ratio * KmhPerRollerRpm(p.roller_diameter);
    const double share = p.roller_inertia / (p.roller_inertia + p.engine_inertia * gear * gear);
    const qx4sim::Truth &t = m.truth();
    QCOMPARE_LE(std::abs(t.peak_torque_nm - p.peak_torque * p.efficiency * share), 1e-3 * p.peak_torque);
    QCOMPARE_LE(std::abs(t.peak_torque_rpm - p.peak_torque_rpm), 5.0);
    QCOMPARE_LE(std::abs(t.peak_power_rpm - p.peak_power_rpm), 5.0);
    // Power is torque times speed: below the torque peak times the power peak's speed.
    const double w = p.peak_power_rpm * kRadPerRpm;
    QVERIFY(t.peak_power_w < t.peak_torque_nm * w);
    QVERIFY(t.peak_power_w > 0.7 * t.peak_torque_nm * w);
}

// Idle, full throttle to the limiter, declutched run-down on the roller's losses, one button
// press, braking and back to idle in gear.
void TestVehicleModel::riderRunsAFullPull()
{
    VehicleParams p;
    p.rundown_time = 2.0;
    VehicleModel m(p);
    m.RequestPull(1.0);
    std::vector<Phase> phases{m.phase()};
    int presses = 0;
    double max_rpm = 0;
    double idle_before_pull = -1;
    double rundown_start = -1;
    bool rundown_checked = false;
    for (int i = 0; i < 120 * VehicleModel::kStepsPerSecond; ++i) {
        m.Step();
        if (m.phase() != phases.back()) phases.push_back(m.phase());
        if (m.phase() == Phase::Pull && idle_before_pull < 0) idle_before_pull = m.time();
        max_rpm = std::max(max_rpm, m.engine_rpm());
        if (m.TakeButtonPress()) ++presses;
        if (m.phase() == Phase::Rundown && rundown_start < 0) rundown_start = m.time();
        if (m.phase() == Phase::Rundown && !rundown_checked && m.time() > rundown_start + 1) {
            // Declutched, the roller slows by its losses alone: the negative power an evaluation
            // of the run-down finds is the loss power.
            const double seen = p.roller_inertia * m.roller_alpha() * m.roller_omega();
            QVERIFY(seen < 0);
            QCOMPARE_LE(std::abs(seen + m.loss_power()), 1e-3 * m.loss_power());
            QVERIFY(m.engine_rpm() < m.gear_factor() * m.roller_rpm());
            rundown_checked = true;
        }
        if (phases.size() == 5) break;
    }
    const std::vector<Phase> expected{Phase::Idle, Phase::Pull, Phase::Rundown, Phase::Brake, Phase::Idle};
    QVERIFY(phases == expected);
    QVERIFY(rundown_checked);
    QCOMPARE(presses, 1);
    QCOMPARE(m.pulls_done(), 1);
    QCOMPARE_LE(std::abs(idle_before_pull - 1.0), 0.01);
    QVERIFY(max_rpm >= p.limiter_rpm && max_rpm < p.limiter_rpm + 20);
    QVERIFY(m.clutch_engaged());
    QCOMPARE_LE(std::abs(m.engine_rpm() - p.idle_rpm), 30.0);
    QCOMPARE_LE(std::abs(m.engine_rpm() - m.gear_factor() * m.roller_rpm()), 1e-6);
}

void TestVehicleModel::truthCurve_data()
{
    QTest::addColumn<double>("roller_inertia");
    QTest::addColumn<double>("engine_inertia");
    QTest::newRow("the default bench") << 4.6 << 0.04;
    QTest::newRow("a light roller, a heavy engine") << 2.5 << 0.2;
    QTest::newRow("no engine inertia") << 8.0 << 0.0;
}

// The truth curve of a pull: a point every 50 engine rpm from above the start to the limiter,
// power I alpha omega and the torque it makes at the crank (power / engine speed), its top
// where the truth's peak is, and the same with the engine's inertia on the roller in the
// proportion of the two inertias.
void TestVehicleModel::truthCurve()
{
    QFETCH(double, roller_inertia);
    QFETCH(double, engine_inertia);
    VehicleParams p;
    p.roller_inertia = roller_inertia;
    p.engine_inertia = engine_inertia;
    VehicleModel m(p);
    const std::vector<Sample> pull = RunPull(m);
    QVERIFY(pull.size() > 100);
    const qx4sim::Truth &t = m.truth();
    QCOMPARE(t.engine_inertia_at_roller, engine_inertia * m.gear_factor() * m.gear_factor());
    QVERIFY(!t.curve.empty());
    // (The first multiple of 50 above the engine speed the pull starts from, at idle.)
    QCOMPARE(std::fmod(t.curve.front().rpm, 50.0), 0.0);
    QVERIFY(t.curve.front().rpm > p.idle_rpm - 50 && t.curve.front().rpm <= p.idle_rpm + 50);
    QVERIFY(t.curve.back().rpm >= p.limiter_rpm - 50 && t.curve.back().rpm <= p.limiter_rpm);
    const double with_engine = (roller_inertia + t.engine_inertia_at_roller) / roller_inertia;
    const qx4sim::TruthPoint *top = &t.curve.front();
    for (std::size_t i = 0; i < t.curve.size(); ++i) {
        const qx4sim::TruthPoint &q = t.curve[i];
        QCOMPARE(q.rpm, t.curve.front().rpm + 50.0 * double(i));
        QCOMPARE_LE(std::abs(q.torque_nm * q.rpm * kRadPerRpm - q.power_w), 1e-6 * std::abs(q.power_w) + 1e-6);
        QCOMPARE_LE(std::abs(q.power_engine_w - with_engine * q.power_w), 1e-9 * std::abs(q.power_engine_w) + 1e-9);
        QCOMPARE_LE(std::abs(q.torque_engine_nm - with_engine * q.torque_nm), 1e-9 * std::abs(q.torque_engine_nm) + 1e-9);
        if (q.power_w > top->power_w)
            top = &q;
    }
    QCOMPARE_LE(std::abs(top->rpm - t.peak_power_rpm), 50.0);
    QCOMPARE_LE(t.peak_power_w - top->power_w, 1e-4 * t.peak_power_w);
}

QTEST_APPLESS_MAIN(TestVehicleModel)
#include "tst_vehicle_model.moc"
