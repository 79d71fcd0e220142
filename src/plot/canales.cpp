/*
 * Plots the recorded channels of the current test over time and turns pointer positions back into
 * samples. Geometria() fixes the plot's edges, EscalasCanales() derives the scales from them, the
 * zoom and the test's length, and both the curves and MoverRaton() use those scales, so the
 * read-out matches the last scales computed. A channel's matrix column is its position in
 * Activos(), not its channel number. Printing runs the same drawing code with another canvas in
 * place of the screen's.
 */
#include "plot/canales.h"

#include "plot/piso_graficos.h"
#include "base/channel_table.h"
#include "base/numbers.h"
#include "base/samples.h"
#include "runs/resumen_fila.h"
#include "plot/box_canvas.h"
#include "plot/canvas.h"
#include "plot/marco.h"
#include "runs/test_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qx4 {

VistaCanales::VistaCanales(PisoGraficos &nucleo) : n(nucleo) {}

int VistaCanales::Tasa() const
{
    const auto &t = *n.tabla;
    const int r = t.ensayo_actual;
    // The test's own rate comes first, then the general one. The fallback to 50 keeps the result
    // above zero, since other methods divide by it.
    const int tasa = t.EsFila(r) ? t.filas[size_t(r)].muestras_por_segundo : n.g.muestras_por_segundo;
    return tasa > 0 ? tasa : 50;
}

int64_t VistaCanales::Cuenta() const
{
    const int r = n.tabla->ensayo_actual;
    return n.tabla->EsFila(r) ? n.tabla->filas[size_t(r)].Cuenta() : 0;
}

const Muestras *VistaCanales::Matriz() const
{
    const int r = n.tabla->ensayo_actual;
    return n.tabla->EsFila(r) ? MatrizDe(n, r) : nullptr;
}

std::vector<int> VistaCanales::Activos() const
{
    // The current test's own channel map: the table's map may be another test's by now.
    std::vector<int> a;
    const int r = n.tabla->ensayo_actual;
    if (!n.tabla->EsFila(r))
        return a;
    const QString codigos = CeldaDe(n, r, col_canales);
    // The order of this list is the column order of the matrix: if the cell holds the codes of
    // channels 2 and 5, the result is 0, 2, 5, and channel 5 is read from column 2.
    a.push_back(0); // the roller is always recorded, in column 0
    const int ultimo = std::min(n.canal.num_canales, kMaxCanales - 1);
    for (int j = 1; j <= ultimo; ++j) {
        const QString &c = n.canal.codigo_canal[size_t(j)];
        // An empty code must be ruled out first, because contains() finds an empty string in any
        // text.
        if (!c.isEmpty() && codigos.contains(c))
            a.push_back(j);
    }
    return a;
}

QStringList VistaCanales::Lista() const
{
    QStringList l;
    for (int j : Activos())
        l << n.canal.nombre_canal[size_t(j)];
    return l;
}

void VistaCanales::Cargar(double w, double h)
{
    zoom = 1;
    canal_sel = 0;
    columna_sel = 0;
    desplazamiento = 0;
    scroll = Barra{};
    linea.visible = false;
    // Comes after the resets: it sets the range of the fresh scroll bar from the current test.
    Geometria(w, h, true);
}

void VistaCanales::Geometria(double w, double h, bool carga)
{
    ancho = w;
    alto = h;
    fin_x = CLng(w - 200);
    // The strip left below the base line is 100 twips on load and 500 afterwards: a height of 6000
    // puts base_y at 5900, then at 5500.
    base_y = CLng(h - (carga ? 100 : 500));
    scroll.max = int32_t(std::clamp<int64_t>(Cuenta() - 1, 0, INT32_MAX));
    // A shorter test may leave the old position beyond the new end, so it is pulled back to the
    // last sample.
    scroll.valor = std::min(scroll.valor, scroll.max);
}

float VistaCanales::MaximoCanal(int canal)
{
    if (canal < 0 || canal >= kMaxCanales)
        return 100;
    // A channel without a limit is drawn on a scale of 100, and keeps it.
    float &v = n.canal.vmax_canal[size_t(canal)];
    // v is a reference into the shared channel table, so the 100 is stored there and not just
    // returned. It also keeps the vertical scales from dividing by zero.
    if (v == 0)
        v = 100;
    return v;
}

void VistaCanales::EscalasCanales()
{
    // The scroll bar is the master of the offset: a change to desplazamiento alone is lost here,
    // so whoever changes it must set scroll.valor too.
    desplazamiento = scroll.valor;
    const int64_t cuenta = Cuenta();
    // Length of the time axis in seconds, at least 5. 3000 samples at 50 per second give 60 s;
    // between 500 and 11800 that is about 188 twips per second at zoom 1, and twice that at zoom
    // 2.
    const int64_t d = std::max<int64_t>(5, cuenta > 0 ? CLng(double(cuenta) / Tasa()) : 5);
    escala_x = float(zoom * (double(fin_x) - margen) / double(d));
    paso_x = float(PasoEscala(double(d) / zoom));
    const float maximo = MaximoCanal(canal_sel);
    escala_y = float(base_y / double(maximo));
    paso_y = float(PasoEscala(maximo));
}

void VistaCanales::DibujarCanales()
{
    n.avisos->Reloj(true);
    // When printing, the caller has already set and cleared the canvas; taking the screen here
    // would send the page's chart to the window.
    if (!imprimiendo) {
        lienzo = pantalla;
        if (lienzo) {
            lienzo->ColorFondo(0);
            lienzo->Limpiar();
        }
    }
    EscalasCanales();
    // Checked after the scales, so they are up to date even with no canvas. The busy sign must be
    // switched off on this way out too.
    if (!lienzo) {
        n.avisos->Reloj(false);
        return;
    }
    Lienzo &L = *lienzo;
    const int32_t rejilla = Color(kRejilla, kRejillaImpresa);
    L.EstiloLinea(2);
    L.AnchoLinea(1);
    L.ColorTinta(rejilla);

    const double tasa = Tasa();
    const int32_t px = CLng(double(escala_x) * paso_x);
    // A step rounded to zero would never end the loop.
    if (px > 0) {
        double etiqueta = 0;
        // Starts at time zero, which lies left of the margin once scrolled, and counts labels on
        // the skipped lines as well. With an offset of 500 samples at 50 per second, 100 twips per
        // second and a 5 s step, x runs -500, 0, 500, and the first line drawn is labelled 10.
        for (double x = margen - desplazamiento / tasa * escala_x; x <= fin_x; x += px, etiqueta += paso_x) {
            if (x < margen)
                continue;
            L.Linea(x, 0, x, base_y, rejilla);
            L.Texto(x, base_y, TextoCorto(etiqueta));
        }
    }
    const int32_t py = CLng(double(paso_y) * escala_y);
    if (py > 0) {
        for (int64_t d = 0; d <= base_y; d += py) {
            L.Linea(margen, double(base_y - d), fin_x, double(base_y - d), rejilla);
            // The same grid mirrored below the base line, which stands for value zero.
            L.Linea(margen, double(base_y + d), fin_x, double(base_y + d), rejilla);
        }
        if (canal_sel >= 0 && canal_sel < kMaxCanales) {
            L.ColorTinta(Color(kEtiqueta, kEtiquetaImpresa));
            int i = 0;
            for (int64_t d = 0; d <= base_y; d += py, ++i)
                L.Texto(0, double(base_y - d),
                        d == 0 ? n.canal.unidad_canal[size_t(canal_sel)] : TextoCorto(double(i) * paso_y));
        }
    }
    DibujarMarco(L, margen, fin_x, base_y, rejilla);
    DibujarCurvasCanales();
    n.avisos->Reloj(false);
}

void VistaCanales::DibujarCurvasCanales()
{
    if (n.tabla->num_ensayos < 1)
        return;
    // The cursor line was placed with the previous scales, so it stays hidden until the pointer
    // moves again.
    linea.visible = false;
    const Muestras *m = Matriz();
    if (!m || !lienzo)
        return;
    Lienzo &L = *lienzo;
    const std::vector<int> activos = Activos();
    const double tasa = Tasa();
    // Inclusive last index: 998 for 1000 counted samples, or less when the matrix holds fewer
    // rows.
    const int64_t hasta = std::min<int64_t>(Cuenta() - 2, int64_t(m->filas()) - 1);
    const double dx = double(escala_x) / tasa;
    // Beyond the right edge nothing is seen; the zoomed curves stop there.
    const double borde = L.Ancho();
    std::vector<QPointF> puntos;
    for (int j = 0; j <= std::min(n.canal.num_canales, kMaxCanales - 1); ++j) {
        // Runs before the test for activity, so inactive channels without a limit get their 100 in
        // the table as well.
        const float maximo = MaximoCanal(j);
        const auto pos = std::find(activos.begin(), activos.end(), j);
        if (pos == activos.end())
            continue;
        const int columna = int(pos - activos.begin());
        const double escala = base_y / double(maximo);
        const bool sel = j == canal_sel;
        const int32_t color = sel ? Color(kEtiqueta, kEtiquetaImpresa) : Color(kCurva, kCurvaImpresa);
        L.AnchoLinea(sel ? 2 : 1);
        // The channel's curve as one polyline.
        puntos.clear();
        double x = margen;
        for (int64_t i = int64_t(desplazamiento) + 4; i <= hasta; ++i, x += dx) {
            puntos.emplace_back(x, double(CLng(base_y - double(m->Leer(i, columna)) * escala)));
            // Tested after the point is added, so the curve runs past the edge and does not stop
            // short of it.
            if (x > borde)
                break;
        }
        if (puntos.size() >= 2)
            L.Polilinea(puntos.data(), int(puntos.size()), color);
    }
    L.AnchoLinea(2);
}

VistaCanales::Lectura VistaCanales::MoverRaton(double X)
{
    Lectura r;
    const Muestras *m = Matriz();
    // escala_x is 0 until the scales are first computed, and it is a divisor below.
    if (n.tabla->num_ensayos < 1 || !m || escala_x == 0)
        return r;
    const double tasa = Tasa();
    // Inverse of the drawing's time axis. With margin 500, 100 twips per second, offset 500 and 50
    // samples per second, X = 1500 is 10 + 10 = 20 s, which is sample 1000.
    const double t = (X - margen) / escala_x + desplazamiento / tasa;
    if (t < 0)
        return r;
    const int64_t i = CLng(t * tasa);
    // Outside the matrix v_ keeps its last value, and the tooltip and cursor line go on showing
    // it, while the list of channels below stays empty.
    if (m->Dentro(i, columna_sel))
        v_ = (*m)(i, columna_sel);
    r.valida = true;
    r.t = t;
    r.v = v_;
    r.tooltip = QStringLiteral("t: ") + TextoCorto(std::round(t * 100) / 100) + QStringLiteral(" v: ") + TextoCorto(v_);
    const std::vector<int> activos = Activos();
    for (size_t k = 0; k < activos.size(); ++k) {
        const int c = activos[k];
        // k is the matrix column and c the channel number that indexes the names, units and
        // decimals; the two differ as soon as a channel is inactive.
        if (!m->Dentro(i, int64_t(k)) || c < 0 || c >= kMaxCanales)
            continue;
        const TablaCanales &tc = n.canal;
        QString texto = tc.nombre_canal[size_t(c)] + u' ' + FormatoDecimal((*m)(i, int64_t(k)), tc.Decimales(c));
        if (!tc.unidad_canal[size_t(c)].isEmpty())
            texto += u' ' + tc.unidad_canal[size_t(c)];
        r.canales.push_back(c);
        r.valores << texto;
    }
    linea.visible = true;
    linea.x = X;
    // Half the line's 200 twips, so that its middle sits on the selected curve.
    linea.y = base_y - double(v_) * escala_y - 100;
    linea.alto = 200;
    return r;
}

void VistaCanales::PulsarRaton(double X, bool ctrl)
{
    auto cambios = [&] {
        // A page is the part of the test in view, and a small step a quarter of it: a range of
        // 3200 at zoom 4 gives 800 and 200. Both stay at 1 or more for short tests.
        scroll.large = std::max(1, CLng(double(scroll.max) / zoom));
        scroll.small = std::max(1, CLng(scroll.large / 4.0));
    };
    if (!ctrl) {
        if (zoom <= 16)
            zoom = int16_t(zoom * 2);
        scroll.visible = true;
        cambios();
        const double ancho_eje = double(fin_x) - margen;
        // Uses the page size of the new zoom, which keeps the clicked sample under the pointer.
        // Going from zoom 1 to 2 over a range of 3000, a click in the middle moves the start by
        // 750, so 750 to 2250 is shown with 1500 still central. At zoom 32 a click only scrolls.
        if (ancho_eje != 0)
            desplazamiento = CLng(desplazamiento + scroll.large * (X - margen) / ancho_eje);
    } else {
        if (zoom <= 1)
            return;
        zoom = int16_t(zoom / 2);
        cambios();
        // From offset 0 this gives -1, which the clamp below brings back to 0.
        desplazamiento -= 1;
        if (zoom == 1) {
            desplazamiento = 0;
            scroll.visible = false;
        }
    }
    // The scroll bar takes no value beyond its range.
    desplazamiento = std::clamp(desplazamiento, 0, scroll.max);
    scroll.valor = desplazamiento;
}

void VistaCanales::ElegirCanal(int posicion)
{
    const std::vector<int> a = Activos();
    if (posicion < 0 || posicion >= int(a.size()))
        return;
    // Channel and column must change together: the curves are highlighted by the first and the
    // pointer reads the second. A position outside the list leaves the selection as it is.
    canal_sel = a[size_t(posicion)];
    columna_sel = posicion;
}

void VistaCanales::ImprimirCanales(Lienzo &pagina)
{
    const auto &g = n.g;
    // The view's box: 10000 x 8000 twips at (2500, 2500), narrowed to what the paper holds.
    const double w = std::max(1000.0, std::min(10000.0, g.ancho_pagina - 2500.0 - 200));
    const double h = std::max(1000.0, std::min(8000.0, g.alto_pagina - 2500.0 - 200));
    // Its user size is the screen plot's, so the edges set by Geometria() hold on paper: a plot
    // 12000 wide is shrunk to 10000.
    LienzoRecuadro caja(pagina, 2500, 2500, w, h, ancho, alto);
    caja.Fuente(QStringLiteral("Times"), 8.25, false);
    // Must precede Limpiar(), which fills with the last background colour set.
    caja.ColorFondo(0xFFFFFF);
    caja.Limpiar();
    Lienzo *antes = lienzo;
    lienzo = &caja;
    // Selects the print colours and keeps DibujarCanales() from switching back to the screen. Flag
    // and canvas are both restored right after the drawing, as caja lives only in this call.
    imprimiendo = true;
    DibujarCanales();
    imprimiendo = false;
    lienzo = antes;

    const auto &t = *n.tabla;
    // The name the detail panel shows, else the current test's.
    const QString detalle = FilaValida(n, t.fila_detalle) ? CeldaDe(n, t.fila_detalle, col_nombre) : QString();
    const QString nombre = !detalle.isEmpty() ? detalle : CeldaDe(n, t.ensayo_actual, col_nombre);
    // The chart's line style, width and ink went through the box to the page itself, so they are
    // set anew before the text.
    pagina.EstiloLinea(0);
    pagina.AnchoLinea(1);
    pagina.ColorTinta(0);
    pagina.Fuente(QStringLiteral("Times"), 8.25, true);
    pagina.Texto(4500, 2000, QStringLiteral("ENSAYO: ") + nombre);
    pagina.Fuente(QStringLiteral("Times"), 8.25, false);
    const QString titulo = QStringLiteral("CANALES:");
    double y = 2500;
    pagina.Texto(500, y, titulo);
    // Underlined.
    const double alto_linea = pagina.AltoTexto(titulo);
    pagina.Linea(500, y + alto_linea * 0.92, 500 + pagina.AnchoTexto(titulo), y + alto_linea * 0.92, 0);
    y += alto_linea;
    for (int j : Activos()) {
        const bool sel = j == canal_sel;
        pagina.Fuente(QStringLiteral("Times"), 8.25, sel);
        pagina.ColorTinta(sel ? kEtiquetaImpresa : kCurvaImpresa);
        const QString l = n.canal.codigo_canal[size_t(j)] + u'-' + n.canal.nombre_canal[size_t(j)];
        pagina.Texto(500, y, l);
        y += pagina.AltoTexto(l);
    }
    pagina.ColorTinta(0);
    pagina.Fuente(QStringLiteral("Times"), 8.25, false);
}

} // namespace qx4
