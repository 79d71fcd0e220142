/*
 * Turns each drawing call into a record appended to one list, so that a chart can be examined as
 * data without being painted. Setters for ink, line style, line width and XOR mode both update the
 * current state and leave a record of their own; later strokes and texts copy the state they need.
 * The queries at the end filter that list and leave it unchanged.
 */
#include "plot/recording_canvas.h"

namespace qx4 {

namespace {
// Fields a caller does not set keep the struct's defaults: a style change, for example, is
// recorded with width 1 whatever the current width is.
LlamadaLienzo llamada(LlamadaLienzo::Tipo t) { LlamadaLienzo c; c.tipo = t; return c; }
} // namespace

// Clearing is one more record; earlier ones stay in the list, and only Borrar() empties it.
void LienzoGrabador::Limpiar() { llamadas.push_back(llamada(LlamadaLienzo::Limpiar)); }

void LienzoGrabador::ColorFondo(int32_t color)
{
    auto c = llamada(LlamadaLienzo::Fondo);
    c.color = color;
    llamadas.push_back(c);
}

void LienzoGrabador::Linea(double x1, double y1, double x2, double y2, int32_t color)
{
    auto c = llamada(LlamadaLienzo::Linea);
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
    c.color = color;
    c.estilo = estilo_;
    c.ancho = ancho_linea_;
    c.xorMode = xor_;
    llamadas.push_back(c);
}

void LienzoGrabador::Polilinea(const QPointF *puntos, int cuantos, int32_t color)
{
    // With no points, the reads of the first and last point below would be out of range, so
    // nothing is recorded.
    if (cuantos < 1)
        return;
    auto c = llamada(LlamadaLienzo::Polilinea);
    c.puntos.assign(puntos, puntos + cuantos);
    c.x1 = puntos[0].x(), c.y1 = puntos[0].y();
    c.x2 = puntos[cuantos - 1].x(), c.y2 = puntos[cuantos - 1].y();
    c.color = color;
    c.estilo = estilo_;
    c.ancho = ancho_linea_;
    c.xorMode = xor_;
    llamadas.push_back(c);
}

void LienzoGrabador::Caja(double x1, double y1, double x2, double y2, int32_t color, bool relleno)
{
    auto c = llamada(LlamadaLienzo::Caja);
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
    c.color = color;
    c.relleno = relleno;
    llamadas.push_back(c);
}

void LienzoGrabador::Texto(double x, double y, const QString &texto)
{
    auto c = llamada(LlamadaLienzo::Texto);
    c.x1 = x, c.y1 = y;
    c.color = tinta_;
    c.texto = texto;
    llamadas.push_back(c);
}

void LienzoGrabador::Fuente(const QString &nombre, double puntos, bool negrita)
{
    auto c = llamada(LlamadaLienzo::Fuente);
    c.texto = nombre;
    // The record has no font fields: the size in points travels in x1 and the bold flag in
    // relleno.
    c.x1 = puntos;
    c.relleno = negrita;
    llamadas.push_back(c);
}

void LienzoGrabador::ColorTinta(int32_t color)
{
    tinta_ = color;
    auto c = llamada(LlamadaLienzo::Tinta);
    c.color = color;
    llamadas.push_back(c);
}

void LienzoGrabador::EstiloLinea(int estilo)
{
    estilo_ = estilo;
    auto c = llamada(LlamadaLienzo::Estilo);
    c.estilo = estilo;
    llamadas.push_back(c);
}

void LienzoGrabador::AnchoLinea(int ancho)
{
    ancho_linea_ = ancho;
    auto c = llamada(LlamadaLienzo::Ancho);
    c.ancho = ancho;
    llamadas.push_back(c);
}

void LienzoGrabador::ModoXor(bool xorMode)
{
    xor_ = xorMode;
    auto c = llamada(LlamadaLienzo::Xor);
    c.xorMode = xorMode;
    llamadas.push_back(c);
}

void LienzoGrabador::Imagen(double x, double y, double ancho, double alto, const QImage &)
{
    auto c = llamada(LlamadaLienzo::Imagen);
    // Stored as opposite corners: x 100 with ancho 50 gives x2 150. The picture itself is not
    // kept.
    c.x1 = x, c.y1 = y, c.x2 = x + ancho, c.y2 = y + alto;
    llamadas.push_back(c);
}

std::vector<LlamadaLienzo> LienzoGrabador::Lineas(int32_t color) const
{
    std::vector<LlamadaLienzo> r;
    for (const auto &c : llamadas) {
        if (color != -1 && c.color != color)
            continue;
        if (c.tipo == LlamadaLienzo::Linea) {
            r.push_back(c);
        } else if (c.tipo == LlamadaLienzo::Polilinea) {
            // A polyline of 4 points yields 3 lines; one of a single point yields none.
            for (size_t i = 1; i < c.puntos.size(); ++i) {
                LlamadaLienzo s = c;
                s.tipo = LlamadaLienzo::Linea;
                // The copy keeps colour, style, width and XOR mode, but drops the point list so
                // that it matches a plain line record.
                s.puntos.clear();
                s.x1 = c.puntos[i - 1].x(), s.y1 = c.puntos[i - 1].y();
                s.x2 = c.puntos[i].x(), s.y2 = c.puntos[i].y();
                r.push_back(s);
            }
        }
    }
    return r;
}

QStringList LienzoGrabador::Textos(int32_t color) const
{
    QStringList r;
    for (const auto &c : llamadas)
        if (c.tipo == LlamadaLienzo::Texto && (color == -1 || c.color == color))
            r << c.texto;
    return r;
}

} // namespace qx4
