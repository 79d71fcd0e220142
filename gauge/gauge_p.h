// Internal helpers of qxgauge: twips mapping and the scaled, self-fitting child labels.
#pragma once

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <QtWidgets/QLabel>

namespace QXgauge {
namespace detail {

// Twips of a design of size `design` -> pixels of a widget of size `widget`: uniform scale, centred.
QTransform twipsTransform(const QSizeF &widget, const QSizeF &design);
double twipsScale(const QTransform &t);
// The instruments' typeface: Arial or the nearest sans serif at hand.
QFont gaugeFont(bool bold);

// A child label placed at a design rectangle in twips, with a design font size in twips
// (1 pt = 20 twips). Its font follows the widget's scale and shrinks so that its text fits.
// It paints its text itself, in its own font and colour, so that a host's style sheet or palette
// cannot turn an instrument's readout into something else.
class GaugeLabel : public QLabel
{
public:
    GaugeLabel(QWidget *parent, const QString &objectName, const QString &text, const QRectF &twips,
               double fontTwips, bool bold, Qt::Alignment align, const QColor &color);

    void setCaption(const QString &text);
    void place(const QTransform &t);
    // Draw the label as an opaque readout window (dark glass with a rim) under its text.
    void setReadoutWindow(bool on) { m_window = on; }
    // Inner margin left and right, in twips.
    void setMarginTwips(double m) { m_marginTwips = m; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refit();

    QRectF m_twips;
    QFont m_font;
    QColor m_color;
    double m_fontTwips;
    double m_scale = 1.0 / 15.0;
    double m_marginTwips = 0;
    bool m_window = false;
};

} // namespace detail
} // namespace QXgauge
