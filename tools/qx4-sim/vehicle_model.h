// A vehicle on an inertial roller: engine, gearbox and clutch, drivetrain losses, the roller
// with its rolling and air losses, and a rider who idles, pulls, lets it run down and brakes.
// Plain C++ so that it runs in a test without a pseudo-terminal.
#pragma once

#include <cstdint>
#include <vector>

namespace qx4sim {

struct VehicleParams {
    // Roller
    double roller_inertia = 4.6;     // kg m2
    double roller_diameter = 325.0;  // mm
    double loss_const = 4.0;         // N m on the roller: tyre rolling and bearings
    double loss_quad = 6e-5;         // N m per (rad/s)^2 on the roller: air on roller and wheel
    // Drivetrain
    double ratio = 40.0;             // engine rpm per km/h of roller surface
    double efficiency = 0.92;        // chain and gearbox
    double engine_inertia = 0.04;    // kg m2 at the crank (engine, clutch, gearbox input)
    // Engine
    double peak_torque = 110.0;      // N m at the crank, full throttle
    double peak_torque_rpm = 6500.0;
    double peak_power_rpm = 9000.0;
    double limiter_rpm = 10500.0;
    double idle_rpm = 2000.0;        // held by the rider in gear before a pull, and declutched
    double engine_drag = 15.0;       // N m of pumping and friction at the limiter, throttle shut
    // Rider
    double rundown_time = 4.0;       // s declutched after the limiter before the button
    double brake_decel = 40.0;       // rad/s2 on the roller when braking after a run-down
};

// One point of the truth curve, at an engine speed of the pull.
struct TruthPoint {
    double rpm = 0;        // engine rpm (roller speed through the fixed ratio)
    double power_w = 0;    // I_roller * alpha * omega
    double torque_nm = 0;  // I_roller * alpha referred to the crank
    // The same with the engine's inertia added to the roller's, referred to the roller
    // (engine_inertia * gear^2), as a displacement compensation of that inertia counts it.
    double power_engine_w = 0;
    double torque_engine_nm = 0;
};

// What an ideal evaluation of the roller sees over the run: P = I_roller * alpha * omega, and the
// same acceleration referred to the crank through the fixed ratio.
struct Truth {
    double peak_power_w = 0;
    double peak_power_rpm = 0;   // engine rpm where the power peaked
    double peak_torque_nm = 0;
    double peak_torque_rpm = 0;
    // The engine's inertia referred to the roller (kg m2): what the test's engine inertia must
    // hold for the displacement compensation to count the engine as the model does.
    double engine_inertia_at_roller = 0;
    // The last pull, every kCurveStep engine rpm from the first multiple above its start to
    // the limiter.
    static constexpr double kCurveStep = 50;
    std::vector<TruthPoint> curve;
};

enum class Phase { Idle, Pull, Rundown, Brake };
const char *PhaseName(Phase p);

// Checks the parameters for values the model cannot work with; empty when fine.
const char *CheckParams(const VehicleParams &p);

class VehicleModel {
public:
    static constexpr int kStepsPerSecond = 8000;
    static constexpr double kStep = 1.0 / kStepsPerSecond;

    explicit VehicleModel(const VehicleParams &p);

    // Advances the model by kStep.
    void Step();

    // Starts a pull after `delay` seconds of idling; a pull asked for while one is under way
    // waits until the rider is back at idle.
    void RequestPull(double delay = 0.0);
    bool PullPending() const { return pull_pending_; }
    // True once per button press of the rider (at the end of a run-down).
    bool TakeButtonPress();

    const VehicleParams &params() const { return p_; }
    std::int64_t step_count() const { return steps_; }
    double time() const { return double(steps_) * kStep; }
    Phase phase() const { return phase_; }
    bool clutch_engaged() const { return phase_ == Phase::Idle || phase_ == Phase::Pull; }

    double roller_omega() const { return roller_omega_; }   // rad/s
    double roller_angle() const { return roller_angle_; }   // rad, from the start
    double roller_alpha() const { return roller_alpha_; }   // rad/s2 during the last step
    double roller_rpm() const;
    double engine_omega() const { return engine_omega_; }
    double engine_rpm() const;
    double throttle() const { return throttle_; }           // 0..1
    double speed_kmh() const;

    // Engine rpm per roller rpm (the gear, as the program's fixed ratio gives it).
    double gear_factor() const { return gear_; }
    // Mean over the last step of the power that reached the roller through the wheel, of the
    // roller's losses and brake, and of the power the engine produced at the crank (W).
    double drive_power() const { return drive_power_; }
    double loss_power() const { return loss_power_; }
    double crank_power() const { return crank_power_; }

    double FullThrottleTorque(double rpm) const;
    double EngineTorque(double rpm, double throttle) const;
    double LossTorque(double omega) const;

    const Truth &truth() const { return truth_; }
    int pulls_done() const { return pulls_done_; }

private:
    double DragTorque(double rpm) const;
    double ThrottleFor(double torque, double rpm) const;
    double GovernorThrottle(double target_omega, double inertia, double load_at_crank) const;
    void Rider();

    VehicleParams p_;
    double gear_;          // omega_engine / omega_roller when the clutch is in
    double curve_c_;       // shape of the full-throttle curve
    std::int64_t steps_ = 0;
    Phase phase_ = Phase::Idle;
    double phase_time_ = 0;
    bool pull_pending_ = false;
    double pull_idle_ = 0;  // s of idling the pending pull asked for
    double pull_at_ = 0;
    bool button_ = false;
    int pulls_done_ = 0;

    double roller_omega_ = 0;
    double roller_angle_ = 0;
    double roller_alpha_ = 0;
    double engine_omega_ = 0;
    double throttle_ = 0;
    double throttle_cmd_ = 0;
    double brake_torque_ = 0;
    double drive_power_ = 0;
    double loss_power_ = 0;
    double crank_power_ = 0;
    double curve_next_rpm_ = 0;  // engine rpm of the next point of the truth curve
    TruthPoint last_point_;      // the previous step's values, to interpolate the curve's points
    Truth truth_;
};

// km/h of roller surface per roller rpm, as the program computes it.
double KmhPerRollerRpm(double diameter_mm);

}  // namespace qx4sim
