/*
 * Carries one test between the table and the computation. A row's values go in as DatosEnsayo when
 * InicioProcesoFila starts a pass; once the samples have been processed, ResultadosFila takes the
 * summary, keeps it in the row and writes its texts into the cells. Both ends work on
 * ensayo_actual, so it must stay on the same row in between. The numbers are kept beside the
 * texts, which lets TextosDeFila format them again under later settings.
 */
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
    const FilaEnsayo &f = FilaDe(n, fila);
    d.cuenta = f.Cuenta();
    d.diametro = f.Diametro();
    d.relacion = f.Ratio();
    d.inercia = f.Inercia();
    d.inercia_equivalente = f.InerciaEquivalente();
    d.des = f.Des();
    d.temperatura = f.Temperatura();
    d.presion = f.Presion();
    d.humedad = f.Humedad();
    d.canales = f.celda[col_canales];
    // Row 0 holds the headers and is not valid: it keeps the default sample rate of DatosEnsayo.
    if (d.valida)
        d.muestras_por_segundo = n.tabla->filas[size_t(fila)].muestras_por_segundo;
    return d;
}

void InicioProcesoFila(PisoEnsayos &n) { n.computo->InicioProceso(DatosDeFila(n, n.tabla->ensayo_actual)); }

CorreccionAtmosferica CorreccionDeFila(const PisoEnsayos &n, int fila)
{
    const FilaEnsayo &f = FilaDe(n, fila);
    return CorreccionDe(n, f.Temperatura(), f.Presion(), f.Humedad());
}

TextosResumen FormatoResumen(const PisoEnsayos &n, int fila, const ResumenEnsayo &r)
{
    const auto &g = n.g;
    const int d_pot = n.canal.Decimales(n.canal.linea_canal2);
    const int d_par = n.canal.Decimales(n.canal.linea_canal3);
    // Whole part; a value no 64-bit integer can hold (absurd samples) keeps its float text.
    auto entero = [](float v) {
        if (!std::isfinite(v))
            return QStringLiteral("0");
        // Rounds down, so 99.9 gives 99 and -0.5 gives -1. The limit of 9.2e18 lies just under
        // 2^63, beyond which the cast to int64_t is undefined.
        const double f = std::floor(double(v));
        return std::fabs(f) < 9.2e18 ? TextoCorto(int64_t(f)) : TextoCorto(float(f));
    };
    // Under the default rounding mode a tie goes to the even digit: 12.25 becomes 122.5, then 122,
    // and shows as 12.2.
    auto un_decimal = [](float v) { return TextoCorto(std::nearbyint(double(v) * 10) / 10); };

    // Without a ratio there is no engine speed: what stands on the engine side (torque at the
    // engine, positions on the engine-rpm axis) is not available, and says so.
    const bool sin_relacion = FilaDe(n, fila).Ratio() == 0;
    const bool x_nd = sin_relacion && g.optX == 2, par_nd = sin_relacion && g.parmotor;
    const QString nd = n.T(txt::kWordNoRatio).isEmpty() ? QStringLiteral("n/a: no ratio") : n.T(txt::kWordNoRatio);
    auto en_x = [&](float x) { return x_nd ? nd : un_decimal(x); };

    TextosResumen t;
    t.vel = entero(r.vel_max);
    t.rpm_motor = entero(r.rpm_motor_max);
    t.pot = FormatoDecimal(r.pot_max, d_pot);
    t.x_pot = en_x(r.x_pot_max);
    t.pot_perdidas = FormatoDecimal(double(r.pot_max) - r.pot_perdidas, d_pot);
    // The test also keeps the division from meeting a zero. With a weight of 200 and an energy of
    // 16000 the text is 5.0.
    if (r.energia > 0)
        t.aceleracion = FormatoDecimal(g.pesoVehiculo * 400.0 / r.energia, 1);
    if (par_nd) {
        // x_par stays empty here, so Celda gives the notice alone, without " / ".
        t.par = nd;
        t.par_perdidas = nd;
    } else {
        t.par = FormatoDecimal(r.par_max, d_par);
        t.x_par = en_x(r.x_par_max);
        t.par_perdidas = FormatoDecimal(double(r.par_max) - r.par_perdidas, d_par);
    }
    return t;
}

TextosResumen TextosDeFila(const PisoEnsayos &n, int fila)
{
    if (!FilaValida(n, fila) || !n.tabla->filas[size_t(fila)].evaluado)
        return {};
    return FormatoResumen(n, fila, n.tabla->filas[size_t(fila)].resumen);
}

void EscribirResumen(PisoEnsayos &n, int fila, const ResumenEnsayo &r)
{
    // EscribirCelda by itself would accept row 0 and overwrite the headers.
    if (!FilaValida(n, fila))
        return;
    FilaEnsayo &f = n.tabla->filas[size_t(fila)];
    f.evaluado = true;
    f.resumen = r;
    const TextosResumen t = FormatoResumen(n, fila, r);
    EscribirCelda(n, fila, col_max_vel, t.vel);
    EscribirCelda(n, fila, col_max_rpm_motor, t.rpm_motor);
    EscribirCelda(n, fila, col_pot_max, TextosResumen::Celda(t.pot, t.x_pot));
    // Without losses shown the loss cells keep what they held, and so does the acceleration
    // value without energy.
    if (n.g.perdidas)
        EscribirCelda(n, fila, col_27, t.pot_perdidas);
    if (!t.aceleracion.isEmpty())
        EscribirCelda(n, fila, col_17, t.aceleracion);
    EscribirCelda(n, fila, col_par_max, TextosResumen::Celda(t.par, t.x_par));
    if (n.g.perdidas)
        EscribirCelda(n, fila, col_28, t.par_perdidas);
}

void ResultadosFila(PisoEnsayos &n) { EscribirResumen(n, n.tabla->ensayo_actual, n.computo->ResultadosEnsayo()); }

void CalcularHistograma(HistogramaRelacion &h, const PisoEnsayos &n)
{
    // Row 1 has its matrix at index 0 of the store; a row without one is computed over the empty
    // matrix.
    const Muestras *m = MatrizDe(n, n.tabla->ensayo_actual);
    static const Muestras vacia;
    CalcularHistograma(h, n, m ? *m : vacia);
}

void CalcularHistograma(HistogramaRelacion &h, const PisoEnsayos &n, const Muestras &m)
{
    // The ratio, diameter and other values come from ensayo_actual whatever matrix is given, so m
    // must belong to that row.
    h.Calcular(m, DatosDeFila(n, n.tabla->ensayo_actual));
}

} // namespace qx4
