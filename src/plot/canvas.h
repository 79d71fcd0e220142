// The drawing target of every chart: the curve area, a printer page, an image. Coordinates are
// twips in the target's own user coordinate system (ScaleWidth x ScaleHeight); colours are
// classic 32-bit values (red in the low byte, a palette flag in the top byte is ignored).
#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>

class QImage;

namespace qx4 {

class Lienzo {
public:
    virtual ~Lienzo() = default;
    // Size of the drawing area in twips (ScaleWidth, ScaleHeight).
    virtual double Ancho() const = 0;
    virtual double Alto() const = 0;
    // Paints the whole area in the back colour.
    virtual void Limpiar() = 0;
    virtual void ColorFondo(int32_t color) = 0;      // BackColor
    // A line in the current draw style, width and mode.
    virtual void Linea(double x1, double y1, double x2, double y2, int32_t color) = 0;
    // Lines joining the cuantos points one after the other, in the current draw style, width
    // and mode: a whole curve in one call, so that a vector target writes it as one path. A
    // target that cannot do better draws the segments one by one.
    virtual void Polilinea(const QPointF *puntos, int cuantos, int32_t color)
    {
        for (int i = 1; i < cuantos; ++i)
            Linea(puntos[i - 1].x(), puntos[i - 1].y(), puntos[i].x(), puntos[i].y(), color);
    }
    virtual void Caja(double x1, double y1, double x2, double y2, int32_t color, bool relleno) = 0;
    // Text with its top-left corner at (x, y) in the fore colour.
    virtual void Texto(double x, double y, const QString &texto) = 0;
    virtual double AnchoTexto(const QString &texto) const = 0;
    virtual double AltoTexto(const QString &texto) const = 0;
    virtual void Fuente(const QString &nombre, double puntos, bool negrita) = 0;
    virtual void ColorTinta(int32_t color) = 0;      // ForeColor
    virtual void EstiloLinea(int estilo) = 0;        // DrawStyle: 0 solid, 2 dotted
    virtual void AnchoLinea(int ancho) = 0;          // DrawWidth, in pixels of the device
    virtual void ModoXor(bool xorMode) = 0;          // DrawMode 7 (XOR pen) or 13 (copy pen)
    // A picture stretched into the box (x, y, ancho, alto); targets without pictures ignore it.
    virtual void Imagen(double x, double y, double ancho, double alto, const QImage &imagen)
    {
        (void)x, (void)y, (void)ancho, (void)alto, (void)imagen;
    }
};

} // namespace qx4
