#include "plot/legend.h"
#include "plot/clip.h"

#include "plot/piso_graficos.h"
#include "base/global_state.h"
#include "base/numbers.h"
#include "compute/units.h"
#include "plot/plot.h"
#include "runs/resumen_fila.h"
#include "runs/test_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qx4 {

void MapaOcupacion::Preparar(double ancho, double alto)
{
    cols_ = std::clamp(int(std::ceil(ancho / kCelda)), 1, 2000);
    filas_ = std::clamp(int(std::ceil(alto / kCelda)), 1, 2000);
    // One cell of border all round, so that a point just outside still marks its neighbours.
    celdas_.assign(size_t(cols_ + 2) * size_t(filas_ + 2), 0);
    sucia_ = true;
}

void MapaOcupacion::Marcar(int c, int f)
{
    // c, f from -1 to cols_ / filas_: within the border.
    celdas_[size_t(f + 1) * size_t(cols_ + 2) + size_t(c + 1)] = 1;
}

void MapaOcupacion::Segmento(double x1, double y1, double x2, double y2)
{
    if (celdas_.empty() || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    // Every curve segment passes here. A curve is a chain of segments, each starting where
    // the last one ended: the start is marked only when it is not that point, the end always,
    // and a long segment at every half cell between, within the area only (curves often run
    // far off its top).
    const bool encadenado = x1 == fin_x_ && y1 == fin_y_;
    fin_x_ = x2;
    fin_y_ = y2;
    sucia_ = true;
    const double dx = x2 - x1, dy = y2 - y1;
    if (encadenado && std::fabs(dx) < kCelda / 2 && std::fabs(dy) < kCelda / 2) {
        // The common case: a short step on from the last point; only its end is new.
        const double cx = x2 * (1.0 / kCelda), fy = y2 * (1.0 / kCelda);
        if (cx >= -1 && cx < cols_ + 1 && fy >= -1 && fy < filas_ + 1)
            Marcar(int(cx + 1) - 1, int(fy + 1) - 1);
        return;
    }
    const double lo_x = -kCelda, hi_x = (cols_ + 1) * kCelda, lo_y = -kCelda, hi_y = (filas_ + 1) * kCelda;
    if ((x1 < lo_x && x2 < lo_x) || (x1 > hi_x && x2 > hi_x) || (y1 < lo_y && y2 < lo_y) || (y1 > hi_y && y2 > hi_y))
        return;
    // The part of the segment inside the area.
    double t0 = 0, t1 = 1;
    if (!RecortarSegmento(x1, y1, dx, dy, lo_x, hi_x, lo_y, hi_y, t0, t1))
        return;
    const double largo = std::max(std::fabs(dx), std::fabs(dy)) * (t1 - t0);
    const int pasos = largo < kCelda / 2 ? 1 : int(std::min(4000.0, std::ceil(largo / (kCelda / 2))));
    const double inv = 1.0 / kCelda;
    for (int i = encadenado && t0 == 0 ? 1 : 0; i <= pasos; ++i) {
        const double t = t0 + (t1 - t0) * double(i) / pasos;
        // Within the area plus its border the coordinates are at least -kCelda: truncating
        // the shifted value is the floor (std::floor is a library call on this target).
        const int c = int((x1 + dx * t + kCelda) * inv) - 1, f = int((y1 + dy * t + kCelda) * inv) - 1;
        if (c >= -1 && c <= cols_ && f >= -1 && f <= filas_)
            Marcar(c, f);
    }
    sucia_ = true;
}

void MapaOcupacion::Sumar() const
{
    // A cell counts as taken when a curve crosses it or a cell next to it: the legend keeps a
    // cell's distance from every curve.
    const size_t wb = size_t(cols_) + 2;
    auto marcada = [&](int c, int f) { return celdas_[size_t(f + 1) * wb + size_t(c + 1)] != 0; };
    const size_t w = size_t(cols_) + 1;
    suma_.assign(w * (size_t(filas_) + 1), 0);
    for (int f = 0; f < filas_; ++f)
        for (int c = 0; c < cols_; ++c) {
            int v = 0;
            for (int df = -1; df <= 1 && !v; ++df)
                for (int dc = -1; dc <= 1 && !v; ++dc)
                    v = marcada(c + dc, f + df);
            suma_[size_t(f + 1) * w + size_t(c + 1)] =
                v + suma_[size_t(f) * w + size_t(c + 1)] + suma_[size_t(f + 1) * w + size_t(c)] - suma_[size_t(f) * w + size_t(c)];
        }
    sucia_ = false;
}

int MapaOcupacion::Ocupadas(double x1, double y1, double x2, double y2) const
{
    if (celdas_.empty())
        return 0;
    if (sucia_)
        Sumar();
    const int c1 = std::clamp(int(std::floor(x1 / kCelda)), 0, cols_), c2 = std::clamp(int(std::ceil(x2 / kCelda)), 0, cols_);
    const int f1 = std::clamp(int(std::floor(y1 / kCelda)), 0, filas_), f2 = std::clamp(int(std::ceil(y2 / kCelda)), 0, filas_);
    if (c2 <= c1 || f2 <= f1)
        return 0;
    const size_t w = size_t(cols_) + 1;
    return suma_[size_t(f2) * w + size_t(c2)] - suma_[size_t(f1) * w + size_t(c2)] - suma_[size_t(f2) * w + size_t(c1)]
           + suma_[size_t(f1) * w + size_t(c1)];
}

std::vector<int> FilasDibujadas(const PisoGraficos &n)
{
    std::vector<int> r;
    const TablaEnsayos &t = *n.tabla;
    for (int f = 1; f <= t.num_ensayos && f < int(t.filas.size()); ++f) {
        const FilaEnsayo &fila = t.filas[size_t(f)];
        if (!fila.seleccionado)
            continue;
        if (fila.Cuenta() < 4)
            break;
        r.push_back(f);
    }
    return r;
}

Leyenda::Leyenda(PisoGraficos &nucleo, Graficos &graficos) : n(nucleo), g_(graficos)
{
    original_ = g_.lienzo;
    if (!original_)
        return;
    mapa_.Preparar(original_->Ancho(), original_->Alto());
    proxy_ = std::make_unique<LienzoOcupacion>(*original_, mapa_);
    g_.lienzo = proxy_.get();
}

Leyenda::~Leyenda() { Devolver(); }

void Leyenda::Devolver()
{
    if (proxy_ && g_.lienzo == proxy_.get())
        g_.lienzo = original_;
}

QVector<EntradaLeyenda> Leyenda::Entradas() const
{
    QVector<EntradaLeyenda> r;
    const TablaEnsayos &t = *n.tabla;
    const GlobalState &g = n.g;
    QString unidad_x = QStringLiteral("s");
    if (g.optX == 1)
        unidad_x = g.vehiculo ? n.unidades->unidad_velocidad : QStringLiteral("RPM");
    else if (g.optX == 2)
        unidad_x = QStringLiteral("RPM");
    for (const int f : FilasDibujadas(n)) {
        const FilaEnsayo &fila = t.filas[size_t(f)];
        EntradaLeyenda e;
        e.fila = f;
        e.nombre = fila.celda[col_nombre];
        e.color = ColorEnsayo(g.imprimiendo ? n.colores_papel : n.colores, f, 0);
        if (g.imprimiendo && !g.colores_impresora)
            e.color = 0x80; // the power colour of a plain printed page
        // The peaks as the table shows them.
        const TextosResumen pico = TextosDeFila(n, f);
        e.potencia = pico.pot;
        e.x_potencia = pico.x_pot;
        e.par = pico.par;
        e.x_par = pico.x_par;
        e.texto = e.nombre + QStringLiteral("   ") + e.potencia + u' ' + n.unidades->unidad_pot;
        if (!e.x_potencia.isEmpty())
            e.texto += QStringLiteral(" @ ") + e.x_potencia + u' ' + unidad_x;
        e.texto += QStringLiteral("   ") + e.par + u' ' + n.unidades->unidad_par;
        if (!e.x_par.isEmpty())
            e.texto += QStringLiteral(" @ ") + e.x_par + u' ' + unidad_x;
        r.push_back(e);
    }
    return r;
}

void Leyenda::Dibujar()
{
    Devolver();
    caja = {};
    celdas_cubiertas = -1;
    if (!original_ || !g_.leyenda_visible)
        return;
    const QVector<EntradaLeyenda> entradas = Entradas();
    if (entradas.isEmpty())
        return;
    Lienzo &L = *original_;
    double ancho_texto = 0, alto_linea = 0;
    for (const EntradaLeyenda &e : entradas) {
        ancho_texto = std::max(ancho_texto, L.AnchoTexto(e.texto));
        alto_linea = std::max(alto_linea, L.AltoTexto(e.texto));
    }
    if (!(alto_linea > 0))
        alto_linea = 240;
    const double pad = 80;
    const double w = ancho_texto + 2 * pad, h = alto_linea * entradas.size() + 2 * pad;

    // The area between the axes, less the torque labels at its right end.
    const double izq = g_.margen_x + pad;
    const double der = g_.fin_x - L.AnchoTexto(QStringLiteral("00000")) - pad;
    const double arriba = pad, abajo = L.Alto() - pad;
    // The box goes where it covers the fewest curve cells, a cell above the X axis (where the
    // curves rise to their tops) costing more than all below it together; of equal places,
    // the highest, then the leftmost.
    double mejor_x = izq, mejor_y = arriba;
    int64_t mejor = std::numeric_limits<int64_t>::max();
    int cubiertas = 0;
    const double paso = MapaOcupacion::kCelda;
    const double eje = g_.base_y;
    const int64_t peso_arriba = int64_t(mapa_.columnas()) * mapa_.filas() + 1;
    // A place over a label is taken only when every place covers one.
    auto tapa_rotulo = [&](double x, double y) {
        for (const CajaTexto &c : evitar_)
            if (x < c.x2 && c.x1 < x + w && y < c.y2 && c.y1 < y + h)
                return true;
        return false;
    };
    const int64_t peso_rotulo = peso_arriba * (int64_t(mapa_.columnas()) * mapa_.filas() + 1);
    for (double y = arriba; y + h <= abajo || y == arriba; y += paso) {
        for (double x = izq; x + w <= der || x == izq; x += paso) {
            const int64_t sobre_rotulo = tapa_rotulo(x, y) ? peso_rotulo : 0;
            const int sobre = y < eje ? mapa_.Ocupadas(x, y, x + w, std::min(y + h, eje)) : 0;
            const int bajo = y + h > eje ? mapa_.Ocupadas(x, std::max(y, eje), x + w, y + h) : 0;
            const int64_t o = sobre_rotulo + sobre * peso_arriba + bajo;
            if (o < mejor) {
                cubiertas = sobre + bajo;
                mejor = o;
                mejor_x = x;
                mejor_y = y;
            }
            if (x + w > der)
                break;
        }
        if (mejor == 0 || y + h > abajo)
            break;
    }
    caja = {mejor_x, mejor_y, mejor_x + w, mejor_y + h};
    celdas_cubiertas = cubiertas;

    const int32_t fondo = n.g.imprimiendo ? 0xFFFFFF : 0;
    const int32_t marco = n.g.imprimiendo ? Graficos::kColorRejillaImpresa : Graficos::kColorRejilla;
    L.EstiloLinea(0);
    L.AnchoLinea(1);
    L.Caja(caja.x1, caja.y1, caja.x2, caja.y2, fondo, true);
    L.Caja(caja.x1, caja.y1, caja.x2, caja.y2, marco, false);
    double y = caja.y1 + pad;
    for (const EntradaLeyenda &e : entradas) {
        L.ColorTinta(e.color);
        L.Texto(caja.x1 + pad, y, e.texto);
        y += alto_linea;
    }
    L.AnchoLinea(2); // the width the live curve is drawn with
}

} // namespace qx4
