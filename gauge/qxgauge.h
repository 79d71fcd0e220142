// qxgauge — the gauge control library of the Veltramox QX-4 dyno program.
//
// Two embeddable controls:
//   QXgauge::reloj  ("QXgauge.reloj")  a round dial: needle, five-step scale, two readouts, three labels
//   QXgauge::termo  ("QXgauge.termo")  a vertical thermometer bar with a ten-step scale
//
// The program does not link this library: it loads it at run time (QLibrary) and creates the
// controls through the C entry point qxgauge_create(); after that it only sets and reads their
// Qt properties by name ("Value", "Max", "Texto0", "Texto1", "Value1", "Caption").
//
// All geometry is kept in the control's own twips coordinates (reloj 3570 x 3285,
// termo 1170 x 3300) and drawn scaled to the widget's size, keeping the aspect ratio and centred.
//
// This header is self-contained: it needs Qt Widgets only.
#pragma once

#include <QtCore/QLineF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtGui/QTransform>
#include <QtWidgets/QWidget>

#include <memory>

#if defined(QXGAUGE_BUILD_LIBRARY)
#  define QXGAUGE_EXPORT Q_DECL_EXPORT
#else
#  define QXGAUGE_EXPORT Q_DECL_IMPORT
#endif

namespace QXgauge {

// Shortest decimal text of a single-precision value ("12.5", "3", "0.1", "-7.25").
// Plain positional notation for magnitudes 1e-5 .. 1e15, exponent notation outside; "0" for -0.
QXGAUGE_EXPORT QString shortestText(float value);

// ---------------------------------------------------------------------------------------------
// reloj: the dial.
//   children (QLabel, by object name): lblCaption, lblTexto0, lblTexto1, lblValor0, lblValor1,
//   lblRPM1 .. lblRPM5. The needle `linea` is painted from needleTwips().
class QXGAUGE_EXPORT reloj : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("ClassId", "QXgauge.reloj")
    Q_PROPERTY(float Value READ value WRITE setValue USER true)
    Q_PROPERTY(float Max READ maximum WRITE setMaximum)
    Q_PROPERTY(QString Texto0 READ texto0 WRITE setTexto0)
    Q_PROPERTY(QString Texto1 READ texto1 WRITE setTexto1)
    Q_PROPERTY(QString Value1 READ value1 WRITE setValue1)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    static constexpr double DesignWidth = 3570;
    static constexpr double DesignHeight = 3285;
    static constexpr double NeedleX1 = 1800;
    static constexpr double NeedleY1 = 1680;
    static constexpr double NeedleLength = 1300;

    explicit reloj(QWidget *parent = nullptr);
    ~reloj() override;

    // Value (default property): stores it, turns the needle, writes lblValor(0).
    float value() const;
    void setValue(float value);
    // Max: stores the full scale and captions lblRPM(i) with Max / 5 * i.
    float maximum() const;
    void setMaximum(float max);
    QString texto0() const;
    void setTexto0(const QString &text);
    QString texto1() const;
    void setTexto1(const QString &text);
    QString value1() const;
    void setValue1(const QString &text);
    QString caption() const;
    void setCaption(const QString &text);

    // Persistence (the property bag): keys "max", "texto0", "texto1", "caption"; a missing key
    // reads as its default. reloj writes nothing back (an empty map).
    void readProperties(const QVariantMap &bag);
    QVariantMap writeProperties() const;

    // The needle `linea` in twips: (X1, Y1) the centre, (X2, Y2) the free end.
    QLineF needleTwips() const;
    // Twips of the control -> pixels of this widget (uniform scale, centred).
    QTransform twipsTransform() const;
    static QSizeF designSize() { return {DesignWidth, DesignHeight}; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Pixels of this widget that a needle at `needle` (twips) paints on.
    QRect needleRect(const QLineF &needle) const;

    struct Private;
    std::unique_ptr<Private> d;
};

// ---------------------------------------------------------------------------------------------
// termo: the thermometer.
//   children (QLabel, by object name): lblCaption, lblTermo0 .. lblTermo9.
//   The bar `linea` is painted from barTwips().
class QXGAUGE_EXPORT termo : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("ClassId", "QXgauge.termo")
    Q_PROPERTY(float Value READ value WRITE setValue USER true)
    Q_PROPERTY(float Max READ maximum WRITE setMaximum)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    static constexpr double DesignWidth = 1170;
    static constexpr double DesignHeight = 3300;
    static constexpr double BarLeft = 480;
    static constexpr double BarWidth = 135;
    static constexpr double BarBottom = 2990;
    static constexpr double BarFull = 2550;

    explicit termo(QWidget *parent = nullptr);
    ~termo() override;

    // Value (default property): a Max of 0 becomes 1000; the value is limited to 0..Max and
    // stored; the bar is set to Value / Max * 2550 twips.
    float value() const;
    void setValue(float value);
    // Max: stores it and captions lblTermo(i) with Max / 10 * (i + 1).
    float maximum() const;
    void setMaximum(float max);
    QString caption() const;
    void setCaption(const QString &text);

    // Persistence: "max" (default 1000, read and written), "caption" (default "Exhaust", read only).
    void readProperties(const QVariantMap &bag);
    QVariantMap writeProperties() const;

    // The bar `linea` in twips: left 480, width 135, bottom 2990.
    QRectF barTwips() const;
    QTransform twipsTransform() const;
    static QSizeF designSize() { return {DesignWidth, DesignHeight}; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Pixels of this widget whose look depends on where the top of the bar is, for a bar from
    // the height `desde` to `hasta` (twips).
    QRect barRect(double desde, double hasta) const;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace QXgauge

// Creation by class identifier: a new control for "QXgauge.reloj" or "QXgauge.termo" (exact
// text), owned by `parent`; nullptr for any other identifier (and for a null one).
extern "C" QXGAUGE_EXPORT QWidget *qxgauge_create(const char *classId, QWidget *parent);
// The type of qxgauge_create, for a host that resolves it with QLibrary.
typedef QWidget *(*QxgaugeCreateFn)(const char *classId, QWidget *parent);
