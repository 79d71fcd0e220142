// A drawing target that paints with QPainter on any paint device: an image (the curve area's
// backing image, the print chart, a PNG), a printer or a PDF. The user coordinate system of
// ancho x alto twips is mapped onto the whole device.
#pragma once

#include "plot/canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <array>
#include <optional>
#include <vector>

class QPaintDevice;

namespace qx4 {

class QtLienzo : public Lienzo {
public:
    // ancho/alto of 0: the device's own size in twips at its logical resolution.
    explicit QtLienzo(QPaintDevice *dispositivo, double ancho_twips = 0, double alto_twips = 0);
    ~QtLienzo() override;
    QtLienzo(const QtLienzo &) = delete;
    QtLienzo &operator=(const QtLienzo &) = delete;

    // Ends the painter, so that the device can be shown, saved or printed; the next drawing
    // call starts a new one with the same state.
    void Terminar();
    QPaintDevice *Dispositivo() const { return dev_; }
    // The next sheet of a printer or a PDF, with the same painter (ending it would end the
    // document); false on a device that has no pages.
    bool NuevaPagina();

    double Ancho() const override { return ancho_; }
    double Alto() const override { return alto_; }
    void Limpiar() override;
    void ColorFondo(int32_t color) override;
    void Linea(double x1, double y1, double x2, double y2, int32_t color) override;
    void Polilinea(const QPointF *puntos, int cuantos, int32_t color) override;
    void Caja(double x1, double y1, double x2, double y2, int32_t color, bool relleno) override;
    void Texto(double x, double y, const QString &texto) override;
    double AnchoTexto(const QString &texto) const override;
    double AltoTexto(const QString &texto) const override;
    void Fuente(const QString &nombre, double puntos, bool negrita) override;
    void ColorTinta(int32_t color) override;
    void EstiloLinea(int estilo) override;
    void AnchoLinea(int ancho) override;
    void ModoXor(bool xorMode) override;
    void Imagen(double x, double y, double ancho, double alto, const QImage &imagen) override;

private:
    QPainter &P();
    // The painter is active (begun at the first stroke when it was not); false when the
    // target cannot be painted on.
    bool Activo()
    {
        if (!activo_)
            P();
        return activo_;
    }
    // Solid opaque lines straight into a 32-bit image; false when the target is something else.
    bool LineaDirecta(double x1, double y1, double x2, double y2, int ancho, int32_t color);
    // Leaves out the points of a polyline in device dots that do not bend it by a dot or more.
    static void Enderezar(std::vector<QPointF> &puntos);
    const QPen &Pluma(int32_t color, int ancho, int estilo);
    int PixelesLinea() const;

    QPaintDevice *dev_;
    QPainter painter_;
    double ancho_, alto_, sx_, sy_;
    bool raster_ = false;
    QImage *imagen_ = nullptr; // the device, when it is an image the fast line path can write
    uchar *bits_ = nullptr;
    qsizetype bpl_ = 0;
    int dpi_x_ = 96;
    int pixeles_linea_ = 1;
    int ancho_px_ = 0, alto_px_ = 0;
    bool activo_ = false; // the painter is active
    int32_t fondo_ = 0, tinta_ = 0;
    int estilo_ = 0, ancho_linea_ = 1;
    bool xor_ = false;
    QFont fuente_;
    QFontMetricsF metricas_;
    std::vector<QPointF> puntos_; // a polyline's points on the device, reused
    // Pens by colour, width and style, so that a line costs no pen construction.
    struct PlumaCache {
        int32_t color = 0;
        int ancho = 0, estilo = -1;
        QPen pen;
    };
    std::array<PlumaCache, 16> plumas_{};
    int siguiente_pluma_ = 0;
};

} // namespace qx4
