/*
 * Tests the run and roller settings one after another and gathers a message for each that fails.
 * No test returns early, so several bad settings are reported together; an empty list means none
 * failed.
 */
#include "base/validacion_ajustes.h"

#include "base/global_state.h"
#include "base/numbers.h"

namespace qx4 {

QStringList AjustesImposibles(const GlobalState &g)
{
    QStringList m;
    // The three-text arg() substitutes in one pass, so a percent sign inside a value is not
    // expanded again.
    auto mal = [&](const char *clave, const QString &valor, const char *por_que) {
        m << QStringLiteral("Setting %1 = %2: %3.").arg(QLatin1String(clave), valor, QLatin1String(por_que));
    };
    if (g.maxensayo <= 0)
        mal("main/maxensayo", TextoCorto(g.maxensayo), "a run must be allowed at least one sample; no run can be recorded");
    else if (g.maxensayo > kMaxEnsayoTope)
        mal("main/maxensayo", TextoCorto(g.maxensayo), "longer than a day at 200 samples per second; runs stop at the memory the program can hold");
    if (g.dientes <= 0)
        mal("main/dientes", TextoCorto(g.dientes), "the roller's sensor wheel needs at least one tooth; no roller speed can be measured");
    if (g.prescalar <= 0)
        mal("main/prescalar", TextoCorto(g.prescalar), "the prescaler must be at least 1; no roller speed can be measured");
    // Written as a negated comparison so that a NaN is reported too; a test for <= 0 would let it
    // through.
    if (!(g.diametro > 0))
        mal("main/diametro", TextoCorto(g.diametro), "the roller diameter must be above 0 mm; no road speed can be computed");
    if (!(g.inercia_banco > 0))
        mal("main/inercia", TextoCorto(g.inercia_banco), "the roller inertia must be above 0; every power and torque would be 0");
    return m;
}

} // namespace qx4
