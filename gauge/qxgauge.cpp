// qxgauge: shared helpers and the creation entry point.
#include "qxgauge.h"
#include "gauge_p.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace QXgauge {

// Gives the fewest digits that read back as the same float, so 0.1f becomes "0.1" and not the
// digits of its double value. Magnitudes from 1e-5 to below 1e15 are written without an exponent;
// for the rest, infinities and NaN included, to_chars picks the form.
QString shortestText(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0"); // also -0
    char buf[64];
    const float mag = std::fabs(value);
    std::to_chars_result r;
    if (std::isfinite(value) && mag >= 1e-5f && mag < 1e15f)
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    else
        r = std::to_chars(buf, buf + sizeof buf, value);
    if (r.ec != std::errc())
        return QString::number(double(value), 'g', 9);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

namespace detail {

// The smaller ratio wins and the spare space is halved: a 3000x1500 design in a 400x100 widget
// scales by 1/15 to 200x100, with dx 100 and dy 0. An empty size would divide by zero or collapse
// the scale, so it gets 15 twips per pixel.
QTransform twipsTransform(const QSizeF &widget, const QSizeF &design)
{
    if (design.width() <= 0 || design.height() <= 0 || widget.width() <= 0 || widget.height() <= 0)
        return QTransform::fromScale(1.0 / 15.0, 1.0 / 15.0);
    const double s = std::min(widget.width() / design.width(), widget.height() / design.height());
    const double dx = (widget.width() - design.width() * s) / 2.0;
    const double dy = (widget.height() - design.height() * s) / 2.0;
    return QTransform(s, 0, 0, s, dx, dy);
}

// Valid for transforms from twipsTransform, which have the same scale on both axes and no
// rotation.
double twipsScale(const QTransform &t)
{
    return t.m11();
}

QFont gaugeFont(bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setBold(bold);
    return f;
}

GaugeLabel::GaugeLabel(QWidget *parent, const QString &objectName, const QString &text,
                       const QRectF &twips, double fontTwips, bool bold, Qt::Alignment align,
                       const QColor &color)
    : QLabel(text, parent), m_twips(twips), m_color(color), m_fontTwips(fontTwips)
{
    setObjectName(objectName);
    setAlignment(align);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // Clicks go through to the instrument underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    m_font = gaugeFont(bold);
    refit();
}

void GaugeLabel::setCaption(const QString &text)
{
    if (text == this->text())
        return;
    setText(text);
    refit();
}

// The scale must be stored before refit, which uses it for both the font size and the available
// width.
void GaugeLabel::place(const QTransform &t)
{
    m_scale = twipsScale(t);
    setGeometry(t.mapRect(m_twips).toAlignedRect());
    refit();
}

// Starts again from the design size each time, so text that was shrunk can grow back. For example,
// 300 twips at 1/15 is 20 px; if the text needs 150 px and has 100, it drops to 13 px, then pixel
// by pixel while still too wide, but never below 1.
void GaugeLabel::refit()
{
    QFont f = m_font;
    int px = std::max(1, int(std::lround(m_fontTwips * m_scale)));
    f.setPixelSize(px);
    const double avail = std::max(1.0, (m_twips.width() - 2 * m_marginTwips) * m_scale);
    const double need = QFontMetricsF(f).horizontalAdvance(text());
    if (need > avail && need > 0) {
        px = std::max(1, int(std::floor(px * avail / need)));
        f.setPixelSize(px);
        // Integer pixel sizes do not scale exactly; step down until the text fits.
        while (px > 1 && QFontMetricsF(f).horizontalAdvance(text()) > avail) {
            --px;
            f.setPixelSize(px);
        }
    }
    m_font = f;
    if (font() != f)
        setFont(f);   // for whoever inspects the label; painting uses m_font
    update();
}

void GaugeLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (m_window) {
        const double rim = std::max(1.0, 18 * m_scale);
        // Inset by half the pen width, since the stroke is centred on the outline and its outer
        // half would be clipped.
        const QRectF r = QRectF(rect()).adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2);
        const double radius = std::max(1.0, 60 * m_scale);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0.0, QColor(2, 2, 3));
        g.setColorAt(1.0, QColor(26, 8, 8));
        p.setBrush(g);
        p.setPen(QPen(QColor(96, 100, 108), rim));
        p.drawRoundedRect(r, radius, radius);
    }
    const double m = m_marginTwips * m_scale;
    const QRectF box = QRectF(rect()).adjusted(m, 0, -m, 0);
    p.setFont(m_font);
    p.setPen(m_color);
    p.drawText(box, int(alignment()) | Qt::TextSingleLine, text());
}

} // namespace detail
} // namespace QXgauge

// Matches the identifier exactly, case included, and returns null for a null or unknown one. The
// new control belongs to parent; without a parent the caller must delete it.
extern "C" QXGAUGE_EXPORT QWidget *qxgauge_create(const char *classId, QWidget *parent)
{
    if (!classId)
        return nullptr;
    if (std::strcmp(classId, "QXgauge.reloj") == 0)
        return new QXgauge::reloj(parent);
    if (std::strcmp(classId, "QXgauge.termo") == 0)
        return new QXgauge::termo(parent);
    return nullptr;
}
