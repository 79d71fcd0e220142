#include "runs/resumen_fila.h"

#include "base/numbers.h"
#include "base/textos.h"
#include "compute/histogram.h"

#include <cmath>

namespace qx4 {

DatosEnsayo DatosDeFila(const PisoEnsayos &n, int fila)
{
    DatosEnsayo d;
    d.fila = fila;
    d.valida = FilaValida(n, fila);
    d.cuenta = CLng(Val(CeldaDe(n, fila, col_muestras)));
    d.diametro = Val(CeldaDe(n, fila, col_diametro));
    d.relacion = Val(CeldaDe(n, fila, col_ratio));
    d.inercia = Val(CeldaDe(n, fila, col_inercia));
    d.inercia_equivalente = Val(CeldaDe(n, fila, col_ieq));
    d.des = Val(CeldaDe(n, fila, col_des));
    d.temperatura = Val(CeldaDe(n, fila, col_temp));
    d.presion = Val(CeldaDe(n, fila, col_presion));
    d.humedad = Val(CeldaDe(n, fila, col_humedad));
    d.canales = CeldaDe(n, fila, col_canales);
    if (d.valida)
        d.muestras_por_segundo = n.tabla->filas[size_t(fila)].muestras_por_segundo;
    return d;
}

void InicioProcesoFila(PisoEnsayos &n) { n.computo->InicioProceso(DatosDeFila(n, n.tabla->ensayo_actual)); }

CorreccionAtmosferica CorreccionDeFila(const PisoEnsayos &n, int fila)
{
    return CorreccionDe(n, Val(CeldaDe(n, fila, col_temp)), Val(CeldaDe(n, fila, col_presion)),
                        Val(CeldaDe(n, fila, col_humedad)));
}

void EscribirResumen(PisoEnsayos &n, int fila, const ResumenEnsayo &r)
{
    const auto &g = n.g;
    if (!FilaValida(n, fila))
        return;
    const int d_pot = n.canal.Decimales(n.canal.linea_canal2);
    const int d_par = n.canal.Decimales(n.canal.linea_canal3);
    // Whole part; a value no 64-bit integer can hold (absurd samples) keeps its float text.
    auto entero = [](float v) {
        if (!std::isfinite(v))
            return QStringLiteral("0");
        const double f = std::floor(double(v));
        return std::fabs(f) < 9.2e18 ? TextoCorto(int64_t(f)) : TextoCorto(float(f));
    };
    auto un_decimal = [](float v) { return TextoCorto(std::nearbyint(double(v) * 10) / 10); };

    // Without a ratio there is no engine speed: what stands on the engine side (torque at the
    // engine, positions on the engine-rpm axis) is not available, and says so.
    const bool sin_relacion = Val(CeldaDe(n, fila, col_ratio)) == 0;
    const bool x_nd = sin_relacion && g.optX == 2, par_nd = sin_relacion && g.parmotor;
    const QString nd = n.T(txt::kWordNoRatio).isEmpty() ? QStringLiteral("n/a: no ratio") : n.T(txt::kWordNoRatio);
    auto en_x = [&](float x) { return x_nd ? nd : un_decimal(x); };

    n.tabla->filas[size_t(fila)].picos = {true, r.cero_retardo, r.pot_max, r.x_pot_max, r.par_max, r.x_par_max};
    EscribirCelda(n, fila, col_max_vel, entero(r.vel_max));
    EscribirCelda(n, fila, col_max_rpm_motor, entero(r.rpm_motor_max));
    EscribirCelda(n, fila, col_pot_max, FormatoDecimal(r.pot_max, d_pot) + QStringLiteral(" / ") + en_x(r.x_pot_max));
    if (g.perdidas)
        EscribirCelda(n, fila, col_27, FormatoDecimal(double(r.pot_max) - r.pot_perdidas, d_pot));
    if (r.energia > 0)
        EscribirCelda(n, fila, col_17, FormatoDecimal(g.pesoVehiculo * 400.0 / r.energia, 1));
    EscribirCelda(n, fila, col_par_max,
                  par_nd ? nd : FormatoDecimal(r.par_max, d_par) + QStringLiteral(" / ") + en_x(r.x_par_max));
    if (g.perdidas)
        EscribirCelda(n, fila, col_28, par_nd ? nd : FormatoDecimal(double(r.par_max) - r.par_perdidas, d_par));
}

void ResultadosFila(PisoEnsayos &n) { EscribirResumen(n, n.tabla->ensayo_actual, n.computo->ResultadosEnsayo()); }

void CalcularHistograma(HistogramaRelacion &h, const PisoEnsayos &n)
{
    const Muestras *m = MatrizDe(n, n.tabla->ensayo_actual);
    static const Muestras vacia;
    CalcularHistograma(h, n, m ? *m : vacia);
}

void CalcularHistograma(HistogramaRelacion &h, const PisoEnsayos &n, const Muestras &m)
{
    h.Calcular(m, DatosDeFila(n, n.tabla->ensayo_actual));
}

} // namespace qx4
