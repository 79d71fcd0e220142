// Tests of the gauge controls, linked against libqxgauge.
#include "qxgauge.h"

#include <QtTest/QtTest>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace QXgauge;

namespace {

// Reads a child label by its object name. A missing label gives a marker text instead of a null
// dereference, so the comparison fails and shows which name was absent.
QString labelText(const QWidget *w, const QString &name)
{
    const auto *l = w->findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<no %1>").arg(name);
}

// The texts of lblRPM1 to lblRPM5 in scale order. The numbers start at 1 here and at 0 for the
// thermometer.
QStringList rpmLabels(const reloj &r)
{
    QStringList out;
    for (int i = 1; i <= 5; ++i)
        out << labelText(&r, QStringLiteral("lblRPM%1").arg(i));
    return out;
}

// The texts of lblTermo0 to lblTermo9, from the lowest mark to the highest.
QStringList termoLabels(const termo &t)
{
    QStringList out;
    for (int i = 0; i < 10; ++i)
        out << labelText(&t, QStringLiteral("lblTermo%1").arg(i));
    return out;
}

// Absolute tolerance, by default a hundredth of a twip. A NaN on either side makes the comparison
// false, so it cannot pass unnoticed.
bool near(double a, double b, double eps = 0.01)
{
    return std::fabs(a - b) <= eps;
}

// True when the pixel is clearly the needle's green.
bool isGreen(QRgb c)
{
    // Green must be bright and lead both other channels by more than 60, which rules out white,
    // grey and yellow.
    return qGreen(c) > 150 && qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60;
}

bool isRed(QRgb c)
{
    // Accepts darker shades than isGreen does and asks for a smaller lead over blue, so blended
    // edge pixels can still count as red.
    return qRed(c) > 110 && qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 40;
}

} // namespace

// Geometry is checked in twips, the design units of the controls, through needleTwips() and
// barTwips(). Texts are read from the child labels, and painting is checked on grabbed images,
// with twipsTransform() leading from twips to pixels.
class TstQxgauge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shortestText_data();
    void shortestText();

    void relojChildrenAndDefaults();
    void needle_data();
    void needle();
    void needleDirectionsMax300();
    void needlePastMax();
    void needleMaxZero();
    void valueReadout_data();
    void valueReadout();
    void scaleCaptions_data();
    void scaleCaptions();
    void relojTextProperties();
    void relojPersistence();

    void termoChildrenAndDefaults();
    void termoBar_data();
    void termoBar();
    void termoMaxZero();
    void termoScale();
    void termoPersistence();

    void propertiesByNameThroughCreate();
    void unknownClassId();
    void createdControlIsOwnedByParent();
    void scalingKeepsAspect();
    void hostStyleSheetDoesNotRecolour();
    void rendersNeedle();
    void rendersBar();
    void partialRepaintLooksLikeFull_data();
    void partialRepaintLooksLikeFull();
};

void TstQxgauge::shortestText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.5") << 12.5f << "12.5";
    QTest::newRow("3") << 3.0f << "3";
    QTest::newRow("0") << 0.0f << "0";
    // Negative zero loses its sign.
    QTest::newRow("-0") << -0.0f << "0";
    QTest::newRow("0.1") << 0.1f << "0.1";
    QTest::newRow("-7.25") << -7.25f << "-7.25";
    QTest::newRow("1234.567") << 1234.567f << "1234.567";
    QTest::newRow("5000") << 5000.0f << "5000";
    // Large whole numbers are written out without an exponent.
    QTest::newRow("1000000") << 1000000.0f << "1000000";
    // The shortest digits that read back as the same float: 0.3333333 would be a different one.
    QTest::newRow("1/3") << (1.0f / 3.0f) << "0.33333334";
}

void TstQxgauge::shortestText()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(QXgauge::shortestText(value), text);
}

void TstQxgauge::relojChildrenAndDefaults()
{
    reloj r;
    for (const char *name : {"lblCaption", "lblTexto0", "lblTexto1", "lblValor0", "lblValor1",
                             "lblRPM1", "lblRPM2", "lblRPM3", "lblRPM4", "lblRPM5"})
        QVERIFY2(r.findChild<QLabel *>(QLatin1String(name)), name);
    // Construction applies the property-bag defaults.
    QCOMPARE(r.maximum(), 5000.0f);
    QCOMPARE(r.texto0(), QStringLiteral("RPM"));
    QCOMPARE(r.texto1(), QStringLiteral("KMH"));
    QCOMPARE(r.caption(), QStringLiteral("Roller"));
    QCOMPARE(labelText(&r, "lblCaption"), QStringLiteral("Roller"));
    QCOMPARE(labelText(&r, "lblTexto0"), QStringLiteral("RPM"));
    QCOMPARE(labelText(&r, "lblTexto1"), QStringLiteral("KMH"));
    QCOMPARE(r.value(), 0.0f);
    // Design texts of the scale, matching the default full scale.
    QCOMPARE(rpmLabels(r), QStringList({"1000", "2000", "3000", "4000", "5000"}));
    // At rest the needle hangs straight down from the centre.
    QCOMPARE(r.needleTwips(), QLineF(1800, 1680, 1800, 2980));
    QCOMPARE(reloj::designSize(), QSizeF(3570, 3285));
}

void TstQxgauge::needle_data()
{
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("value");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");
    // X2 = 1800 + 1300 sin(a), Y2 = 1680 + 1300 cos(a), a = -(Value / Max) / 0.19.
    QTest::newRow("0") << 5000.0f << 0.0f << 1800.0 << 2980.0;
    // At half scale a is -0.5 / 0.19, about -2.632 rad. Its sine of -0.488 gives x = 1165.354 and
    // its cosine of -0.873 gives y = 545.441: up and slightly to the left.
    QTest::newRow("Max/2") << 5000.0f << 2500.0f << 1165.354 << 545.441;
    // Full scale is about 5.263 rad, or 302 degrees, clockwise from straight down, so the needle
    // stops at the lower right before closing the circle.
    QTest::newRow("Max") << 5000.0f << 5000.0f << 2907.759 << 2360.345;
    QTest::newRow("Max 300, 0") << 300.0f << 0.0f << 1800.0 << 2980.0;
    // Only the ratio of Value to Max counts: 150 of 300 gives the same end point as 2500 of 5000.
    QTest::newRow("Max 300, 150") << 300.0f << 150.0f << 1165.354 << 545.441;
    QTest::newRow("Max 300, 300") << 300.0f << 300.0f << 2907.759 << 2360.345;
}

void TstQxgauge::needle()
{
    QFETCH(float, max);
    QFETCH(float, value);
    QFETCH(double, x2);
    QFETCH(double, y2);
    reloj r;
    // Max goes first because the needle is worked out when Value is set.
    r.setMaximum(max);
    r.setValue(value);
    const QLineF n = r.needleTwips();
    QCOMPARE(n.p1(), QPointF(1800, 1680));
    QVERIFY2(near(n.x2(), x2) && near(n.y2(), y2),
             qPrintable(QStringLiteral("needle end (%1, %2), expected (%3, %4)")
                            .arg(n.x2()).arg(n.y2()).arg(x2).arg(y2)));
    // Turning must not change the length of the needle.
    QVERIFY(near(n.length(), 1300));
    // The same from the needle formula.
    const double a = -(double(value) / double(max)) / 0.19;
    QVERIFY(near(n.x2(), 1800 + 1300 * std::sin(a), 1e-6));
    QVERIFY(near(n.y2(), 1680 + 1300 * std::cos(a), 1e-6));
}

void TstQxgauge::needleDirectionsMax300()
{
    reloj r;
    r.setMaximum(300);
    r.setValue(60);   // lower left
    QVERIFY(r.needleTwips().x2() < 1800 - 1000 && r.needleTwips().y2() > 1680 + 500);
    // 180 of 300 gives -3.158 rad, just past half a turn. The end lies about 21 twips right of the
    // centre line, hence the margin of 30.
    r.setValue(180);   // straight up
    QVERIFY(std::fabs(r.needleTwips().x2() - 1800) < 30 && r.needleTwips().y2() < 1680 - 1290);
    r.setValue(300);   // lower right, at the last label
    QVERIFY(r.needleTwips().x2() > 1800 + 1000 && r.needleTwips().y2() > 1680 + 600);
}

void TstQxgauge::needlePastMax()
{
    // Values are not limited: above Max the needle turns on past the last label.
    reloj r;
    r.setMaximum(100);
    r.setValue(110);
    QCOMPARE(r.value(), 110.0f);
    // About -5.789 rad puts the end near (2416, 2825), further round than the full-scale end at
    // (2908, 2360).
    const double a = -1.1 / 0.19;
    QVERIFY(near(r.needleTwips().x2(), 1800 + 1300 * std::sin(a)));
    QVERIFY(near(r.needleTwips().y2(), 1680 + 1300 * std::cos(a)));
    QVERIFY(r.needleTwips().x2() > 1800 && r.needleTwips().y2() > 2360);   // nearer to bottom
}

void TstQxgauge::needleMaxZero()
{
    // Left to the implementer: with Max 0 the needle rests at 0 (straight down); the readout
    // still shows the value. No NaN reaches the painting.
    reloj r;
    r.setMaximum(0);
    r.setValue(1234.5f);
    QCOMPARE(r.needleTwips(), QLineF(1800, 1680, 1800, 2980));
    QCOMPARE(labelText(&r, "lblValor0"), QStringLiteral("1234.5"));
    QCOMPARE(rpmLabels(r), QStringList({"0", "0", "0", "0", "0"}));
    r.setValue(0);
    QCOMPARE(r.needleTwips(), QLineF(1800, 1680, 1800, 2980));
    // A negative value over a Max of 0 must not turn the needle either.
    r.setValue(-5);
    QCOMPARE(r.needleTwips(), QLineF(1800, 1680, 1800, 2980));
    // A value that is not a number does the same.
    r.setMaximum(100);
    r.setValue(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(r.needleTwips(), QLineF(1800, 1680, 1800, 2980));
    // Grabbing runs the paint code with the NaN still stored as the value.
    QVERIFY(!r.grab().isNull());
}

void TstQxgauge::valueReadout_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.5") << 12.5f << "12.5";
    QTest::newRow("3") << 3.0f << "3";
    QTest::newRow("0") << 0.0f << "0";
    QTest::newRow("4321") << 4321.0f << "4321";
    // The float nearest to 88.8 is not exactly 88.8, so the readout must use the short form and
    // not the digits of the widened double.
    QTest::newRow("88.8") << 88.8f << "88.8";
    QTest::newRow("-2.5") << -2.5f << "-2.5";
}

void TstQxgauge::valueReadout()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    reloj r;
    r.setValue(value);
    QCOMPARE(r.value(), value);
    QCOMPARE(labelText(&r, "lblValor0"), text);
}

void TstQxgauge::scaleCaptions_data()
{
    // Label i shows Max * i / 5, so 300 gives steps of 60 and 7.5 gives steps of 1.5.
    QTest::addColumn<float>("max");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("300") << 300.0f << QStringList({"60", "120", "180", "240", "300"});
    QTest::newRow("8000") << 8000.0f << QStringList({"1600", "3200", "4800", "6400", "8000"});
    // Whole results are shown without a decimal point, next to fractions in the same scale.
    QTest::newRow("7.5") << 7.5f << QStringList({"1.5", "3", "4.5", "6", "7.5"});
    QTest::newRow("12000") << 12000.0f << QStringList({"2400", "4800", "7200", "9600", "12000"});
}

void TstQxgauge::scaleCaptions()
{
    QFETCH(float, max);
    QFETCH(QStringList, labels);
    reloj r;
    r.setMaximum(max);
    QCOMPARE(r.maximum(), max);
    QCOMPARE(rpmLabels(r), labels);
    // Setting Max does not turn the needle: that happens when Value is set.
    QCOMPARE(r.needleTwips(), QLineF(1800, 1680, 1800, 2980));
}

// Each text must arrive both in its label and in the matching getter.
void TstQxgauge::relojTextProperties()
{
    reloj r;
    r.setTexto0(QStringLiteral("KW"));
    r.setTexto1(QStringLiteral("N*M"));
    r.setValue1(QStringLiteral("123.4"));
    r.setCaption(QStringLiteral("Power"));
    QCOMPARE(labelText(&r, "lblTexto0"), QStringLiteral("KW"));
    QCOMPARE(labelText(&r, "lblTexto1"), QStringLiteral("N*M"));
    QCOMPARE(labelText(&r, "lblValor1"), QStringLiteral("123.4"));
    QCOMPARE(labelText(&r, "lblCaption"), QStringLiteral("Power"));
    QCOMPARE(r.texto0(), QStringLiteral("KW"));
    QCOMPARE(r.texto1(), QStringLiteral("N*M"));
    QCOMPARE(r.value1(), QStringLiteral("123.4"));
    QCOMPARE(r.caption(), QStringLiteral("Power"));
}

void TstQxgauge::relojPersistence()
{
    reloj r;
    // Values other than the defaults are set first, so that the reads below show what is replaced
    // and what is kept.
    r.setMaximum(8000);
    r.setCaption(QStringLiteral("Engine"));
    // Every key reads as its default when the bag lacks it; "max" is stored directly and the
    // scale labels keep their texts until Max is set.
    r.readProperties({{QStringLiteral("max"), 300}, {QStringLiteral("texto0"), QStringLiteral("KMH")}});
    QCOMPARE(r.maximum(), 300.0f);
    // These are still the labels of 8000, although maximum() already returns 300.
    QCOMPARE(rpmLabels(r), QStringList({"1600", "3200", "4800", "6400", "8000"}));
    QCOMPARE(r.texto0(), QStringLiteral("KMH"));
    QCOMPARE(r.texto1(), QStringLiteral("KMH"));
    QCOMPARE(r.caption(), QStringLiteral("Roller"));
    r.readProperties({{QStringLiteral("texto1"), QStringLiteral("MPH")},
                      {QStringLiteral("caption"), QStringLiteral("Speed")}});
    // This bag has no "max", so the 300 read before gives way to the default of 5000. A read
    // replaces the whole state and does not merge into it.
    QCOMPARE(r.maximum(), 5000.0f);
    QCOMPARE(r.texto0(), QStringLiteral("RPM"));
    QCOMPARE(r.texto1(), QStringLiteral("MPH"));
    QCOMPARE(r.caption(), QStringLiteral("Speed"));
    // The stored Max is the one the needle uses.
    r.setValue(2500);
    // 2500 is half of the restored 5000, which gives the half-scale end point. Measured against
    // the earlier 300 it would lie elsewhere.
    QVERIFY(near(r.needleTwips().x2(), 1165.354));
    // reloj writes nothing back.
    QVERIFY(r.writeProperties().isEmpty());
    reloj fresh;
    QVERIFY(fresh.writeProperties().isEmpty());
}

void TstQxgauge::termoChildrenAndDefaults()
{
    termo t;
    QVERIFY(t.findChild<QLabel *>(QStringLiteral("lblCaption")));
    for (int i = 0; i < 10; ++i)
        QVERIFY(t.findChild<QLabel *>(QStringLiteral("lblTermo%1").arg(i)));
    QCOMPARE(t.maximum(), 1000.0f);
    QCOMPARE(t.caption(), QStringLiteral("Exhaust"));
    QCOMPARE(labelText(&t, "lblCaption"), QStringLiteral("Exhaust"));
    QCOMPARE(t.value(), 0.0f);
    QCOMPARE(termoLabels(t), QStringList({"100", "200", "300", "400", "500", "600", "700", "800",
                                          "900", "1000"}));
    // At 0 the bar has no height and sits on its base line, y = 2990.
    QCOMPARE(t.barTwips(), QRectF(480, 2990, 135, 0));
    QCOMPARE(termo::designSize(), QSizeF(1170, 3300));
}

// The value is limited to 0..Max before it is stored, unlike on the dial. The bar is 2550 twips
// high at Max, so 90 of 300 gives 0.3 * 2550 = 765.
void TstQxgauge::termoBar_data()
{
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("stored");
    QTest::addColumn<double>("height");
    QTest::newRow("negative: empty") << 1000.0f << -50.0f << 0.0f << 0.0;
    QTest::newRow("above Max: full") << 1000.0f << 1500.0f << 1000.0f << 2550.0;
    QTest::newRow("Max") << 1000.0f << 1000.0f << 1000.0f << 2550.0;
    QTest::newRow("half") << 1000.0f << 500.0f << 500.0f << 1275.0;
    QTest::newRow("zero") << 1000.0f << 0.0f << 0.0f << 0.0;
    QTest::newRow("Max 300, 90") << 300.0f << 90.0f << 90.0f << 765.0;
    // One above Max is stored as 300, so value() returns the limited number and not the one passed
    // in.
    QTest::newRow("Max 300, 301") << 300.0f << 301.0f << 300.0f << 2550.0;
}

void TstQxgauge::termoBar()
{
    QFETCH(float, max);
    QFETCH(float, value);
    QFETCH(float, stored);
    QFETCH(double, height);
    termo t;
    t.setMaximum(max);
    t.setValue(value);
    QCOMPARE(t.value(), stored);
    const QRectF b = t.barTwips();
    QVERIFY2(near(b.height(), height), qPrintable(QString::number(b.height())));
    QCOMPARE(b.left(), 480.0);
    QCOMPARE(b.width(), 135.0);
    // The bottom edge stays at 2990 and the bar grows upwards, so only top and height depend on
    // the value.
    QVERIFY(near(b.bottom(), 2990));
    QVERIFY(near(b.top(), 2990 - height));
}

void TstQxgauge::termoMaxZero()
{
    // A Max of 0 becomes 1000 when Value is set.
    termo t;
    t.setMaximum(0);
    // The setter itself stores the 0; the replacement waits for the next setValue().
    QCOMPARE(t.maximum(), 0.0f);
    t.setValue(250);
    QCOMPARE(t.maximum(), 1000.0f);
    QCOMPARE(t.value(), 250.0f);
    // 250 / 1000 * 2550 = 637.5, worked out with the new Max.
    QVERIFY(near(t.barTwips().height(), 637.5));
    QVERIFY(near(t.barTwips().top(), 2990 - 637.5));
    // The labels are rewritten together with the replaced Max.
    QCOMPARE(termoLabels(t).last(), QStringLiteral("1000"));
    t.setMaximum(0);
    // Max is replaced before the value is limited, so 5000 is cut to 1000 and not to 0.
    t.setValue(5000);
    QCOMPARE(t.maximum(), 1000.0f);
    QCOMPARE(t.value(), 1000.0f);
    QVERIFY(near(t.barTwips().height(), 2550));
    t.setMaximum(0);
    t.setValue(-1);
    QCOMPARE(t.value(), 0.0f);
    QCOMPARE(t.barTwips().height(), 0.0);
}

// Mark i, counted from 0, shows Max * (i + 1) / 10: a Max of 5 starts at 0.5 and ends at 5.
void TstQxgauge::termoScale()
{
    termo t;
    t.setMaximum(300);
    QCOMPARE(termoLabels(t), QStringList({"30", "60", "90", "120", "150", "180", "210", "240",
                                          "270", "300"}));
    t.setMaximum(1200);
    QCOMPARE(termoLabels(t), QStringList({"120", "240", "360", "480", "600", "720", "840", "960",
                                          "1080", "1200"}));
    t.setMaximum(5);
    QCOMPARE(termoLabels(t), QStringList({"0.5", "1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5",
                                          "5"}));
}

void TstQxgauge::termoPersistence()
{
    termo t;
    // The default Max is written too, so a new control does not give an empty bag.
    QCOMPARE(t.writeProperties(), QVariantMap({{QStringLiteral("max"), 1000.0f}}));
    t.readProperties({{QStringLiteral("max"), 500}, {QStringLiteral("caption"), QStringLiteral("EGT")}});
    QCOMPARE(t.maximum(), 500.0f);
    QCOMPARE(t.caption(), QStringLiteral("EGT"));
    // Reading "max" updates the labels here, while the dial keeps its old ones after a read.
    QCOMPARE(termoLabels(t).first(), QStringLiteral("50"));
    QCOMPARE(termoLabels(t).last(), QStringLiteral("500"));
    // Only "max" is written back.
    const QVariantMap bag = t.writeProperties();
    QCOMPARE(bag.keys(), QStringList({QStringLiteral("max")}));
    QCOMPARE(bag.value(QStringLiteral("max")).toDouble(), 500.0);
    // And it reads back into a new control.
    termo u;
    u.readProperties(bag);
    QCOMPARE(u.maximum(), 500.0f);
    // The caption "EGT" of the first control was not in the bag, so the second one keeps its
    // default.
    QCOMPARE(u.caption(), QStringLiteral("Exhaust"));
    // An empty bag gives the defaults.
    t.readProperties({});
    QCOMPARE(t.maximum(), 1000.0f);
    QCOMPARE(t.caption(), QStringLiteral("Exhaust"));
}

// Uses the controls as a host would: made from a class id and handled only as a QWidget with named
// properties.
void TstQxgauge::propertiesByNameThroughCreate()
{
    QWidget host;
    QWidget *r = qxgauge_create("QXgauge.reloj", &host);
    QVERIFY(r);
    QVERIFY(qobject_cast<reloj *>(r));
    // setProperty() returns true only for a declared property whose value could be converted. The
    // int 300 therefore also covers the conversion to float.
    QVERIFY(r->setProperty("Max", 300));
    QVERIFY(r->setProperty("Value", 12.5));
    QVERIFY(r->setProperty("Texto0", QStringLiteral("KMH")));
    QVERIFY(r->setProperty("Texto1", QStringLiteral("RPM")));
    QVERIFY(r->setProperty("Value1", QStringLiteral("4321")));
    QVERIFY(r->setProperty("Caption", QStringLiteral("Speed")));
    QCOMPARE(r->property("Max").toDouble(), 300.0);
    QCOMPARE(r->property("Value").toDouble(), 12.5);
    QCOMPARE(r->property("Texto0").toString(), QStringLiteral("KMH"));
    QCOMPARE(r->property("Texto1").toString(), QStringLiteral("RPM"));
    QCOMPARE(r->property("Value1").toString(), QStringLiteral("4321"));
    QCOMPARE(r->property("Caption").toString(), QStringLiteral("Speed"));
    QCOMPARE(labelText(r, "lblValor0"), QStringLiteral("12.5"));
    QCOMPARE(labelText(r, "lblRPM1"), QStringLiteral("60"));
    QCOMPARE(labelText(r, "lblRPM5"), QStringLiteral("300"));
    // Value is the default (user) property.
    QCOMPARE(QString::fromLatin1(r->metaObject()->userProperty().name()), QStringLiteral("Value"));

    QWidget *t = qxgauge_create("QXgauge.termo", &host);
    QVERIFY(t);
    QVERIFY(qobject_cast<termo *>(t));
    QVERIFY(t->setProperty("Max", 800));
    QVERIFY(t->setProperty("Value", 400.0f));
    QVERIFY(t->setProperty("Caption", QStringLiteral("Oil")));
    QCOMPARE(t->property("Max").toDouble(), 800.0);
    QCOMPARE(t->property("Value").toDouble(), 400.0);
    QCOMPARE(t->property("Caption").toString(), QStringLiteral("Oil"));
    QCOMPARE(labelText(t, "lblTermo9"), QStringLiteral("800"));
    QCOMPARE(QString::fromLatin1(t->metaObject()->userProperty().name()), QStringLiteral("Value"));
    // termo has no dial properties.
    QCOMPARE(t->metaObject()->indexOfProperty("Texto0"), -1);
}

// The id must match in full: a wrong or missing name, a missing prefix, a trailing blank or extra
// letters give a null pointer, and so does a null id.
void TstQxgauge::unknownClassId()
{
    QWidget host;
    QCOMPARE(qxgauge_create("QXgauge.aguja", &host), nullptr);
    QCOMPARE(qxgauge_create("QXgauge.", &host), nullptr);
    QCOMPARE(qxgauge_create("", &host), nullptr);
    QCOMPARE(qxgauge_create("reloj", &host), nullptr);
    QCOMPARE(qxgauge_create("QXgauge.reloj ", &host), nullptr);
    QCOMPARE(qxgauge_create(nullptr, &host), nullptr);
    QCOMPARE(qxgauge_create("QXgauge.termoX", nullptr), nullptr);
    // A refused id must not leave a half-made child in the host.
    QVERIFY(host.children().isEmpty());
}

void TstQxgauge::createdControlIsOwnedByParent()
{
    auto host = std::make_unique<QWidget>();
    // A QPointer turns null when its object is destroyed, so the deletion by the parent can be
    // seen without touching freed memory.
    QPointer<QWidget> r = qxgauge_create("QXgauge.reloj", host.get());
    QPointer<QWidget> t = qxgauge_create("QXgauge.termo", host.get());
    QVERIFY(r && t);
    QCOMPARE(r->parentWidget(), host.get());
    QCOMPARE(t->parentWidget(), host.get());
    host.reset();
    QVERIFY(r.isNull());
    QVERIFY(t.isNull());
    // Without a parent the caller owns it.
    std::unique_ptr<QWidget> lone(qxgauge_create("QXgauge.termo", nullptr));
    QVERIFY(lone);
    QCOMPARE(lone->parentWidget(), nullptr);
}

void TstQxgauge::scalingKeepsAspect()
{
    // Shown, as on a host form: a hidden widget gets its resize event only when shown or grabbed.
    reloj r;
    r.resize(714, 657);   // a fifth of the design size
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    QTransform t = r.twipsTransform();
    // At a scale of 0.2 the centre of the dial, 1800 by 1680 twips, falls on pixel (360, 336).
    QCOMPARE(t.map(QPointF(1800, 1680)), QPointF(360, 336));
    QCOMPARE(t.map(QPointF(3570, 3285)), QPointF(714, 657));
    // A wide widget: the control is centred at the scale of its height.
    r.resize(1400, 657);
    QCoreApplication::processEvents();
    t = r.twipsTransform();
    // The width would allow 1400 / 3570 = 0.39 but the height only 0.2. The smaller scale is used
    // for both axes.
    QVERIFY(near(t.m11(), 0.2, 1e-9));
    QVERIFY(near(t.m22(), 0.2, 1e-9));
    // The dial is 714 pixels wide at this scale, which leaves a margin of 343 on each side.
    QVERIFY(near(t.map(QPointF(0, 0)).x(), (1400 - 714) / 2.0, 1e-6));
    // The labels follow the scale.
    auto *caption = r.findChild<QLabel *>(QStringLiteral("lblCaption"));
    QVERIFY(caption);
    QVERIFY(caption->geometry().left() >= 343 && caption->geometry().right() <= 343 + 714);
    auto *valor = r.findChild<QLabel *>(QStringLiteral("lblValor0"));
    QVERIFY(valor->geometry().top() > 336);   // below the centre
    auto *valor1 = r.findChild<QLabel *>(QStringLiteral("lblValor1"));
    QVERIFY(valor1->geometry().bottom() < 336);   // above the centre
    auto *rpm1 = r.findChild<QLabel *>(QStringLiteral("lblRPM1"));
    auto *rpm3 = r.findChild<QLabel *>(QStringLiteral("lblRPM3"));
    auto *rpm5 = r.findChild<QLabel *>(QStringLiteral("lblRPM5"));
    // Close to the dial's centre, which lies at x = 343 + 360 = 703. The labels are far enough
    // from it for the rounded 700 to serve.
    const QPoint c(700, 336);
    QVERIFY(rpm1->geometry().center().x() < c.x() && rpm1->geometry().center().y() > c.y());
    QVERIFY(rpm3->geometry().center().y() < c.y() - 100);
    QVERIFY(rpm5->geometry().center().x() > c.x() && rpm5->geometry().center().y() > c.y());
    // Fonts grow with the widget.
    r.resize(357, 328);
    QCoreApplication::processEvents();
    // Read before the next resize, which changes the font of the same label.
    const int small = valor->font().pixelSize();
    r.resize(1428, 1314);
    QCoreApplication::processEvents();
    // The scale grows about fourfold, but font sizes are whole pixels, so the check asks only for
    // more than three times.
    QVERIFY2(valor->font().pixelSize() > 3 * small,
             qPrintable(QStringLiteral("%1 vs %2").arg(valor->font().pixelSize()).arg(small)));

    termo th;
    th.resize(234, 660);   // a fifth of the design size
    th.show();
    QVERIFY(QTest::qWaitForWindowExposed(&th));
    // 480 / 5 = 96 and 2990 / 5 = 598: the left end of the bar's base line.
    QCOMPARE(th.twipsTransform().map(QPointF(480, 2990)), QPointF(96, 598));
    auto *top = th.findChild<QLabel *>(QStringLiteral("lblTermo9"));
    auto *bottom = th.findChild<QLabel *>(QStringLiteral("lblTermo0"));
    QVERIFY(top->geometry().center().y() < bottom->geometry().center().y());
}

void TstQxgauge::hostStyleSheetDoesNotRecolour()
{
    // A host's style sheet must not turn the red readout into another colour.
    QWidget host;
    // Sets both a colour and a tiny font size, two ways in which a host's rule for QLabel could
    // reach the readouts.
    host.setStyleSheet(QStringLiteral("QLabel { color: #00ff00; font-size: 4px; }"));
    auto *r = new reloj(&host);
    r->resize(714, 657);
    // The digits of 8888 give the readout many lit pixels to count.
    r->setValue(8888);
    host.resize(714, 657);
    const QImage img = r->grab().toImage();
    auto *valor = r->findChild<QLabel *>(QStringLiteral("lblValor0"));
    // The label's rectangle is relative to its parent, so it can address the grabbed image of the
    // control directly.
    const QRect g = valor->geometry();
    int red = 0, green = 0;
    for (int y = g.top(); y <= g.bottom(); ++y)
        for (int x = g.left(); x <= g.right(); ++x) {
            const QRgb c = img.pixel(x, y);
            red += isRed(c);
            // The limit on red keeps yellowish blends out of the green count.
            green += isGreen(c) && qRed(c) < 100;
        }
    // More than 200 red pixels also need digits of a fair size, which a 4 pixel font would hardly
    // give.
    QVERIFY2(red > 200, qPrintable(QString::number(red)));
    QVERIFY2(green < red / 10, qPrintable(QString::number(green)));
}

void TstQxgauge::rendersNeedle()
{
    reloj r;
    r.resize(714, 657);
    r.setMaximum(300);
    // The transform depends on the size of the widget, so it stays valid while only values change.
    const QTransform t = r.twipsTransform();
    // Samples along the outer part of the needle (the inner part may pass under a readout).
    auto greenHits = [&] {
        const QImage img = r.grab().toImage();
        const QLineF n = r.needleTwips();
        int hits = 0;
        // Eight points from 62 to 90 percent of the length, which is 806 to 1170 twips from the
        // centre.
        for (int k = 0; k < 8; ++k)
            hits += isGreen(img.pixel(t.map(n.pointAt(0.62 + 0.04 * k)).toPoint()));
        return hits;
    };
    // The five values are the quarters of the scale. Five hits out of eight are enough, which
    // leaves room for blended edges and for labels crossing the needle.
    for (float v : {0.0f, 75.0f, 150.0f, 225.0f, 300.0f}) {
        r.setValue(v);
        QVERIFY2(greenHits() >= 5, qPrintable(QStringLiteral("needle not painted at %1").arg(v)));
    }
    // Where the needle is not, the face is not green.
    r.setValue(0);
    const QImage img = r.grab().toImage();
    // At 0 the needle points down, so a point 1100 twips above the centre must show the bare face.
    QVERIFY(!isGreen(img.pixel(t.map(QPointF(1800, 1680 - 1100)).toPoint())));
}

void TstQxgauge::rendersBar()
{
    termo th;
    th.resize(234, 660);
    const QTransform t = th.twipsTransform();
    // A value of 500 gives a bar 1275 twips high with its top at 2990 - 1275 = 1715. This point
    // lies 300 below that, in the middle of the bar's width.
    const QPoint mid = t.map(QPointF(547, 1715 + 300)).toPoint();   // inside a half bar
    // Above the half bar, but inside a full one, whose top is at 2990 - 2550 = 440.
    const QPoint high = t.map(QPointF(547, 700)).toPoint();          // near the top
    th.setValue(500);
    QImage img = th.grab().toImage();
    QVERIFY(isRed(img.pixel(mid)));
    QVERIFY(!isRed(img.pixel(high)));
    // Twice the Max is limited to 1000, so the bar is full and covers the upper point.
    th.setValue(2000);
    img = th.grab().toImage();
    QVERIFY(isRed(img.pixel(high)));
    // A negative value empties the bar, and the point that was red before must be repainted as
    // background.
    th.setValue(-3);
    img = th.grab().toImage();
    QVERIFY(!isRed(img.pixel(mid)));
}


namespace {

// Paint events of a widget: how many, and the largest area asked for.
class PaintWatch : public QObject
{
public:
    int events = 0;
    // The largest single request and not the sum, so several small repaints do not add up to a
    // whole one.
    qint64 area = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++events;
            // rect() is the bounding rectangle of the region to paint, so two distant small areas
            // count with the space between them.
            const QRect r = static_cast<QPaintEvent *>(e)->rect();
            area = std::max<qint64>(area, qint64(r.width()) * r.height());
        }
        // Returning false passes the event on. With true the control would not paint at all.
        return false;
    }
};

} // namespace

void TstQxgauge::partialRepaintLooksLikeFull_data()
{
    QTest::addColumn<QString>("classId");
    QTest::addColumn<float>("max");
    QTest::addColumn<QList<float>>("values");
    // Neighbouring values must differ, and the first must not be 0, because the test waits for a
    // repaint after each one. The list mixes steps of 1, wide jumps, a value past Max and the way
    // back to 0.
    QTest::newRow("dial") << "QXgauge.reloj" << 300.0f << QList<float>{3, 60, 61, 180, 299, 300, 450, 10, 0};
    // These stay within 0..1000, since a value limited to the one already stored would change
    // nothing to repaint.
    QTest::newRow("thermometer") << "QXgauge.termo" << 1000.0f << QList<float>{5, 500, 520, 1000, 40, 0};
}

// On screen a new value repaints only what it changes; what the screen then shows is what a
// full repaint of the control shows.
void TstQxgauge::partialRepaintLooksLikeFull()
{
    QFETCH(QString, classId);
    QFETCH(float, max);
    QFETCH(QList<float>, values);
    QWidget host;
    QWidget *w = qxgauge_create(classId.toLatin1().constData(), &host);
    QVERIFY(w);
    // Set by name, so the same test body serves both controls.
    w->setProperty("Max", max);
    // A tenth of each design size: 357 by 328.5, rounded up, and 117 by 330.
    w->resize(classId.endsWith(QLatin1String("reloj")) ? QSize(357, 329) : QSize(117, 330));
    // The host has exactly the size of the control, which sits at its origin, so the two images
    // below match pixel for pixel.
    host.resize(w->size());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    PaintWatch watch;
    w->installEventFilter(&watch);
    QTest::qWait(100); // whatever the showing of the window still paints
    const qint64 whole = qint64(w->width()) * w->height();
    for (float v : values) {
        // Both counters start again for each value, so the area belongs to this change alone.
        watch.events = 0;
        watch.area = 0;
        w->setProperty("Value", v);
        // Repaints are delivered later through the event loop, so the test waits for the first
        // one, for up to five seconds.
        QVERIFY(QTest::qWaitFor([&] { return watch.events > 0; }, 5000));
        QCoreApplication::processEvents();
        const qint64 painted = watch.area; // before grab() paints the whole control
        // Taken from the screen, where parts left over from earlier values would still be visible.
        // It must come before grab(), which renders the control anew. Both images are brought to
        // one format so that their channels compare directly.
        const QImage shown = host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage full = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), full.size());
        int differ = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = full.pixel(x, y);
                // A difference of up to 2 per channel is accepted; a larger one in any channel
                // marks the pixel as different.
                differ += std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                          std::abs(qBlue(a) - qBlue(b)) > 2;
            }
        // A single differing pixel fails the test, since it would mean that the repainted area was
        // too small for the change.
        QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 pixels differ at %2").arg(differ).arg(v)));
        // The opposite check: repainting the whole control would always look right, so the painted
        // area must also be smaller than the control.
        QVERIFY2(painted < whole, qPrintable(QStringLiteral("the whole control repainted for %1").arg(v)));
    }
    // The same value again repaints nothing.
    watch.events = 0;
    w->setProperty("Value", values.last());
    // There is no event to wait for when nothing should happen, so a fixed time is given for a
    // stray repaint to arrive.
    QTest::qWait(50);
    QCOMPARE(watch.events, 0);
}

// Widgets need a QApplication, which this macro creates when the test links QtWidgets; the guiless
// variant would make only a QCoreApplication.
QTEST_MAIN(TstQxgauge)
#include "tst_qxgauge.moc"
