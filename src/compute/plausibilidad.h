// What a roller can physically do: what the link uses to tell a period measurement that no
// roller could give from one it measured, and which stored values no roller gives at all.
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

// A roller value that no roller gives: not a number, infinite, below 0, or above the channel's
// maximum vmax (when one is set). A standing roller (0) and one at vmax are real values.
inline bool RodilloImposible(double rpm, double vmax)
{
    return !(rpm >= 0) || !(rpm <= 3.4e38) || (vmax > 0 && rpm > vmax);
}

// Rows 0..cuenta-1 of the roller column (column 0) that hold such a value. They are left out of
// the evaluation and counted; the stored samples stay as they are.
int64_t ContarImposibles(const Muestras &m, int64_t cuenta, double vmax);

} // namespace qx4
