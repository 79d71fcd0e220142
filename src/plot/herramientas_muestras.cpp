#include "plot/herramientas_muestras.h"

#include "base/channel_table.h"
#include "base/numbers.h"
#include "base/textos.h"
#include "compute/proceso.h"
#include "compute/sample_tools.h"
#include "plot/piso_graficos.h"
#include "plot/plot.h"
#include "runs/resumen_fila.h"

#include <algorithm>
#include <cmath>

namespace qx4 {

namespace {

int ColumnaRPM(const TablaCanales &t)
{
    return t.linea_canal1 >= 0 && t.linea_canal1 < kMaxCanales ? t.columna_canal[size_t(t.linea_canal1)] : -1;
}

} // namespace

HerramientasMuestras::HerramientasMuestras(PisoGraficos &nucleo) : n(nucleo) {}

void HerramientasMuestras::RecalcularRPM()
{
    auto &t = *n.tabla;
    if (t.num_ensayos < 1)
        return;
    if (!n.Preguntar(txt::kMsgRecalc, Icono::Aviso))
        return;
    const int fila = t.ensayo_actual;
    if (!FilaValida(n, fila))
        return;
    // The chosen test's own samples: after a redraw the working matrix holds the last test drawn.
    t.CargarMuestras(fila);
    InicioProcesoFila(n); // factorRPM of this test, and its channel map

    const QString lista = CeldaDe(n, fila, col_canales);
    if (!lista.contains(u'1')) {
        // The engine rpm gets the column the channel map gives it; the channels after it move
        // one column on, so that none of them is overwritten.
        const TablaCanales viejo = n.canal;
        const QString nueva = lista + u'1';
        TablaCanales nuevo = n.canal;
        const int usadas = MapaCanales(nuevo, nueva);
        Muestras m2;
        const int64_t columnas = std::max<int64_t>(n.muestras.columnas(), std::max<int64_t>(usadas, nueva.size() + 1));
        if (m2.Redimensionar(n.muestras.filas(), columnas)) {
            for (int c = 0; c < kMaxCanales; ++c) {
                const int de = viejo.columna_canal[size_t(c)], a = nuevo.columna_canal[size_t(c)];
                if (de < 0 || a < 0)
                    continue;
                for (int64_t i = 0; i < n.muestras.filas(); ++i)
                    m2.Escribir(i, a, n.muestras.Leer(i, de));
            }
            n.muestras = std::move(m2);
        }
        EscribirCelda(n, fila, col_canales, nueva);
        MapaCanales(n.canal, nueva);
    }

    const int c1 = ColumnaRPM(n.canal);
    const int64_t cuenta = FilaDe(n, fila).Cuenta();
    const int64_t hasta = std::min<int64_t>(cuenta, n.muestras.filas());
    const float factor = n.computo->factorRPM;
    for (int64_t i = 0; i < hasta && c1 >= 0; ++i) {
        // factorRPM turns roller rpm into engine rpm in either unit system (the ratio is kept
        // per km/h), so no mph factor belongs here.
        const float rpm = factor * n.muestras(i, 0);
        n.muestras.Escribir(i, c1, rpm);
        if (n.g.autoscale && std::isfinite(rpm) && std::floor(rpm) > n.g.MAX_RPM_MOTOR)
            n.g.MAX_RPM_MOTOR = CLng(std::floor(rpm));
    }

    t.ensayo_actual = fila;
    t.GuardarMuestras();
    n.graficos->RedibujarTodo();
}

void HerramientasMuestras::FiltrarEncendido()
{
    auto &t = *n.tabla;
    if (t.num_ensayos < 1)
        return;
    mnFiltrar_checked = !mnFiltrar_checked;
    const int fila = FilaValida(n, t.fila_actual) ? t.fila_actual : t.ensayo_actual;
    if (!FilaValida(n, fila))
        return;
    t.ensayo_actual = fila;
    const int64_t cuenta = FilaDe(n, fila).Cuenta();
    t.CargarMuestras(fila); // this test's own samples, not the last one drawn

    TablaCanales mapa = n.canal;
    MapaCanales(mapa, CeldaDe(n, fila, col_canales));
    const int c1 = ColumnaRPM(mapa);
    // Without an engine-rpm channel there is nothing to filter; the other channels stay as they are.
    if (c1 >= 0)
        FiltroEncendido(n.muestras, c1, int(std::clamp<int64_t>(cuenta, 0, n.muestras.filas())));

    t.GuardarMuestras();
    n.graficos->RedibujarTodo();
}

} // namespace qx4
