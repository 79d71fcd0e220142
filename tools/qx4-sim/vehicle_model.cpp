/*
 * Steps a vehicle on an inertial roller through time and records what an ideal evaluation of the
 * run would find. Each Step lets Rider pick phase, throttle command and brake from the state the
 * previous step left, then turns the throttle into torque, moves both speeds and updates the
 * truth. The phases go round from Idle through Pull, Rundown and Brake back to Idle; engine and
 * roller turn as one body in the first two and separately in the others. The constructor does not
 * test its parameters, so CheckParams has to pass first.
 */
#include "vehicle_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qx4sim {

namespace {
constexpr double kRpmToRad = 2.0 * std::numbers::pi / 60.0;
constexpr double kThrottleRate = 1.0 / 0.15;  // a wrist opens the throttle fully in 0.15 s
constexpr double kGovernorTime = 0.25;        // how fast the rider corrects the idle speed
constexpr double kMaxPull = 60.0;             // gives up a pull that never reaches the limiter
}  // namespace

const char *PhaseName(Phase p)
{
    switch (p) {
    case Phase::Idle: return "idle";
    case Phase::Pull: return "pull";
    case Phase::Rundown: return "rundown";
    case Phase::Brake: return "brake";
    }
    return "?";
}

double KmhPerRollerRpm(double diameter_mm)
{
    // Circumference in metres times turns per second, times 3.6 for km/h: 325 mm gives about
    // 0.0613 km/h per rpm.
    return diameter_mm / 1000.0 * std::numbers::pi / 60.0 * 3.6;
}

const char *CheckParams(const VehicleParams &p)
{
    // Negated comparisons refuse a NaN too, since it fails every comparison. The first test that
    // fails decides the message.
    if (!(p.roller_inertia > 0)) return "the roller inertia must be above 0";
    if (!(p.roller_diameter > 0)) return "the roller diameter must be above 0";
    if (!(p.ratio > 0)) return "the ratio must be above 0";
    if (!(p.efficiency > 0 && p.efficiency <= 1)) return "the efficiency must lie in (0, 1]";
    if (!(p.engine_inertia >= 0)) return "the engine inertia must not be negative";
    if (!(p.peak_torque > 0)) return "the peak torque must be above 0";
    // The strict order also keeps the divisor of curve_c_ in the constructor above 0.
    if (!(p.idle_rpm > 0 && p.idle_rpm < p.peak_torque_rpm && p.peak_torque_rpm < p.peak_power_rpm
          && p.peak_power_rpm < p.limiter_rpm))
        return "the speeds must rise: 0 < idle < peak torque < peak power < limiter";
    if (!(p.engine_drag >= 0)) return "the engine drag must not be negative";
    if (!(p.loss_const >= 0 && p.loss_quad >= 0)) return "the losses must not be negative";
    if (!(p.brake_decel > 0)) return "the braking deceleration must be above 0";
    if (!(p.rundown_time >= 0)) return "the run-down time must not be negative";
    return "";
}

VehicleModel::VehicleModel(const VehicleParams &p) : p_(p)
{
    // With the defaults 40 * 0.06126 gives 2.45 engine turns per roller turn. An inertia at the
    // crank counts with the square of that at the roller, so 0.04 becomes about 0.24 kg m2.
    gear_ = p_.ratio * KmhPerRollerRpm(p_.roller_diameter);
    truth_.engine_inertia_at_roller = p_.engine_inertia * gear_ * gear_;
    // Parabola around the torque peak whose power (torque x rpm) peaks at peak_power_rpm.
    const double a = p_.peak_power_rpm - p_.peak_torque_rpm;
    // Setting the derivative of rpm * (1 - c * d * d) to 0 at the power peak gives this c. For
    // 6500 and 9000 rpm a is 2500 and c is 1 / 51.25e6, which leaves 88 % of the peak torque at
    // 9000 rpm.
    curve_c_ = 1.0 / (a * a + 2.0 * p_.peak_power_rpm * a);

    // Start steady at idle in gear.
    engine_omega_ = p_.idle_rpm * kRpmToRad;
    roller_omega_ = engine_omega_ / gear_;
    // GovernorThrottle reads engine_omega_, so that is set before. Target and speed are equal
    // here, the acceleration term vanishes and an inertia of 0 will do.
    throttle_ = throttle_cmd_ = GovernorThrottle(engine_omega_, 0, LossTorque(roller_omega_) / gear_);
}

double VehicleModel::roller_rpm() const { return roller_omega_ / kRpmToRad; }
double VehicleModel::engine_rpm() const { return engine_omega_ / kRpmToRad; }
double VehicleModel::speed_kmh() const { return roller_rpm() * KmhPerRollerRpm(p_.roller_diameter); }

double VehicleModel::FullThrottleTorque(double rpm) const
{
    const double d = rpm - p_.peak_torque_rpm;
    return std::max(0.0, p_.peak_torque * (1.0 - curve_c_ * d * d));
}

double VehicleModel::DragTorque(double rpm) const
{
    // Rises in a line from 30 % of engine_drag at standstill to the whole of it at the limiter,
    // 4.5 to 15 N m with the defaults.
    return p_.engine_drag * (0.3 + 0.7 * std::max(0.0, rpm) / p_.limiter_rpm);
}

double VehicleModel::EngineTorque(double rpm, double throttle) const
{
    if (rpm >= p_.limiter_rpm)  // ignition cut
        return -DragTorque(rpm);
    return throttle * FullThrottleTorque(rpm) - (1.0 - throttle) * DragTorque(rpm);
}

double VehicleModel::ThrottleFor(double torque, double rpm) const
{
    const double drag = DragTorque(rpm);
    const double span = FullThrottleTorque(rpm) + drag;
    // With neither torque nor drag the throttle has no effect, and the division below would be by
    // 0.
    if (span <= 0) return 0;
    // EngineTorque below the limiter, solved for the throttle. Holding 1.8 N m at 2000 rpm takes
    // (1.8 + 6.5) / (66.5 + 6.5), about 0.11; a torque out of reach ends at 0 or 1.
    return std::clamp((torque + drag) / span, 0.0, 1.0);
}

double VehicleModel::LossTorque(double omega) const
{
    // No loss at rest, or the constant part would act on a roller that does not turn.
    return omega > 0 ? p_.loss_const + p_.loss_quad * omega * omega : 0.0;
}

// The throttle that brings the engine to target_omega with the time constant of the rider,
// given the inertia at the crank and the load torque at the crank.
double VehicleModel::GovernorThrottle(double target_omega, double inertia, double load_at_crank) const
{
    const double alpha = (target_omega - engine_omega_) / kGovernorTime;
    return ThrottleFor(inertia * alpha + load_at_crank, engine_omega_ / kRpmToRad);
}

void VehicleModel::RequestPull(double delay)
{
    pull_pending_ = true;
    // Kept beside pull_at_ because Rider needs the delay again when the request falls into a run.
    // A second request replaces one still pending.
    pull_idle_ = std::max(0.0, delay);
    pull_at_ = time() + pull_idle_;
}

bool VehicleModel::TakeButtonPress()
{
    const bool b = button_;
    button_ = false;
    return b;
}

void VehicleModel::Rider()
{
    const double idle_omega = p_.idle_rpm * kRpmToRad;
    brake_torque_ = 0;
    switch (phase_) {
    case Phase::Idle:
        if (pull_pending_ && time() >= pull_at_) {
            pull_pending_ = false;
            phase_ = Phase::Pull;
            truth_.curve.clear();
            // 0 tells Step that the first point of the new curve is still to be chosen.
            curve_next_rpm_ = 0;
            phase_time_ = 0;
            throttle_cmd_ = 1;
            break;
        }
        {
            const double k2 = gear_ * gear_;
            // Both inertias as the crank feels them, about 0.81 kg m2 with the defaults. Inertia
            // and load are divided by the efficiency below because Step passes on just that share
            // of a driving torque.
            const double inertia = (p_.roller_inertia + p_.engine_inertia * k2) / k2;
            const double load = LossTorque(roller_omega_) / gear_;
            throttle_cmd_ = GovernorThrottle(idle_omega, inertia / p_.efficiency, load / p_.efficiency);
        }
        break;
    case Phase::Pull:
        throttle_cmd_ = 1;
        if (engine_rpm() >= p_.limiter_rpm || phase_time_ >= kMaxPull) {
            // Clutch in, throttle shut: the roller runs down on its own losses.
            phase_ = Phase::Rundown;
            phase_time_ = 0;
            ++pulls_done_;
        }
        break;
    case Phase::Rundown:
        throttle_cmd_ = GovernorThrottle(idle_omega, p_.engine_inertia, 0);
        if (phase_time_ >= p_.rundown_time) {
            // Stays set until TakeButtonPress collects it.
            button_ = true;
            phase_ = Phase::Brake;
            phase_time_ = 0;
        }
        break;
    case Phase::Brake:
        throttle_cmd_ = GovernorThrottle(idle_omega, p_.engine_inertia, 0);
        if (roller_omega_ * gear_ <= idle_omega) {
            // Back in gear at idle; the clutch shares the momentum of both sides.
            const double k = gear_;
            const double i_tot = p_.roller_inertia + p_.engine_inertia * k * k;
            roller_omega_ = (p_.roller_inertia * roller_omega_ + p_.engine_inertia * k * engine_omega_) / i_tot;
            engine_omega_ = roller_omega_ * k;
            phase_ = Phase::Idle;
            phase_time_ = 0;
            // A pull asked for meanwhile still gets its idling first.
            if (pull_pending_) pull_at_ = std::max(pull_at_, time() + pull_idle_);
        } else {
            // 40 rad/s2 on 4.6 kg m2 makes 184 N m; Step adds the losses on top.
            brake_torque_ = p_.brake_decel * p_.roller_inertia;
        }
        break;
    }
}

void VehicleModel::Step()
{
    Rider();

    const double dt = kStep;
    const double step = kThrottleRate * dt;
    throttle_ = std::clamp(throttle_cmd_, throttle_ - step, throttle_ + step);

    const double w0 = roller_omega_;
    const double we0 = engine_omega_;
    const double torque = EngineTorque(engine_rpm(), throttle_);
    const double resist = LossTorque(w0) + brake_torque_;
    double drive = 0;
    double w1;
    double we1;
    if (clutch_engaged()) {
        // A braking engine makes the roller supply the gearbox loss too, hence the division: at
        // 0.92, -10 N m at the crank counts as -10.9.
        drive = gear_ * torque * (torque >= 0 ? p_.efficiency : 1.0 / p_.efficiency);
        const double inertia = p_.roller_inertia + p_.engine_inertia * gear_ * gear_;
        w1 = std::max(0.0, w0 + (drive - resist) / inertia * dt);
        we1 = w1 * gear_;
    } else {
        w1 = std::max(0.0, w0 - resist / p_.roller_inertia * dt);
        if (p_.engine_inertia > 0)
            we1 = std::max(0.0, we0 + torque / p_.engine_inertia * dt);
        else
            we1 = p_.idle_rpm * kRpmToRad;  // a weightless engine sits at idle at once
    }

    // With the mean speed, the power further down equals the change of the roller's kinetic energy
    // over the step divided by dt.
    const double w_mean = 0.5 * (w0 + w1);
    roller_alpha_ = (w1 - w0) / dt;
    roller_angle_ += w_mean * dt;
    roller_omega_ = w1;
    engine_omega_ = we1;
    drive_power_ = drive * w_mean;
    loss_power_ = resist * w_mean;
    crank_power_ = torque * 0.5 * (we0 + we1);
    ++steps_;
    phase_time_ += dt;

    const double power = p_.roller_inertia * roller_alpha_ * w_mean;
    const double engine_torque = p_.roller_inertia * roller_alpha_ / gear_;
    const double rpm = w_mean * gear_ / kRpmToRad;
    // The peaks hold over all pulls of the model, while the curve starts afresh with each one.
    if (power > truth_.peak_power_w) {
        truth_.peak_power_w = power;
        truth_.peak_power_rpm = rpm;
    }
    if (engine_torque > truth_.peak_torque_nm) {
        truth_.peak_torque_nm = engine_torque;
        truth_.peak_torque_rpm = rpm;
    }

    // The curve of the pull: each multiple of the step the engine speed passes, interpolated
    // between the two steps around it.
    const double with_engine = (p_.roller_inertia + truth_.engine_inertia_at_roller) / p_.roller_inertia;
    const TruthPoint now{rpm, power, engine_torque, power * with_engine, engine_torque * with_engine};
    if (phase_ == Phase::Pull) {
        if (curve_next_rpm_ == 0) {
            // Takes the next multiple even when the speed sits on one: 2000 and 2003 rpm both give
            // 2050.
            curve_next_rpm_ = (std::floor(rpm / Truth::kCurveStep) + 1) * Truth::kCurveStep;
        } else {
            // The test for a rising speed keeps the divisor of f above 0. The loop covers a step
            // that passes several multiples.
            while (rpm >= curve_next_rpm_ && curve_next_rpm_ <= p_.limiter_rpm && rpm > last_point_.rpm) {
                const double f = (curve_next_rpm_ - last_point_.rpm) / (rpm - last_point_.rpm);
                auto mix = [f](double a, double b) { return a + f * (b - a); };
                truth_.curve.push_back({curve_next_rpm_, mix(last_point_.power_w, now.power_w),
                                        mix(last_point_.torque_nm, now.torque_nm),
                                        mix(last_point_.power_engine_w, now.power_engine_w),
                                        mix(last_point_.torque_engine_nm, now.torque_engine_nm)});
                curve_next_rpm_ += Truth::kCurveStep;
            }
        }
    }
    last_point_ = now;
}

}  // namespace qx4sim
