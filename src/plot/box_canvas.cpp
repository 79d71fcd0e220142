/*
 * Scales drawing from a user coordinate system into a rectangle of another canvas. Segments are
 * clipped and boxes clamped in user units, and only then do X() and Y() turn the result into the
 * target's twips. Fonts, ink and line settings go straight to the target and stay set there after
 * this object is gone.
 */
#include "plot/box_canvas.h"

#include "plot/clip.h"

#include <algorithm>
#include <cmath>

namespace qx4 {

// A user size of zero or less gives scale 0 instead of a division by zero. With a box 10000 twips
// wide for 12000 user units, sx_ is 0.833 and x = 6000 lands 5000 twips right of x0_.
LienzoRecuadro::LienzoRecuadro(Lienzo &destino, double x, double y, double ancho, double alto,
                               double ancho_usuario, double alto_usuario)
    : d_(destino), x0_(x), y0_(y), sx_(ancho_usuario > 0 ? ancho / ancho_usuario : 0),
      sy_(alto_usuario > 0 ? alto / alto_usuario : 0), au_(std::max(0.0, ancho_usuario)),
      hu_(std::max(0.0, alto_usuario))
{
}

void LienzoRecuadro::Limpiar() { d_.Caja(X(0), Y(0), X(au_), Y(hu_), fondo_, true); }

void LienzoRecuadro::Linea(double x1, double y1, double x2, double y2, int32_t color)
{
    const double dx = x2 - x1, dy = y2 - y1;
    // The differences also catch a NaN or an infinity in either end, before the clipping works
    // with them.
    if (!(std::isfinite(dx) && std::isfinite(dy)))
        return;
    double t0 = 0, t1 = 1;
    if (!RecortarSegmento(x1, y1, dx, dy, 0, au_, 0, hu_, t0, t1))
        return;
    // t0 and t1 are the fractions of the segment where it enters and leaves. From x = -100 to 300
    // in a box 200 wide they are 0.25 and 0.75, which gives the ends 0 and 200.
    d_.Linea(X(x1 + t0 * dx), Y(y1 + t0 * dy), X(x1 + t1 * dx), Y(y1 + t1 * dy), color);
}

void LienzoRecuadro::Polilinea(const QPointF *puntos, int cuantos, int32_t color)
{
    // The curve goes on as one polyline while it stays in the box; where it leaves, the run
    // ends at the edge and a new one starts where it comes back.
    tramo_.clear();
    auto cerrar = [&] {
        // The closing step also runs on an empty run, for instance over several segments outside
        // in a row; the size test keeps those from the target.
        if (tramo_.size() >= 2)
            d_.Polilinea(tramo_.data(), int(tramo_.size()), color);
        tramo_.clear();
    };
    for (int i = 1; i < cuantos; ++i) {
        const double x1 = puntos[i - 1].x(), y1 = puntos[i - 1].y();
        const double dx = puntos[i].x() - x1, dy = puntos[i].y() - y1;
        double t0 = 0, t1 = 1;
        if (!(std::isfinite(dx) && std::isfinite(dy)) || !RecortarSegmento(x1, y1, dx, dy, 0, au_, 0, hu_, t0, t1)) {
            cerrar();
            continue;
        }
        // With t0 at 0 and a run open, this segment's start is already the run's last point, so
        // only its end is added. A start inside the segment means the curve has just come in from
        // outside.
        if (t0 > 0 || tramo_.empty()) {
            cerrar();
            tramo_.emplace_back(X(x1 + t0 * dx), Y(y1 + t0 * dy));
        }
        tramo_.emplace_back(X(x1 + t1 * dx), Y(y1 + t1 * dy));
        if (t1 < 1)
            cerrar();
    }
    cerrar();
}

// The corners may come in any order. A box with no area left after clamping is not drawn.
void LienzoRecuadro::Caja(double x1, double y1, double x2, double y2, int32_t color, bool relleno)
{
    const double a = std::clamp(std::min(x1, x2), 0.0, au_), b = std::clamp(std::max(x1, x2), 0.0, au_);
    const double c = std::clamp(std::min(y1, y2), 0.0, hu_), e = std::clamp(std::max(y1, y2), 0.0, hu_);
    if (b > a && e > c)
        d_.Caja(X(a), Y(c), X(b), Y(e), color, relleno);
}

void LienzoRecuadro::Texto(double x, double y, const QString &texto)
{
    // A text that starts beyond the box, or ends before it, is not on the picture.
    if (!(x < au_ && y < hu_) || x + AnchoTexto(texto) <= 0 || y + AltoTexto(texto) <= 0)
        return;
    d_.Texto(X(x), Y(y), texto);
}

double LienzoRecuadro::AnchoTexto(const QString &texto) const
{
    // The target measures in its own twips; dividing by the scale gives user units, so callers can
    // lay out text in the coordinates they draw in.
    return sx_ > 0 ? d_.AnchoTexto(texto) / sx_ : 0;
}

double LienzoRecuadro::AltoTexto(const QString &texto) const
{
    return sy_ > 0 ? d_.AltoTexto(texto) / sy_ : 0;
}

void LienzoRecuadro::Imagen(double x, double y, double ancho, double alto, const QImage &imagen)
{
    d_.Imagen(X(x), Y(y), ancho * sx_, alto * sy_, imagen);
}

} // namespace qx4
