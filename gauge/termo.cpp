// termo: the thermometer bar.
//
// Design size 1170 x 3300 twips. The red bar is 135 wide at x = 480, its bottom at y = 2990 and
// 2550 tall at full scale; the ten scale labels lblTermo(0..9) read Max / 10 * (i + 1), bottom up.
#include "qxgauge.h"
#include "gauge_p.h"

#include <QtCore/QEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <cmath>

namespace QXgauge {

using detail::GaugeLabel;

namespace {

constexpr double kBarLeft = termo::BarLeft;
constexpr double kBarRight = termo::BarLeft + termo::BarWidth;
constexpr double kBarMid = termo::BarLeft + termo::BarWidth / 2;
constexpr double kBottom = termo::BarBottom;
constexpr double kStep = termo::BarFull / 10;   // 255 twips a label
constexpr double kTubeLeft = 440;
constexpr double kTubeRight = 655;
constexpr double kTubeTop = 330;
constexpr double kBulbY = 3110;
constexpr double kBulbR = 150;

const QColor kTick(245, 245, 240);
const QColor kNumber(255, 255, 255);
const QColor kCaption(235, 235, 235);

QRectF labelRect(int i)
{
    const double y = kBottom - kStep * (i + 1);
    return {770, y - 125, 390, 250};
}

// The red column, lit from the left like a glass cylinder.
QBrush mercury()
{
    QLinearGradient g(kBarLeft, 0, kBarRight, 0);
    g.setColorAt(0.0, QColor(150, 0, 0));
    g.setColorAt(0.35, QColor(255, 70, 50));
    g.setColorAt(1.0, QColor(120, 0, 0));
    return g;
}

} // namespace

struct termo::Private
{
    float value = 0;
    float max = 1000;
    QRectF bar{kBarLeft, kBottom, termo::BarWidth, 0};
    GaugeLabel *lblCaption = nullptr;
    GaugeLabel *lblTermo[10] = {};
    QPixmap face;

    void place(const QTransform &t)
    {
        lblCaption->place(t);
        for (GaugeLabel *l : lblTermo)
            l->place(t);
        face = QPixmap();
    }
};

termo::termo(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("termo"));
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);

    d->lblCaption = new GaugeLabel(this, QStringLiteral("lblCaption"), QStringLiteral("Exhaust"),
                                   QRectF(40, 30, 1090, 250), 205, true, Qt::AlignCenter, kCaption);
    for (int i = 0; i < 10; ++i)
        d->lblTermo[i] = new GaugeLabel(this, QStringLiteral("lblTermo%1").arg(i),
                                        QString::number(100 * (i + 1)), labelRect(i), 200, true,
                                        Qt::AlignLeft | Qt::AlignVCenter, kNumber);
    readProperties(QVariantMap());
    d->place(twipsTransform());
}

termo::~termo() = default;

float termo::value() const { return d->value; }

void termo::setValue(float value)
{
    if (d->max == 0.0f)
        setMaximum(1000);   // the scale labels follow the new full scale
    if (std::isnan(value))
        value = 0;
    if (value < 0)
        value = 0;
    if (value > d->max)
        value = d->max;
    d->value = value;
    const double h = double(value) / double(d->max) * BarFull;
    const QRectF antes = d->bar;
    d->bar = QRectF(BarLeft, BarBottom - h, BarWidth, h);
    // Only the stretch of the column between the old top and the new one changes.
    if (d->bar != antes)
        update(barRect(std::min(antes.top(), d->bar.top()), std::max(antes.top(), d->bar.top())));
}

QRect termo::barRect(double desde, double hasta) const
{
    // The bore across (the glass highlight lies over it), and the meniscus line above and below.
    const QRectF r(kTubeLeft, desde - 20, kTubeRight - kTubeLeft, hasta - desde + 40);
    return twipsTransform().mapRect(r).toAlignedRect().adjusted(-2, -2, 2, 2);
}

float termo::maximum() const { return d->max; }

void termo::setMaximum(float max)
{
    d->max = max;
    for (int i = 0; i < 10; ++i)
        d->lblTermo[i]->setCaption(shortestText(max / 10.0f * float(i + 1)));
}

QString termo::caption() const { return d->lblCaption->text(); }
void termo::setCaption(const QString &text) { d->lblCaption->setCaption(text); }

void termo::readProperties(const QVariantMap &bag)
{
    setMaximum(bag.value(QStringLiteral("max"), 1000.0f).toFloat());
    setCaption(bag.value(QStringLiteral("caption"), QStringLiteral("Exhaust")).toString());
}

QVariantMap termo::writeProperties() const
{
    return {{QStringLiteral("max"), d->max}};
}

QRectF termo::barTwips() const { return d->bar; }

QTransform termo::twipsTransform() const
{
    return detail::twipsTransform(QSizeF(size()), designSize());
}

QSize termo::sizeHint() const { return {98, 275}; }          // 12 twips a pixel
QSize termo::minimumSizeHint() const { return {39, 110}; }   // 30 twips a pixel

int termo::heightForWidth(int width) const
{
    return int(std::lround(width * DesignHeight / DesignWidth));
}

void termo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->place(twipsTransform());
}

void termo::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::StyleChange)
        d->face = QPixmap();
}

namespace {

void paintFace(QPainter &p)
{
    const QRectF panel(10, 10, termo::DesignWidth - 20, termo::DesignHeight - 20);
    QLinearGradient housing(panel.topLeft(), panel.bottomLeft());
    housing.setColorAt(0, QColor(44, 47, 54));
    housing.setColorAt(1, QColor(18, 19, 22));
    p.setPen(QPen(QColor(110, 114, 120), 18));
    p.setBrush(housing);
    p.drawRoundedRect(panel, 120, 120);

    // Glass tube and bulb: a dark bore with a metal rim.
    QPainterPath tube;
    const double w = kTubeRight - kTubeLeft;
    tube.addRoundedRect(QRectF(kTubeLeft, kTubeTop, w, kBulbY - kTubeTop), w / 2, w / 2);
    tube.addEllipse(QPointF(kBarMid, kBulbY), kBulbR + 35, kBulbR + 35);
    tube.setFillRule(Qt::WindingFill);
    p.setPen(QPen(QColor(170, 174, 180), 22));
    p.setBrush(QColor(8, 9, 11));
    p.drawPath(tube.simplified());

    // The bulb and the stem below the zero mark are always filled.
    p.setPen(Qt::NoPen);
    p.setBrush(mercury());
    p.drawRect(QRectF(kBarLeft, kBottom - 2, termo::BarWidth, kBulbY - kBottom));
    QRadialGradient bulb(QPointF(kBarMid - 45, kBulbY - 45), kBulbR * 1.3);
    bulb.setColorAt(0, QColor(255, 110, 90));
    bulb.setColorAt(0.6, QColor(210, 20, 10));
    bulb.setColorAt(1, QColor(110, 0, 0));
    p.setBrush(bulb);
    p.drawEllipse(QPointF(kBarMid, kBulbY), kBulbR, kBulbR);

    // Scale: a major tick at each label (and at 0), a half tick between; mirrored on the left.
    for (int k = 0; k <= 20; ++k) {
        const double y = kBottom - kStep * k / 2.0;
        const bool major = k % 2 == 0;
        p.setPen(QPen(kTick, major ? 26 : 14, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(kTubeRight + 20, y), QPointF(kTubeRight + (major ? 95 : 60), y));
        p.drawLine(QPointF(kTubeLeft - 20, y), QPointF(kTubeLeft - (major ? 95 : 60), y));
    }
    p.setPen(QPen(kTick, 14, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(kTubeRight + 20, kBottom), QPointF(kTubeRight + 20, kBottom - termo::BarFull));
    p.drawLine(QPointF(kTubeLeft - 20, kBottom), QPointF(kTubeLeft - 20, kBottom - termo::BarFull));
}

void paintBar(QPainter &p, const QRectF &bar)
{
    if (bar.height() <= 0)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(mercury());
    p.drawRect(bar);
    // A bright meniscus line at the top of the column.
    p.setPen(QPen(QColor(255, 170, 150), 14, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(bar.left(), bar.top()), QPointF(bar.right(), bar.top()));
}

void paintGlass(QPainter &p)
{
    // A faint highlight stripe over the whole bore, so the tube reads as glass.
    QLinearGradient g(kTubeLeft, 0, kTubeRight, 0);
    g.setColorAt(0.0, QColor(255, 255, 255, 0));
    g.setColorAt(0.22, QColor(255, 255, 255, 60));
    g.setColorAt(0.4, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    const double w = kTubeRight - kTubeLeft;
    p.drawRoundedRect(QRectF(kTubeLeft + 12, kTubeTop + 12, w - 24, kBulbY - kTubeTop - 160),
                      w / 2, w / 2);
}

} // namespace

void termo::paintEvent(QPaintEvent *event)
{
    const qreal dpr = devicePixelRatioF();
    const QSize px = (QSizeF(size()) * dpr).toSize();
    if (d->face.isNull() || d->face.size() != px) {
        d->face = QPixmap(px);
        d->face.setDevicePixelRatio(dpr);
        d->face.fill(Qt::transparent);
        QPainter fp(&d->face);
        fp.setRenderHint(QPainter::Antialiasing);
        fp.setTransform(twipsTransform());
        paintFace(fp);
    }
    QPainter p(this);
    const QRect r = event->rect();
    p.drawPixmap(r, d->face, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect());
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(twipsTransform());
    paintBar(p, d->bar);
    paintGlass(p);
}

} // namespace QXgauge
