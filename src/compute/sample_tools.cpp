/*
 * Walks one column forward in place, measuring each sample against the last accepted value.
 */
#include "compute/sample_tools.h"

#include "base/samples.h"

#include <algorithm>

namespace qx4 {

void FiltroEncendido(Muestras &m, int columna, int cuenta)
{
    if (columna < 0 || columna >= m.columnas())
        return;
    double retenido = m.Leer(4, columna);
    int rechazados = 0;
    const int64_t hasta = std::min<int64_t>(int64_t(cuenta) - 2, int64_t(m.filas()) - 1);
    for (int64_t i = 4; i <= hasta; ++i) {
        const double v = m(i, columna);
        const bool plausible = v * 1.6 > retenido && v * 0.6 < retenido;
        // With 3000 held, values between 1875 and 5000 pass; a fourth outlier in a row is
        // accepted, so a real jump gets through.
        if (!plausible && rechazados <= 2) {
            ++rechazados;
        } else {
            retenido = v;
            rechazados = 0;
        }
        m(i, columna) = float(retenido);
    }
}

} // namespace qx4
