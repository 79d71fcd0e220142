#include "plot/qt_canvas.h"

#include "app/colours.h"

#include <QImage>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace qx4 {

namespace {
constexpr double kTwipsPorPulgada = 1440;
} // namespace

QtLienzo::QtLienzo(QPaintDevice *dispositivo, double ancho_twips, double alto_twips)
    : dev_(dispositivo), metricas_(QFont(), dispositivo)
{
    const int w = dev_ ? dev_->width() : 0, h = dev_ ? dev_->height() : 0;
    const int dx = dev_ && dev_->logicalDpiX() > 0 ? dev_->logicalDpiX() : 96;
    const int dy = dev_ && dev_->logicalDpiY() > 0 ? dev_->logicalDpiY() : 96;
    ancho_ = ancho_twips > 0 ? ancho_twips : w * kTwipsPorPulgada / dx;
    alto_ = alto_twips > 0 ? alto_twips : h * kTwipsPorPulgada / dy;
    sx_ = ancho_ > 0 ? w / ancho_ : 0;
    sy_ = alto_ > 0 ? h / alto_ : 0;
    raster_ = dev_ && dev_->devType() == QInternal::Image;
    fuente_ = QFont(QStringLiteral("Sans Serif"));
    fuente_.setPointSizeF(8.25);
    if (dev_)
        metricas_ = QFontMetricsF(fuente_, dev_);
}

QtLienzo::~QtLienzo() { Terminar(); }

void QtLienzo::Terminar()
{
    if (painter_.isActive())
        painter_.end();
}

QPainter &QtLienzo::P()
{
    if (!painter_.isActive() && dev_ && dev_->width() > 0 && dev_->height() > 0) {
        painter_.begin(dev_);
        painter_.setFont(fuente_);
        if (xor_ && raster_)
            painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    }
    return painter_;
}

int QtLienzo::PixelesLinea() const
{
    // DrawWidth counts screen pixels; on a finer device (a printer) it keeps its look.
    const int dpi = dev_ && dev_->logicalDpiX() > 0 ? dev_->logicalDpiX() : 96;
    return std::max(1, int(std::lround(ancho_linea_ * dpi / 96.0)));
}

const QPen &QtLienzo::Pluma(int32_t color, int ancho, int estilo)
{
    for (const auto &p : plumas_)
        if (p.estilo == estilo && p.ancho == ancho && p.color == color)
            return p.pen;
    PlumaCache &e = plumas_[size_t(siguiente_pluma_)];
    siguiente_pluma_ = (siguiente_pluma_ + 1) % int(plumas_.size());
    e.color = color;
    e.ancho = ancho;
    e.estilo = estilo;
    e.pen = QPen(AQColor(color));
    e.pen.setWidth(ancho);
    switch (estilo) {
    case 1: e.pen.setStyle(Qt::DashLine); break;
    case 2: e.pen.setStyle(Qt::DotLine); break;
    case 3: e.pen.setStyle(Qt::DashDotLine); break;
    case 4: e.pen.setStyle(Qt::DashDotDotLine); break;
    case 5: e.pen.setStyle(Qt::NoPen); break;
    default: e.pen.setStyle(Qt::SolidLine); break;
    }
    return e.pen;
}

void QtLienzo::ColorFondo(int32_t color) { fondo_ = color; }

void QtLienzo::Limpiar()
{
    QPainter &p = P();
    if (!p.isActive())
        return;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(0, 0, dev_->width(), dev_->height(), AQColor(fondo_));
    p.setCompositionMode(xor_ && raster_ ? QPainter::RasterOp_SourceXorDestination
                                         : QPainter::CompositionMode_SourceOver);
}

void QtLienzo::Linea(double x1, double y1, double x2, double y2, int32_t color)
{
    QPainter &p = P();
    if (!p.isActive())
        return;
    const int ax = int(std::lround(x1 * sx_)), ay = int(std::lround(y1 * sy_));
    const int bx = int(std::lround(x2 * sx_)), by = int(std::lround(y2 * sy_));
    const int w = PixelesLinea();
    // Wide lines are always solid, as the classic picture box draws them.
    const int estilo = w > 1 ? 0 : estilo_;
    if (raster_ && w > 1 && w <= 4) {
        // A few one-pixel lines side by side: the raster engine's fast path, which wide pens
        // do not take; the curves of a full redraw are mostly short segments.
        p.setPen(Pluma(color, 1, estilo));
        const bool horizontal = std::abs(bx - ax) >= std::abs(by - ay);
        for (int k = 0; k < w; ++k) {
            const int o = k - (w - 1) / 2;
            if (horizontal)
                p.drawLine(ax, ay + o, bx, by + o);
            else
                p.drawLine(ax + o, ay, bx + o, by);
        }
        return;
    }
    p.setPen(Pluma(color, w, estilo));
    p.drawLine(ax, ay, bx, by);
}

void QtLienzo::Caja(double x1, double y1, double x2, double y2, int32_t color, bool relleno)
{
    QPainter &p = P();
    if (!p.isActive())
        return;
    const QRectF r = QRectF(QPointF(x1 * sx_, y1 * sy_), QPointF(x2 * sx_, y2 * sy_)).normalized();
    if (relleno) {
        p.fillRect(r, AQColor(color));
    } else {
        p.setPen(Pluma(color, PixelesLinea(), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
}

void QtLienzo::Texto(double x, double y, const QString &texto)
{
    QPainter &p = P();
    if (!p.isActive() || texto.isEmpty())
        return;
    p.setPen(Pluma(tinta_, 1, 0));
    p.drawText(QPointF(x * sx_, y * sy_ + metricas_.ascent()), texto);
}

double QtLienzo::AnchoTexto(const QString &texto) const
{
    return sx_ > 0 ? metricas_.horizontalAdvance(texto) / sx_ : 0;
}

double QtLienzo::AltoTexto(const QString &) const
{
    return sy_ > 0 ? metricas_.height() / sy_ : 0;
}

void QtLienzo::Fuente(const QString &nombre, double puntos, bool negrita)
{
    fuente_ = QFont(nombre);
    if (puntos > 0)
        fuente_.setPointSizeF(puntos);
    fuente_.setBold(negrita);
    if (dev_)
        metricas_ = QFontMetricsF(fuente_, dev_);
    if (painter_.isActive())
        painter_.setFont(fuente_);
}

void QtLienzo::ColorTinta(int32_t color) { tinta_ = color; }
void QtLienzo::EstiloLinea(int estilo) { estilo_ = estilo; }
void QtLienzo::AnchoLinea(int ancho) { ancho_linea_ = std::max(1, ancho); }

void QtLienzo::ModoXor(bool xorMode)
{
    xor_ = xorMode;
    // Only a raster device can combine with what is already there; elsewhere XOR is ignored.
    if (painter_.isActive() && raster_)
        painter_.setCompositionMode(xor_ ? QPainter::RasterOp_SourceXorDestination
                                         : QPainter::CompositionMode_SourceOver);
}

void QtLienzo::Imagen(double x, double y, double ancho, double alto, const QImage &imagen)
{
    QPainter &p = P();
    if (!p.isActive() || imagen.isNull())
        return;
    p.drawImage(QRectF(x * sx_, y * sy_, ancho * sx_, alto * sy_), imagen);
}

} // namespace qx4
