// A drawing target that records every call, for tests and for tools that inspect a chart.
#pragma once

#include "plot/canvas.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace qx4 {

struct LlamadaLienzo {
    enum Tipo { Limpiar, Linea, Caja, Texto, Fuente, Tinta, Estilo, Ancho, Xor, Fondo, Imagen, Polilinea };
    Tipo tipo = Limpiar;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t color = 0; // line/box colour, or the fore colour in effect for a text
    int estilo = 0, ancho = 1;
    bool xorMode = false, relleno = false;
    QString texto;
    std::vector<QPointF> puntos; // a polyline's points (x1, y1 the first, x2, y2 the last)
};

class LienzoGrabador : public Lienzo {
public:
    explicit LienzoGrabador(double ancho = 12000, double alto = 6000) : ancho_(ancho), alto_(alto) {}

    std::vector<LlamadaLienzo> llamadas;
    // Text sizes the recorder pretends (twips per character, line height).
    double ancho_caracter = 90, alto_linea = 195;

    double Ancho() const override { return ancho_; }
    double Alto() const override { return alto_; }
    void Limpiar() override;
    void ColorFondo(int32_t color) override;
    void Linea(double x1, double y1, double x2, double y2, int32_t color) override;
    void Polilinea(const QPointF *puntos, int cuantos, int32_t color) override;
    void Caja(double x1, double y1, double x2, double y2, int32_t color, bool relleno) override;
    void Texto(double x, double y, const QString &texto) override;
    double AnchoTexto(const QString &texto) const override { return ancho_caracter * texto.size(); }
    double AltoTexto(const QString &) const override { return alto_linea; }
    void Fuente(const QString &nombre, double puntos, bool negrita) override;
    void ColorTinta(int32_t color) override;
    void EstiloLinea(int estilo) override;
    void AnchoLinea(int ancho) override;
    void ModoXor(bool xorMode) override;
    void Imagen(double x, double y, double ancho, double alto, const QImage &imagen) override;

    // Lines drawn in a colour, or in any colour when color is -1 (each segment of a polyline
    // as a line of its own); texts drawn (in a fore colour, or any when color is -1).
    std::vector<LlamadaLienzo> Lineas(int32_t color) const;
    std::vector<LlamadaLienzo> Segmentos() const { return Lineas(-1); }
    QStringList Textos(int32_t color = -1) const;
    void Borrar() { llamadas.clear(); }

private:
    double ancho_, alto_;
    int32_t tinta_ = 0;
    int estilo_ = 0, ancho_linea_ = 1;
    bool xor_ = false;
};

} // namespace qx4
