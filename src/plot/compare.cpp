/*
 * Turns a stored test into curves by running its samples through the core's computation, then
 * reads two such curves at common X values and delivers the differences as CSV text or as a
 * drawing. EvaluarCurva borrows the table's current test, the working samples and the channel map,
 * and puts them back before it returns; the computation object itself is not restored. Comparar
 * works on finished curves and takes just units, decimals and the default step from the core. The
 * CSV and the drawing need nothing but the resulting Comparacion.
 */
#include "plot/compare.h"
#include "plot/report.h"

#include "plot/piso_graficos.h"
#include "base/colours.h"
#include "base/numbers.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "plot/canvas.h"
#include "plot/plot.h"
#include "runs/exports.h"
#include "runs/resumen_fila.h"
#include "runs/test_table.h"

#include <algorithm>

namespace qx4 {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An optX other than 1 or 2 counts as a time axis, the same split that EvaluarCurva uses to place
// the end of the pull.
QString UnidadX(const PisoGraficos &n)
{
    if (n.g.optX == 1)
        return n.g.vehiculo ? n.unidades->unidad_velocidad : QStringLiteral("RPM");
    if (n.g.optX == 2)
        return QStringLiteral("RPM");
    return QStringLiteral("s");
}

} // namespace

double CurvaEvaluada::Desde() const
{
    if (Vacia())
        return kNaN;
    // The smallest X need not be the first point, since X can jitter at the start. The end
    // iterator is exclusive, so the + 1 takes in the top point itself.
    return *std::min_element(x.begin(), x.begin() + fin_subida + 1);
}

double CurvaEvaluada::Hasta() const { return Vacia() ? kNaN : x[size_t(fin_subida)]; }

bool CurvaEvaluada::Localizar(double X, int64_t *i, double *f) const
{
    if (Vacia() || !std::isfinite(X))
        return false;
    // Searching from the top down makes the last crossing win. With x = 10, 12, 11, 20 and X =
    // 11.5, both the first and the last segment hold X; the last is returned, i = 2 and f = 0.5 /
    // 9.
    for (int64_t k = fin_subida - 1; k >= 0; --k) {
        const double x0 = x[size_t(k)], x1 = x[size_t(k) + 1];
        // Either direction is accepted because X may fall within the pull. Two equal X values
        // would divide zero by zero, so f is 1 there and the later point is taken.
        if ((x0 <= X && X <= x1) || (x1 <= X && X <= x0)) {
            *i = k;
            *f = x1 == x0 ? 1.0 : (X - x0) / (x1 - x0);
            return true;
        }
    }
    return false;
}

double CurvaEvaluada::En(const std::vector<double> &serie, double X) const
{
    int64_t i = 0;
    double f = 0;
    // The size check comes first because Entre indexes i and i + 1 without any check of its own.
    if (serie.size() != x.size() || !Localizar(X, &i, &f))
        return kNaN;
    return Entre(serie, i, f);
}

CurvaEvaluada EvaluarCurva(PisoGraficos &n, int fila)
{
    CurvaEvaluada r;
    TablaEnsayos &t = *n.tabla;
    // Nothing shared has been changed yet, so this return needs no restoring. fin_subida is still
    // -1, which makes the result Vacia.
    if (n.g.grabando || !t.EsFila(fila))
        return r;
    r.fila = fila;
    r.nombre = t.Celda(fila, col_nombre);
    r.color_pot = ColorEnsayo(n.colores, fila, 0);
    r.color_par = ColorEnsayo(n.colores, fila, 1);

    // What the evaluation moves, put back afterwards: the view stays as the redraw left it.
    const int actual = t.ensayo_actual;
    // From here to the end of the function there is no return; one added in between would have to
    // put these values back first.
    const Muestras trabajo = n.muestras;
    const int32_t num_muestras = n.num_muestras;
    const TablaCanales canal_antes = n.canal;

    t.ensayo_actual = fila;
    t.CargarMuestras(fila);
    Computo &c = *n.computo;
    InicioProcesoFila(n); // also this test's channel map
    const TablaCanales &canal = n.canal;
    auto presente = [&](int k) { return k >= 0 && k < kMaxCanales && canal.canal_presente[size_t(k)]; };
    r.con_rpm = presente(canal.linea_canal1);
    r.con_termo = presente(canal.linea_canalA);
    r.con_lambda = presente(canal.linea_canalJ);
    // The smaller of the row's count and the rows really loaded keeps the loop inside the matrix.
    // With cuenta = 100 the loop runs i = 4 to 98; below 6 it does not run at all and the curve
    // stays empty.
    const int64_t cuenta = std::min<int64_t>(FilaDe(n, fila).NumMuestras(),
                                             int64_t(n.muestras.filas()));
    c.PrepararCeroRetardo(n.muestras, 4, cuenta - 2);
    bool primera = true;
    for (int64_t i = 4; i + 1 < cuenta; ++i) {
        // Read before Proceso runs, so that it tells the state in which this sample was met. The
        // sample is still processed, but gives no point.
        const bool solo_inicio = c.primera_muestra && !n.g.grabando;
        const PuntoCurva p = c.Proceso(MuestraDeTrabajo(n, i), true);
        if (solo_inicio)
            continue;
        // The smoothing starts from this test's own first value, never from the stages of
        // the test processed before it.
        if (primera) {
            c.primer_punto = false;
            primera = false;
        } // the first sample only sets the speed filter
        r.x.push_back(p.x);
        r.tiempo.push_back(p.tiempo);
        r.pot.push_back(p.potencia);
        r.par.push_back(p.par);
        r.rpm.push_back(p.rpm_motor);
        // A missing channel is filled with zeros so that every series stays as long as x; the con_
        // flags tell these zeros from real readings.
        r.termo.push_back(r.con_termo ? p.canal_A : 0.0);
        r.lambda.push_back(r.con_lambda ? p.canal_J : 0.0);
    }
    if (!r.x.empty()) {
        // max_element gives the first of equal maxima: x = 30, 60, 90, 90, 70 ends the pull at
        // index 2. A single point gives 0, which still counts as Vacia.
        if (n.g.optX == 1 || n.g.optX == 2)
            r.fin_subida = int64_t(std::max_element(r.x.begin(), r.x.end()) - r.x.begin());
        else
            r.fin_subida = int64_t(r.x.size()) - 1;
    }

    n.muestras = trabajo;
    n.num_muestras = num_muestras;
    n.canal = canal_antes;
    t.ensayo_actual = actual;
    return r;
}

double PasoTablaComparacion(const PisoGraficos &n, const CurvaEvaluada &a, const CurvaEvaluada &b)
{
    const GlobalState &g = n.g;
    if (g.optX == 1) {
        // Divided as double, so a grid step of 25 gives 12.5. A grid step that is not positive
        // falls back to 5.
        const double p = double(n.graficos->paso_x) / 2;
        return p > 0 ? p : 5;
    }
    if (g.optX == 2) {
        static constexpr double pasos[3] = {250, 500, 1000};
        // rpm_step is an index into pasos, so a value outside 0 to 2 must not reach the array; it
        // gets 250.
        return g.rpm_step >= 0 && g.rpm_step <= 2 ? pasos[g.rpm_step] : 250;
    }
    double largo = 0;
    for (const CurvaEvaluada *c : {&a, &b})
        if (!c->tiempo.empty())
            largo = std::max(largo, c->tiempo.back());
    return PasoSegundosInforme(largo);
}

Comparacion Comparar(const PisoGraficos &n, const CurvaEvaluada &a, const CurvaEvaluada &b, double paso)
{
    Comparacion r;
    r.a = a;
    r.b = b;
    r.unidad_x = UnidadX(n);
    r.unidad_pot = n.unidades->unidad_pot;
    r.unidad_par = n.unidades->unidad_par;
    r.dec_pot = n.canal.Decimales(n.canal.linea_canal2);
    r.dec_par = n.canal.Decimales(n.canal.linea_canal3);
    r.paso = paso > 0 ? paso : PasoTablaComparacion(n, a, b);
    // Names, units, decimals and step are filled in before this return, so an empty comparison can
    // still be titled and exported.
    if (a.Vacia() || b.Vacia())
        return r;
    // The common range: pulls of 40 to 180 and 55 to 160 share 55 to 160. The negated test below
    // also refuses a NaN limit and a range of no width.
    const double desde = std::max(a.Desde(), b.Desde()), hasta = std::min(a.Hasta(), b.Hasta());
    if (!(hasta > desde))
        return r;
    // Fills one point and tells whether all four values exist, so that neither list ever receives
    // a NaN.
    auto punto = [&](double x, PuntoComparacion *p) {
        p->x = x;
        p->pot_a = a.En(a.pot, x);
        p->pot_b = b.En(b.pot, x);
        p->par_a = a.En(a.par, x);
        p->par_b = b.En(b.par, x);
        return std::isfinite(p->pot_a) && std::isfinite(p->pot_b) && std::isfinite(p->par_a) && std::isfinite(p->par_b);
    };
    // The table: the multiples of the step that both pulls reach.
    const double primero = std::ceil(desde / r.paso - 1e-9) * r.paso;
    // With desde = 55 and a step of 10, primero is ceil(5.5) * 10 = 60. The small slack keeps a
    // multiple lying right on either limit despite rounding. Each x is computed from k instead of
    // being summed up, so errors do not build up, and the bound on k ends the loop for a tiny
    // step.
    for (int k = 0; k < 100000; ++k) {
        const double x = primero + k * r.paso;
        if (x > hasta + 1e-9 * std::max(1.0, std::fabs(hasta)))
            break;
        PuntoComparacion p;
        // The slack lets x pass hasta by a hair, where En would give NaN. The values are therefore
        // read at hasta, and the row then gets its round x back.
        if (punto(std::min(x, hasta), &p)) {
            p.x = x;
            r.tabla.push_back(p);
        }
    }
    // The difference curves: finely and evenly over the common X.
    constexpr int kPuntos = 400;
    // Both ends are included, so there are up to 401 points: from 55 to 160 they lie 0.2625 apart.
    for (int k = 0; k <= kPuntos; ++k) {
        PuntoComparacion p;
        if (punto(desde + (hasta - desde) * k / kPuntos, &p))
            r.curva.push_back(p);
    }
    return r;
}

// The order of the rows sets the sign, since the differences are A minus B: 105 against 100 gives
// +5. The first evaluation has put the shared state back before the second begins.
Comparacion CompararFilas(PisoGraficos &n, int fila_a, int fila_b, double paso)
{
    const CurvaEvaluada a = EvaluarCurva(n, fila_a);
    const CurvaEvaluada b = EvaluarCurva(n, fila_b);
    return Comparar(n, a, b, paso);
}

QString ComparacionCSV(const Comparacion &c)
{
    // Quotes inside the text are doubled before the outer pair is added, otherwise the outer pair
    // would be doubled too. A name such as Run 1, "B" becomes "Run 1, ""B""".
    auto campo = [](QString s) {
        if (s.contains(u',') || s.contains(u'"')) {
            s.replace(QLatin1String("\""), QLatin1String("\"\""));
            s = u'"' + s + u'"';
        }
        return s;
    };
    const QString fin = QStringLiteral("\r\n");
    // Name and unit go into one arg call, which replaces both marks in a single pass, so a %2
    // inside a test's name is left alone.
    QStringList cab = {QStringLiteral("X (%1)").arg(c.unidad_x),
                       QStringLiteral("%1 power (%2)").arg(c.a.nombre, c.unidad_pot),
                       QStringLiteral("%1 power (%2)").arg(c.b.nombre, c.unidad_pot),
                       QStringLiteral("Power difference (%1)").arg(c.unidad_pot),
                       QStringLiteral("%1 torque (%2)").arg(c.a.nombre, c.unidad_par),
                       QStringLiteral("%1 torque (%2)").arg(c.b.nombre, c.unidad_par),
                       QStringLiteral("Torque difference (%1)").arg(c.unidad_par)};
    for (QString &s : cab)
        s = campo(s);
    QString t = cab.join(u',') + fin;
    for (const PuntoComparacion &p : c.tabla)
        t += TextoCorto(p.x) + u',' + TextoCorto(p.pot_a) + u',' + TextoCorto(p.pot_b) + u',' + TextoCorto(p.dpot()) +
             u',' + TextoCorto(p.par_a) + u',' + TextoCorto(p.par_b) + u',' + TextoCorto(p.dpar()) + fin;
    return t;
}

void DibujarComparacion(Lienzo &L, const Comparacion &c, bool papel)
{
    const int32_t fondo = papel ? 0xFFFFFF : 0;
    const int32_t tinta = papel ? 0 : 0xFFFFFF;
    const int32_t rejilla = papel ? Graficos::kColorRejillaImpresa : Graficos::kColorRejilla;
    // On paper the curves take dark, distinct colours; on screen test A's own.
    const int32_t c_pot = papel ? 0x0000A0 : c.a.color_pot;
    // Red is the low byte, so 0xA04000 is red 0, green 64, blue 160: a blue, against the dark red
    // of the power curve.
    const int32_t c_par = papel ? 0xA04000 : c.a.color_par;
    const double W = L.Ancho(), H = L.Alto();
    // A page is white already and may carry the logo at its top: the view goes below it.
    if (!papel) {
        L.ColorFondo(fondo);
        L.Limpiar();
    }
    const double arriba = papel ? 0.12 * H : 0;
    // Never below 1, so a target that reports no text height still moves down from row to row.
    const double alto_linea = std::max(1.0, L.AltoTexto(QStringLiteral("0")));

    // The chart on the left, the table on the right; on an upright page (the report's) the
    // chart across the page and the table under it.
    const bool vertical = H > W;
    // Seven columns of one number's width plus a little spare, capped at a share of the page so
    // that the chart keeps its room.
    const double ancho_tabla = std::min(vertical ? W * 0.9 : W * 0.45, L.AnchoTexto(QStringLiteral("000000.00")) * 7.2);
    const double x0 = L.AnchoTexto(QStringLiteral("-0000.0")) + 200;
    const double x1 = (vertical ? W : W - ancho_tabla) - L.AnchoTexto(QStringLiteral("-0000.0")) - 300;
    const double y0 = arriba + 3 * alto_linea + 200;
    // Upright, the chart leaves the table the room of all its rows, down to a quarter of the page.
    const double filas_tabla = double(c.tabla.size()) + 8;
    // With H = 16000 on paper, arriba is 1920 and the limits are 5440 and 7833.6. At a line height
    // of 240, 20 rows would allow 8980 and are held to 7833.6; 40 rows would ask for 4180 and get
    // 5440.
    const double y1 = vertical ? std::clamp(H - 300 - filas_tabla * alto_linea, arriba + 0.25 * (H - arriba),
                                            arriba + 0.42 * (H - arriba))
                               : H - 2 * alto_linea - 200;
    L.ColorTinta(tinta);
    L.Texto(x0, arriba + 100, c.a.nombre + QStringLiteral(" - ") + c.b.nombre);
    // This also guards front() and back() below, which need a curve that is not empty.
    if (c.Vacia() || !(x1 > x0) || !(y1 > y0)) {
        L.Texto(x0, arriba + 100 + alto_linea, QStringLiteral("--"));
        return;
    }
    const double xmin = c.curva.front().x, xmax = c.curva.back().x;
    double mpot = 0, mpar = 0;
    for (const PuntoComparacion &p : c.curva) {
        mpot = std::max(mpot, std::fabs(p.dpot()));
        mpar = std::max(mpar, std::fabs(p.dpar()));
    }
    // A span that shows a difference of nothing as a flat line on zero.
    auto tope = [](double m) {
        // Returning 1 for no difference keeps Ypot and Ypar from dividing by zero. Otherwise a
        // tenth of headroom is added and rounded up to a whole step: m = 8 gives 8.8, and with a
        // step of 2 the limit is 10.
        if (!(m > 0))
            return 1.0;
        const double paso = PasoEscala(m * 1.1);
        return std::ceil(m * 1.1 / paso) * paso;
    };
    const double tpot = tope(mpot), tpar = tope(mpar);
    const double ycero = (y0 + y1) / 2, media = (y1 - y0) / 2;
    auto X = [&](double v) { return x0 + (v - xmin) / (xmax > xmin ? xmax - xmin : 1) * (x1 - x0); };
    // Power and torque have their own scales but share the zero line. With tpot = 10, a difference
    // of +5 lies halfway between the centre and the top.
    auto Ypot = [&](double v) { return ycero - v / tpot * media; };
    auto Ypar = [&](double v) { return ycero - v / tpar * media; };

    // Grid and labels: five steps above and below zero, X by the axis's own step.
    L.EstiloLinea(2);
    L.AnchoLinea(1);
    // Each grid line serves both scales, power labelled on the left and torque on the right. With
    // tpot = 10 the power labels run from -10 to 10 in steps of 2.5.
    for (int k = -4; k <= 4; ++k) {
        const double y = ycero - k * media / 4;
        L.Linea(x0, y, x1, y, rejilla);
        L.ColorTinta(c_pot);
        const QString tp = FormatoDecimal(tpot * k / 4, c.dec_pot);
        L.Texto(x0 - 100 - L.AnchoTexto(tp), y - alto_linea / 2, tp);
        L.ColorTinta(c_par);
        L.Texto(x1 + 100, y - alto_linea / 2, FormatoDecimal(tpar * k / 4, c.dec_par));
    }
    const double paso_x = PasoEscala(xmax - xmin);
    // A step of zero would keep the loop below from ever ending.
    if (paso_x > 0) {
        L.ColorTinta(tinta);
        for (double v = std::ceil(xmin / paso_x) * paso_x; v <= xmax + 1e-9; v += paso_x) {
            L.Linea(X(v), y0, X(v), y1, rejilla);
            L.Texto(X(v), y1 + 60, TextoCorto(v));
        }
    }
    // The draw style stays set in the target, so it must go back to solid before the frame and the
    // curves.
    L.EstiloLinea(0);
    L.Linea(x0, y0, x0, y1, rejilla);
    L.Linea(x1, y0, x1, y1, rejilla);
    L.Linea(x0, ycero, x1, ycero, tinta);
    L.ColorTinta(c_pot);
    L.Texto(x0, y0 - 2 * alto_linea, QStringLiteral("\u0394 ") + c.unidad_pot);
    L.ColorTinta(c_par);
    const QString u_par = QStringLiteral("\u0394 ") + c.unidad_par;
    L.Texto(x1 - L.AnchoTexto(u_par), y0 - 2 * alto_linea, u_par);
    L.ColorTinta(tinta);
    L.Texto(x1 - L.AnchoTexto(c.unidad_x), y1 + 60 + alto_linea, c.unidad_x);

    // The difference curves.
    L.AnchoLinea(2);
    // Power is drawn after torque in each segment and so lies over it where the two meet.
    for (size_t i = 1; i < c.curva.size(); ++i) {
        const PuntoComparacion &p = c.curva[i - 1], &q = c.curva[i];
        L.Linea(X(p.x), Ypar(p.dpar()), X(q.x), Ypar(q.dpar()), c_par);
        L.Linea(X(p.x), Ypot(p.dpot()), X(q.x), Ypot(q.dpot()), c_pot);
    }
    L.AnchoLinea(1);

    // The table: X, then power A, B, difference, then torque A, B, difference.
    const double tx = vertical ? (W - ancho_tabla) / 2 : W - ancho_tabla, col = ancho_tabla / 7;
    // Upright, the gap leaves room for the X labels, the axis unit and the row of units above the
    // headings.
    double y = vertical ? y1 + 5 * alto_linea + 200 : y0 - 2 * alto_linea;
    const QString cab[7] = {c.unidad_x, c.a.nombre.left(8), c.b.nombre.left(8), QStringLiteral("\u0394"),
                            c.a.nombre.left(8), c.b.nombre.left(8), QStringLiteral("\u0394")};
    // Headings right-aligned over their numbers.
    auto derecha = [&](int k, double yy, const QString &t) { L.Texto(tx + (k + 1) * col - 80 - L.AnchoTexto(t), yy, t); };
    L.ColorTinta(c_pot);
    derecha(1, y - alto_linea, c.unidad_pot);
    L.ColorTinta(c_par);
    derecha(4, y - alto_linea, c.unidad_par);
    for (int k = 0; k < 7; ++k) {
        L.ColorTinta(k == 0 ? tinta : k < 4 ? c_pot : c_par);
        derecha(k, y, cab[k]);
    }
    y += alto_linea;
    // Steps below 1 need decimals, or rows at 0.25 and 0.5 could not be told apart.
    const int dec_x = c.paso < 1 ? 2 : 0;
    for (const PuntoComparacion &p : c.tabla) {
        if (y + alto_linea > H - 100)
            break; // no second page: the rows that do not fit are left out
        const QString v[7] = {FormatoDecimal(p.x, dec_x), FormatoDecimal(p.pot_a, c.dec_pot),
                              FormatoDecimal(p.pot_b, c.dec_pot), FormatoDecimal(p.dpot(), c.dec_pot),
                              FormatoDecimal(p.par_a, c.dec_par), FormatoDecimal(p.par_b, c.dec_par),
                              FormatoDecimal(p.dpar(), c.dec_par)};
        for (int k = 0; k < 7; ++k) {
            L.ColorTinta(k == 0 ? tinta : k < 4 ? c_pot : c_par);
            L.Texto(tx + (k + 1) * col - 80 - L.AnchoTexto(v[k]), y, v[k]);
        }
        y += alto_linea;
    }
    // The target keeps its ink, so the last column's torque colour is not left for whatever is
    // drawn next.
    L.ColorTinta(tinta);
}

} // namespace qx4
