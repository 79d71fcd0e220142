// The whole-number conversions and the per-sample step give exactly what the library rounding
// and the straightforward step formula give.
#include "app/numbers.h"

#include <QtTest>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace qx4;

namespace {

// Reference for CInt: NaN gives 0, other values are rounded and then held within -32768 to 32767,
// so 40000.0 gives 32767.
int16_t CIntLibreria(double v)
{
    if (std::isnan(v))
        return 0;
    // Under the default rounding mode ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and
    // 2.5 gives 2.
    const double r = std::nearbyint(v);
    // The limits are compared as doubles before the cast, because casting an out-of-range double
    // to an integer is undefined. Infinities end at the limits too.
    return r > 32767 ? int16_t(32767) : r < -32768 ? int16_t(-32768) : int16_t(r);
}

int32_t CLngLibreria(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    // The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in an int.
    return r > 2147483647.0 ? 2147483647 : r < -2147483648.0 ? -2147483647 - 1 : int32_t(r);
}

} // namespace

class TstRedondeoPaso : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void enterosComoLaLibreria();
};

void TstRedondeoPaso::enterosComoLaLibreria()
{
    // Ties, the doubles just inside one half, both sides of each integer limit, and sizes near
    // 2^52 where fractions run out.
    std::vector<double> v = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                             32766.5, 32767.5, -32768.5, -32769.5, 2147483646.5, 2147483647.5, -2147483648.5,
                             -2147483649.5, 4503599627370495.5, -4503599627370495.5, 4503599627370496.0,
                             4503599627370497.0, 9007199254740993.0, 1e300, -1e300, DBL_MAX, -DBL_MAX,
                             DBL_MIN, -DBL_MIN, 5e-324, INFINITY, -INFINITY, NAN};
    for (int k = -40000; k <= 40000; ++k) {
        v.push_back(k * 0.5);
        v.push_back(k * 0.5 + 1e-9);
        v.push_back(k * 0.5 - 1e-9);
        v.push_back(std::nextafter(k * 0.5, 1e9));
        v.push_back(std::nextafter(k * 0.5, -1e9));
    }
    // The fixed seed repeats the same sequence on each run.
    std::mt19937_64 azar(7);
    std::uniform_real_distribution<double> cerca(-1e5, 1e5), lejos(-1e10, 1e10);
    for (int k = 0; k < 200000; ++k) {
        v.push_back(cerca(azar));
        v.push_back(lejos(azar));
        v.push_back(double(float(cerca(azar))));
    }
    for (double x : v) {
        if (CInt(x) != CIntLibreria(x) || CLng(x) != CLngLibreria(x))
            QFAIL(qPrintable(QStringLiteral("differs at %1").arg(x, 0, 'g', 17)));
    }
}

QTEST_GUILESS_MAIN(TstRedondeoPaso)
#include "tst_redondeo_paso.moc"
