// A drawing target inside a box of another one. The chart of a printed page keeps the user
// coordinate system of the screen's curve area, so that the screen geometry applies, while it
// lands in its box of the page as vector drawing. What falls outside the box is cut off, as the
// picture the chart used to be drawn on would cut it.
#pragma once

#include "plot/canvas.h"

#include <vector>

namespace qx4 {

class LienzoRecuadro : public Lienzo {
public:
    // The box (x, y, ancho, alto) in the target's twips; ancho_usuario x alto_usuario is the
    // coordinate system drawn in.
    LienzoRecuadro(Lienzo &destino, double x, double y, double ancho, double alto, double ancho_usuario,
                   double alto_usuario);

    double Ancho() const override { return au_; }
    double Alto() const override { return hu_; }
    void Limpiar() override;
    void ColorFondo(int32_t color) override { fondo_ = color; }
    void Linea(double x1, double y1, double x2, double y2, int32_t color) override;
    void Polilinea(const QPointF *puntos, int cuantos, int32_t color) override;
    void Caja(double x1, double y1, double x2, double y2, int32_t color, bool relleno) override;
    void Texto(double x, double y, const QString &texto) override;
    double AnchoTexto(const QString &texto) const override;
    double AltoTexto(const QString &texto) const override;
    void Fuente(const QString &nombre, double puntos, bool negrita) override { d_.Fuente(nombre, puntos, negrita); }
    void ColorTinta(int32_t color) override { d_.ColorTinta(color); }
    void EstiloLinea(int estilo) override { d_.EstiloLinea(estilo); }
    void AnchoLinea(int ancho) override { d_.AnchoLinea(ancho); }
    void ModoXor(bool xorMode) override { d_.ModoXor(xorMode); }
    void Imagen(double x, double y, double ancho, double alto, const QImage &imagen) override;

private:
    double X(double x) const { return x0_ + x * sx_; }
    double Y(double y) const { return y0_ + y * sy_; }
    Lienzo &d_;
    double x0_, y0_, sx_, sy_, au_, hu_;
    int32_t fondo_ = 0xFFFFFF;
    std::vector<QPointF> tramo_; // the run of a polyline inside the box, in the target's twips
};

} // namespace qx4
