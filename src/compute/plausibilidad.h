// What a roller can physically do: samples beyond it are line noise or a damaged file, and are
// dropped (the previous value stands in), as samples that are not numbers are.
#pragma once

#include <cstdint>

namespace qx4 {

class Muestras;

// The strongest vehicle the bench can see, with margin: no more torque than this on the roller
// and no more power, accelerating or braking.
constexpr double kParMaximoRodillo = 6000;      // N m
constexpr double kPotenciaMaximaRodillo = 1.5e6; // W
// After this many dropped samples in a row the new level is real (a roller that was stopped by
// hand, a sensor that came back): it is taken.
constexpr int kMaxDescartadas = 5;

// Largest change of roller rpm within dt seconds, from rpm0, for a roller of this inertia.
double SaltoMaximoRpm(double inercia, double rpm0, double dt);

// One roller value against the last one taken. A standing roller (0) may start or stop at
// once: the unit sends 0 for it on purpose. NaN, infinity and values beyond vmax never pass.
bool RodilloPosible(double rpm, double anterior, double vmax, double inercia, double dt);

// Keeps a run of roller samples to what a roller can do.
class FiltroRodillo {
public:
    FiltroRodillo(double vmax, double inercia, double dt) : vmax_(vmax), inercia_(inercia), dt_(dt) {}
    // The value to use: v itself, or the last one taken when v is impossible.
    float Filtrar(float v);
    void Reiniciar(float anterior) { anterior_ = anterior, seguidas_ = 0; }
    void Ajustar(double vmax, double inercia, double dt) { vmax_ = vmax, inercia_ = inercia, dt_ = dt; }
    int64_t descartadas = 0;

private:
    double vmax_, inercia_, dt_;
    float anterior_ = 0;
    int seguidas_ = 0;
};

// The roller column (column 0) of a stored test, rows 0..cuenta-1: impossible values dropped
// as above, then short spikes that stand out of the curve around them by more than two of its steps there (a corrupted measurement
// that a physical bound alone lets through) replaced by the curve's median there. Returns the
// samples changed.
int64_t DepurarRodillo(Muestras &m, int64_t cuenta, double vmax, double inercia, double dt);

} // namespace qx4
