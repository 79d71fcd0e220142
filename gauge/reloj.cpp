// reloj: the round dial.
//
// Design size 3570 x 3285 twips. The needle turns about (1800, 1680): angle a = -(Value / Max) / 0.19
// rad from straight down, free end 1300 twips out. Value 0 points down, full scale lies 1/0.19 rad
// (about 301.6 degrees) clockwise from it, at lower right; the five scale labels sit at Max / 5 * i.
#include "qxgauge.h"
#include "gauge_p.h"

#include <QtCore/QEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace QXgauge {

using detail::GaugeLabel;

namespace {

constexpr double kCx = reloj::NeedleX1;
constexpr double kCy = reloj::NeedleY1;
constexpr double kSweep = 1.0 / 0.19;   // radians of the full scale
constexpr double kBezelOuter = 1410;    // metal ring
constexpr double kFaceRadius = 1358;    // dark dial face
constexpr double kTickOuter = 1310;
constexpr double kNumberRadius = 940;   // centres of the scale numbers
constexpr double kNumberFont = 250;     // twips (12.5 pt)
constexpr int kMinorPerMajor = 10;

// Point at radius r for the scale fraction f (0 = straight down, 1 = full scale).
QPointF scalePoint(double f, double r)
{
    const double a = -f * kSweep;
    return {kCx + r * std::sin(a), kCy + r * std::cos(a)};
}

QRectF numberRect(int i)
{
    const QPointF c = scalePoint(i / 5.0, kNumberRadius);
    return {c.x() - 300, c.y() - 160, 600, 320};
}

const QColor kNeedle(48, 240, 80);
const QColor kNeedleEdge(0, 70, 16);
const QColor kTick(245, 245, 240);
const QColor kNumber(255, 255, 255);
const QColor kReadout(255, 48, 36);
const QColor kUnit(150, 200, 235);
const QColor kCaption(235, 235, 235);

} // namespace

struct reloj::Private
{
    float value = 0;
    float max = 5000;
    QLineF needle{kCx, kCy, kCx, kCy + reloj::NeedleLength};
    GaugeLabel *lblCaption = nullptr;
    GaugeLabel *lblTexto[2] = {};
    GaugeLabel *lblValor[2] = {};
    GaugeLabel *lblRPM[6] = {};   // 1..5
    QPixmap face;                 // cached artwork at the current size

    void place(const QTransform &t)
    {
        lblCaption->place(t);
        for (GaugeLabel *l : lblTexto)
            l->place(t);
        for (GaugeLabel *l : lblValor)
            l->place(t);
        for (int i = 1; i <= 5; ++i)
            lblRPM[i]->place(t);
        face = QPixmap();
    }

    void turnNeedle()
    {
        double a = -(double(value) / double(max)) / 0.19;
        // With Max 0 (or a value that is not a number) the needle rests at 0.
        if (max == 0.0f || !std::isfinite(a))
            a = 0;
        needle = QLineF(kCx, kCy, kCx + reloj::NeedleLength * std::sin(a),
                        kCy + reloj::NeedleLength * std::cos(a));
    }
};

reloj::reloj(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("reloj"));
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);

    d->lblCaption = new GaugeLabel(this, QStringLiteral("lblCaption"), QStringLiteral("Roller"),
                                   QRectF(260, 8, 3050, 232), 200, true, Qt::AlignCenter, kCaption);
    // Second readout and its unit: above the centre.
    d->lblTexto[1] = new GaugeLabel(this, QStringLiteral("lblTexto1"), QStringLiteral("KMH"),
                                    QRectF(1340, 845, 920, 215), 185, true, Qt::AlignCenter, kUnit);
    d->lblValor[1] = new GaugeLabel(this, QStringLiteral("lblValor1"), QStringLiteral("0"),
                                    QRectF(1345, 1065, 910, 420), 375, true,
                                    Qt::AlignRight | Qt::AlignVCenter, kReadout);
    // Main readout and its unit: below the centre.
    d->lblValor[0] = new GaugeLabel(this, QStringLiteral("lblValor0"), QStringLiteral("0"),
                                    QRectF(1305, 1865, 990, 440), 375, true,
                                    Qt::AlignRight | Qt::AlignVCenter, kReadout);
    d->lblTexto[0] = new GaugeLabel(this, QStringLiteral("lblTexto0"), QStringLiteral("RPM"),
                                    QRectF(1340, 2310, 920, 215), 185, true, Qt::AlignCenter, kUnit);
    for (GaugeLabel *l : d->lblValor) {
        l->setReadoutWindow(true);
        l->setMarginTwips(70);
    }
    // Scale labels: 1 lower left, 2 upper left, 3 top, 4 upper right, 5 lower right. Their design
    // texts match the default full scale of 5000.
    for (int i = 1; i <= 5; ++i)
        d->lblRPM[i] = new GaugeLabel(this, QStringLiteral("lblRPM%1").arg(i),
                                      QString::number(1000 * i), numberRect(i), kNumberFont, true,
                                      Qt::AlignCenter, kNumber);
    d->turnNeedle();
    readProperties(QVariantMap());
    d->place(twipsTransform());
}

reloj::~reloj() = default;

float reloj::value() const { return d->value; }

void reloj::setValue(float value)
{
    d->value = value;
    const QLineF antes = d->needle;
    d->turnNeedle();
    d->lblValor[0]->setCaption(shortestText(value));
    // Only where the needle was and where it is now: the face around it is a cached picture
    // and the readouts repaint themselves when their text changes.
    if (d->needle != antes)
        update(needleRect(antes) | needleRect(d->needle));
}

QRect reloj::needleRect(const QLineF &needle) const
{
    // The needle's outline with its edge and its shadow, the tail and the hub cap.
    const QPointF c = needle.p1();
    const QPointF e = needle.p2();
    QPointF u = e - c;
    const double len = std::hypot(u.x(), u.y());
    if (len > 0)
        u /= len;
    const QPointF t = c - u * 300;
    QRectF r = QRectF(QPointF(std::min({c.x(), e.x(), t.x()}), std::min({c.y(), e.y(), t.y()})),
                      QPointF(std::max({c.x(), e.x(), t.x()}), std::max({c.y(), e.y(), t.y()})));
    r = r.adjusted(-150, -150, 150 + 28, 150 + 40);
    // A pixel more on each side for the antialiased edge.
    return twipsTransform().mapRect(r).toAlignedRect().adjusted(-2, -2, 2, 2);
}

float reloj::maximum() const { return d->max; }

void reloj::setMaximum(float max)
{
    d->max = max;
    for (int i = 1; i <= 5; ++i)
        d->lblRPM[i]->setCaption(shortestText(max / 5.0f * float(i)));
}

QString reloj::texto0() const { return d->lblTexto[0]->text(); }
void reloj::setTexto0(const QString &text) { d->lblTexto[0]->setCaption(text); }
QString reloj::texto1() const { return d->lblTexto[1]->text(); }
void reloj::setTexto1(const QString &text) { d->lblTexto[1]->setCaption(text); }
QString reloj::value1() const { return d->lblValor[1]->text(); }
void reloj::setValue1(const QString &text) { d->lblValor[1]->setCaption(text); }
QString reloj::caption() const { return d->lblCaption->text(); }
void reloj::setCaption(const QString &text) { d->lblCaption->setCaption(text); }

void reloj::readProperties(const QVariantMap &bag)
{
    // "max" is stored directly: the scale labels keep their texts until Max is set.
    d->max = bag.value(QStringLiteral("max"), 5000.0f).toFloat();
    setTexto0(bag.value(QStringLiteral("texto0"), QStringLiteral("RPM")).toString());
    setTexto1(bag.value(QStringLiteral("texto1"), QStringLiteral("KMH")).toString());
    setCaption(bag.value(QStringLiteral("caption"), QStringLiteral("Roller")).toString());
}

QVariantMap reloj::writeProperties() const
{
    return {};
}

QLineF reloj::needleTwips() const { return d->needle; }

QTransform reloj::twipsTransform() const
{
    return detail::twipsTransform(QSizeF(size()), designSize());
}

QSize reloj::sizeHint() const { return {298, 274}; }          // 12 twips a pixel
QSize reloj::minimumSizeHint() const { return {119, 110}; }   // 30 twips a pixel

int reloj::heightForWidth(int width) const
{
    return int(std::lround(width * DesignHeight / DesignWidth));
}

void reloj::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->place(twipsTransform());
}

void reloj::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::StyleChange)
        d->face = QPixmap();
}

namespace {

void paintFace(QPainter &p)
{
    // Housing: a dark panel with a soft top light.
    const QRectF panel(10, 10, reloj::DesignWidth - 20, reloj::DesignHeight - 20);
    QLinearGradient housing(panel.topLeft(), panel.bottomLeft());
    housing.setColorAt(0, QColor(58, 61, 68));
    housing.setColorAt(1, QColor(26, 27, 31));
    p.setPen(QPen(QColor(12, 12, 14), 20));
    p.setBrush(housing);
    p.drawRoundedRect(panel, 200, 200);

    const QPointF c(kCx, kCy);
    // Bezel: a brushed metal ring.
    QLinearGradient metal(kCx - kBezelOuter, kCy - kBezelOuter, kCx + kBezelOuter, kCy + kBezelOuter);
    metal.setColorAt(0.0, QColor(225, 228, 232));
    metal.setColorAt(0.45, QColor(120, 124, 130));
    metal.setColorAt(1.0, QColor(40, 42, 46));
    p.setPen(QPen(QColor(8, 8, 10), 14));
    p.setBrush(metal);
    p.drawEllipse(c, kBezelOuter, kBezelOuter);

    // Face: near-black with a faint centre glow.
    QRadialGradient face(c, kFaceRadius);
    face.setColorAt(0.0, QColor(38, 42, 50));
    face.setColorAt(0.75, QColor(18, 20, 24));
    face.setColorAt(1.0, QColor(6, 6, 8));
    p.setPen(QPen(QColor(0, 0, 0), 16));
    p.setBrush(face);
    p.drawEllipse(c, kFaceRadius, kFaceRadius);

    // Scale arc along the outer end of the ticks.
    const double arcR = kTickOuter;
    const QRectF arcBox(kCx - arcR, kCy - arcR, 2 * arcR, 2 * arcR);
    const double sweepDeg = kSweep * 180.0 / M_PI;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTick, 16, Qt::SolidLine, Qt::FlatCap));
    // Qt angles: 0 at 3 o'clock, counter-clockwise positive; straight down is -90.
    p.drawArc(arcBox, int(-90 * 16), int(-sweepDeg * 16));

    // Ticks: majors at 0 and each fifth, a medium one halfway, minors between.
    const int n = 5 * kMinorPerMajor;
    for (int k = 0; k <= n; ++k) {
        const double f = double(k) / n;
        double inner;
        double width;
        if (k % kMinorPerMajor == 0) {
            inner = 1150;
            width = 48;
        } else if (k % (kMinorPerMajor / 2) == 0) {
            inner = 1180;
            width = 28;
        } else {
            inner = 1222;
            width = 16;
        }
        p.setPen(QPen(kTick, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(scalePoint(f, inner), scalePoint(f, kTickOuter + 8));
    }

    // The "0" of the scale is part of the artwork (Value 0 always points straight down). It sits
    // just beside the zero tick, in the unused part of the dial, so the needle at rest leaves it clear.
    QFont f = detail::gaugeFont(true);
    f.setPixelSize(int(kNumberFont));
    p.setFont(f);
    p.setPen(kNumber);
    const QPointF z = scalePoint(-0.045, kNumberRadius + 40);
    p.drawText(QRectF(z.x() - 300, z.y() - 170, 600, 340), Qt::AlignCenter, QStringLiteral("0"));
}

void paintNeedle(QPainter &p, const QLineF &needle)
{
    const QPointF c = needle.p1();
    QPointF u = needle.p2() - c;
    const double len = std::hypot(u.x(), u.y());
    if (len <= 0)
        return;
    u /= len;
    const QPointF nrm(-u.y(), u.x());
    const double tail = 300;
    QPainterPath path;
    path.moveTo(c - u * tail + nrm * 44);
    path.lineTo(c + nrm * 62);
    path.lineTo(needle.p2() + nrm * 16);
    path.lineTo(needle.p2() - nrm * 16);
    path.lineTo(c - nrm * 62);
    path.lineTo(c - u * tail - nrm * 44);
    path.closeSubpath();

    // Shadow, then the needle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawPath(path.translated(28, 40));
    p.setPen(QPen(kNeedleEdge, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kNeedle);
    p.drawPath(path);

    // Hub cap.
    QRadialGradient hub(c - QPointF(35, 35), 150);
    hub.setColorAt(0, QColor(150, 154, 160));
    hub.setColorAt(1, QColor(20, 21, 24));
    p.setPen(QPen(QColor(0, 0, 0), 12));
    p.setBrush(hub);
    p.drawEllipse(c, 135, 135);
    p.setPen(Qt::NoPen);
    p.setBrush(kNeedle.darker(160));
    p.drawEllipse(c, 40, 40);
}

} // namespace

void reloj::paintEvent(QPaintEvent *event)
{
    const qreal dpr = devicePixelRatioF();
    const QSize px = (QSizeF(size()) * dpr).toSize();
    if (d->face.isNull() || d->face.size() != px) {
        d->face = QPixmap(px);
        d->face.setDevicePixelRatio(dpr);
        d->face.fill(Qt::transparent);
        QPainter fp(&d->face);
        fp.setRenderHint(QPainter::Antialiasing);
        fp.setRenderHint(QPainter::TextAntialiasing);
        fp.setTransform(twipsTransform());
        paintFace(fp);
    }
    QPainter p(this);
    const QRect r = event->rect();
    p.drawPixmap(r, d->face, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect());
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(twipsTransform());
    paintNeedle(p, d->needle);
}

} // namespace QXgauge
