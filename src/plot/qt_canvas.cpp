#include "plot/qt_canvas.h"

#include "base/colours.h"
#include "plot/clip.h"

#include <QImage>
#include <QPagedPaintDevice>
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
    if (raster_) {
        auto *im = static_cast<QImage *>(dev_);
        const auto f = im->format();
        if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied)
            imagen_ = im;
    }
    dpi_x_ = dx;
    AnchoLinea(1);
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
    bits_ = nullptr;
    activo_ = false;
}

bool QtLienzo::NuevaPagina()
{
    auto *paginado = dynamic_cast<QPagedPaintDevice *>(dev_);
    if (!paginado)
        return false;
    P();
    return paginado->newPage();
}

QPainter &QtLienzo::P()
{
    if (!activo_ && dev_ && dev_->width() > 0 && dev_->height() > 0) {
        painter_.begin(dev_);
        painter_.setFont(fuente_);
        if (xor_ && raster_)
            painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // The painter has the image to itself now (begin detaches it), so its pixels can be
        // written between painter calls.
        if (imagen_) {
            bits_ = imagen_->bits();
            bpl_ = imagen_->bytesPerLine();
            ancho_px_ = imagen_->width();
            alto_px_ = imagen_->height();
        }
        activo_ = painter_.isActive();
    }
    return painter_;
}

int QtLienzo::PixelesLinea() const { return pixeles_linea_; }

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
    if (!Activo())
        return;
    const int w = pixeles_linea_;
    // Wide lines are always solid, as the classic picture box draws them.
    const int estilo = w > 1 ? 0 : estilo_;
    if (estilo == 0 && !xor_ && w <= 4 && LineaDirecta(x1 * sx_, y1 * sy_, x2 * sx_, y2 * sy_, w, color))
        return;
    painter_.setPen(Pluma(color, w, estilo));
    painter_.drawLine(QPointF(x1 * sx_, y1 * sy_), QPointF(x2 * sx_, y2 * sy_));
}

namespace {

// Distance from p to the segment a-b.
double DistanciaASegmento(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

} // namespace

void QtLienzo::Enderezar(std::vector<QPointF> &p)
{
    // A point that lies within a dot of the straight line between its neighbours kept is not
    // seen on paper: the line goes straight on. Runs are looked at up to a bounded length, so
    // that a long straight stretch costs no more than a short one.
    constexpr double kTolerancia = 1.0;
    constexpr size_t kTramoMaximo = 64;
    if (p.size() < 3)
        return;
    size_t fuera = 1, a = 0; // p[0 .. fuera) are kept; p[a] the last of them
    for (size_t i = 2; i < p.size(); ++i) {
        bool recto = i - a <= kTramoMaximo;
        for (size_t j = a + 1; j < i && recto; ++j)
            recto = DistanciaASegmento(p[j], p[a], p[i]) <= kTolerancia;
        if (!recto) {
            p[fuera++] = p[i - 1];
            a = i - 1;
        }
    }
    p[fuera++] = p.back();
    p.resize(fuera);
}

void QtLienzo::Polilinea(const QPointF *puntos, int cuantos, int32_t color)
{
    if (cuantos < 2)
        return;
    if (!Activo())
        return;
    const int w = pixeles_linea_;
    const int estilo = w > 1 ? 0 : estilo_;
    // In XOR mode a joint drawn twice would cancel out: segment by segment, as Linea draws them.
    if (xor_) {
        Lienzo::Polilinea(puntos, cuantos, color);
        return;
    }
    if (estilo == 0 && w <= 4 && bits_) {
        // Straight into the image: the same pixels as the segments drawn one by one.
        for (int i = 1; i < cuantos; ++i) {
            const QPointF &a = puntos[i - 1], &b = puntos[i];
            if (!LineaDirecta(a.x() * sx_, a.y() * sy_, b.x() * sx_, b.y() * sy_, w, color)) {
                painter_.setPen(Pluma(color, w, estilo));
                painter_.drawLine(QPointF(a.x() * sx_, a.y() * sy_), QPointF(b.x() * sx_, b.y() * sy_));
            }
        }
        return;
    }
    // One path per run of drawable points (a point that is not a number breaks the curve).
    // On paper the points go to whole device dots (a printer's or the PDF's resolution, far
    // finer than a screen pixel): the page then holds short whole numbers instead of long
    // fractions, and a point that lands on the dot before it adds nothing.
    const bool a_puntos = !raster_;
    painter_.setPen(Pluma(color, w, estilo));
    puntos_.clear();
    bool repetido = false; // the run's only point stands for a segment of no length
    auto trazar = [&] {
        if (puntos_.size() == 1 && repetido)
            puntos_.push_back(puntos_.front());
        if (a_puntos)
            Enderezar(puntos_);
        if (puntos_.size() >= 2)
            painter_.drawPolyline(puntos_.data(), int(puntos_.size()));
        puntos_.clear();
        repetido = false;
    };
    for (int i = 0; i < cuantos; ++i) {
        double x = puntos[i].x() * sx_, y = puntos[i].y() * sy_;
        if (!(std::isfinite(x) && std::isfinite(y))) {
            trazar();
            continue;
        }
        if (a_puntos) {
            x = std::round(x);
            y = std::round(y);
            if (!puntos_.empty() && puntos_.back() == QPointF(x, y)) {
                repetido = true;
                continue;
            }
        }
        puntos_.emplace_back(x, y);
    }
    trazar();
}

bool QtLienzo::LineaDirecta(double x1, double y1, double x2, double y2, int ancho, int32_t color)
{
    if (!bits_)
        return false;
    const double dx = x2 - x1, dy = y2 - y1;
    if (!(std::isfinite(dx) && std::isfinite(dy)))
        return true; // nothing that can be drawn
    const bool horizontal = std::fabs(dx) >= std::fabs(dy);
    // The width spreads across the minor axis: o0 .. o0 + ancho - 1 pixels off the line.
    const int o0 = -(ancho - 1) / 2, o1 = o0 + ancho - 1;
    const int W = ancho_px_, H = alto_px_;
    // Clip the centre line to where every pixel of the width lies in the image, so that the
    // loops below write without checks and far-off points cost nothing.
    const double lo_x = horizontal ? 0 : -o0, hi_x = horizontal ? W - 1 : W - 1 - o1;
    const double lo_y = horizontal ? -o0 : 0, hi_y = horizontal ? H - 1 - o1 : H - 1;
    if (hi_x < lo_x || hi_y < lo_y)
        return false; // an image narrower than the line: the painter copes
    // Both ends beyond the same edge: nothing to draw (curves often run off the top).
    if ((x1 < lo_x && x2 < lo_x) || (x1 > hi_x && x2 > hi_x) || (y1 < lo_y && y2 < lo_y) || (y1 > hi_y && y2 > hi_y))
        return true;
    double t0 = 0, t1 = 1;
    const bool dentro = x1 >= lo_x && x1 <= hi_x && x2 >= lo_x && x2 <= hi_x && y1 >= lo_y && y1 <= hi_y &&
                        y2 >= lo_y && y2 <= hi_y;
    if (!dentro && !RecortarSegmento(x1, y1, dx, dy, lo_x, hi_x, lo_y, hi_y, t0, t1))
        return true; // wholly outside
    // Inside the clip rectangle every coordinate is at least 0: adding a half and truncating
    // rounds it.
    auto px = [&](double v, double lo, double hi) { return int(std::clamp(v, lo, hi) + 0.5); };
    const int ax = px(x1 + t0 * dx, lo_x, hi_x), ay = px(y1 + t0 * dy, lo_y, hi_y);
    const int bx = px(x1 + t1 * dx, lo_x, hi_x), by = px(y1 + t1 * dy, lo_y, hi_y);

    const uint32_t u = uint32_t(color);
    const uint32_t c = 0xFF000000u | ((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF);
    const qsizetype paso_fila = bpl_ / 4;
    uint32_t *p = reinterpret_cast<uint32_t *>(bits_ + qsizetype(ay) * bpl_) + ax;
    const int mayor = horizontal ? std::abs(bx - ax) : std::abs(by - ay);
    const int menor = horizontal ? std::abs(by - ay) : std::abs(bx - ax);
    // One step along the major axis, one along the minor axis, and between the width's pixels.
    const qsizetype paso_mayor = horizontal ? (bx >= ax ? 1 : -1) : (by >= ay ? paso_fila : -paso_fila);
    const qsizetype paso_menor = horizontal ? (by >= ay ? paso_fila : -paso_fila) : (bx >= ax ? 1 : -1);
    const qsizetype paso_ancho = horizontal ? paso_fila : 1;
    p += o0 * paso_ancho;
    int err = 2 * menor - mayor;
    auto trazar = [&](auto pintar) {
        for (int i = 0; i <= mayor; ++i) {
            pintar(p);
            p += paso_mayor;
            if (err > 0) {
                p += paso_menor;
                err -= 2 * mayor;
            }
            err += 2 * menor;
        }
    };
    // The curves' width of 2 and the grid's 1 without the loop across the width.
    if (ancho == 1) {
        trazar([&](uint32_t *q) { *q = c; });
    } else if (ancho == 2) {
        trazar([&](uint32_t *q) {
            q[0] = c;
            q[paso_ancho] = c;
        });
    } else {
        trazar([&](uint32_t *q) {
            for (int k = 0; k < ancho; ++k, q += paso_ancho)
                *q = c;
        });
    }
    return true;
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
void QtLienzo::AnchoLinea(int ancho)
{
    ancho_linea_ = std::max(1, ancho);
    // DrawWidth counts screen pixels; on a finer device (a printer) it keeps its look.
    pixeles_linea_ = std::max(1, int(std::lround(ancho_linea_ * dpi_x_ / 96.0)));
}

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
