/*
 * Reads all shown curves at one X from a cache of evaluated tests. En calls Preparar first, which
 * evaluates the drawn rows again when the redraw counter or a text key has changed, and then
 * interpolates in the cached curves. Nombre looks in the same cache without refreshing it.
 */
#include "plot/cursor_curvas.h"

#include "plot/piso_graficos.h"
#include "base/channel_table.h"
#include "base/colours.h"
#include "base/numbers.h"
#include "compute/units.h"
#include "plot/legend.h"
#include "plot/plot.h"
#include "runs/test_table.h"

namespace qx4 {

bool CursorCurvas::Preparar()
{
    const std::vector<int> filas = FilasDibujadas(n);
    QString firma = QString::number(n.g.optX) + u'/' + n.unidades->unidad_pot + u'/' + n.unidades->unidad_par;
    // File and sample count are part of the key because a row number alone stays the same when
    // another test takes that row.
    for (int f : filas)
        firma += u'/' + QString::number(f) + u':' + n.tabla->Celda(f, col_fichero) + u':' + n.tabla->Celda(f, col_muestras);
    if (redibujo_ == n.graficos->redibujos && firma == firma_)
        return false;
    // Counter and key are not stored here, so the change is still pending and the first call after
    // the run evaluates.
    if (n.g.grabando)
        return false; // the run's curve is not stored yet; the drawn ones keep their values
    curvas.clear();
    for (int f : filas)
        curvas.push_back(EvaluarCurva(n, f));
    redibujo_ = n.graficos->redibujos;
    firma_ = firma;
    return true;
}

QString CursorCurvas::Nombre(int fila) const
{
    for (const CurvaEvaluada &c : curvas)
        if (c.fila == fila)
            return c.nombre;
    return QString();
}

std::vector<ValorCursor> CursorCurvas::En(double valor_x)
{
    Preparar();
    std::vector<ValorCursor> r;
    const GlobalState &g = n.g;
    const TablaCanales &canal = n.canal;
    const Unidades &u = *n.unidades;
    const bool ver[5] = {g.chkPotencia != 0, g.chkPar != 0, g.chkRPM != 0, g.chkTermopar != 0, g.chkLambda != 0};
    const int dec[5] = {canal.Decimales(canal.linea_canal2), canal.Decimales(canal.linea_canal3), 0,
                        canal.Decimales(canal.linea_canalA), canal.Decimales(canal.linea_canalJ)};
    auto unidad_de = [&](int linea) {
        return linea >= 0 && linea < kMaxCanales ? canal.unidad_canal[size_t(linea)] : QString();
    };
    const QString unidad[5] = {u.unidad_pot, u.unidad_par, QStringLiteral("RPM"), unidad_de(canal.linea_canalA),
                               unidad_de(canal.linea_canalJ)};
    for (const CurvaEvaluada &c : curvas) {
        int64_t i = 0;
        double f = 0;
        // One search serves all five curves, since EvaluarCurva keeps every series as long as x.
        const bool dentro = c.Localizar(valor_x, &i, &f);
        const bool tiene[5] = {true, true, c.con_rpm, c.con_termo, c.con_lambda};
        const std::vector<double> *serie[5] = {&c.pot, &c.par, &c.rpm, &c.termo, &c.lambda};
        // k indexes all the arrays above and is also the curve kind and the colour number, so
        // their order must stay the same.
        for (int k = 0; k < 5; ++k) {
            if (!ver[k] || !tiene[k])
                continue;
            ValorCursor v;
            v.fila = c.fila;
            v.curva = k;
            v.color = ColorEnsayo(n.colores, c.fila, k);
            if (dentro) {
                v.valor = CurvaEvaluada::Entre(*serie[k], i, f);
                v.texto = FormatoDecimal(v.valor, dec[k]);
            } else {
                // A test that does not reach this X still gets its entry, so the number of entries
                // does not change as the cursor moves.
                v.valor = std::numeric_limits<double>::quiet_NaN();
                v.texto = QStringLiteral("--");
            }
            if (!unidad[k].isEmpty())
                v.texto += u' ' + unidad[k];
            r.push_back(v);
        }
    }
    return r;
}

} // namespace qx4
