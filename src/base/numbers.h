// Number conversions shared by every reader and writer of settings, table cells and files.
// All of them use the point as decimal separator, whatever the user's locale.
#pragma once

#include <QString>
#include <QStringView>
#include <cmath>
#include <cstdint>

namespace qx4 {

// The leading number of a text: blanks skipped, optional sign, digits with one point, an
// optional exponent; "&H"/"&O" prefixes read hexadecimal/octal. Empty or non-numeric text is 0.
double Val(QStringView text);
inline double Val(const QString &text) { return Val(QStringView(text)); }
double Val(const char *text);

// v rounded to the nearest integer, halves to the even one: what nearbyint gives in the
// default rounding mode, which the program never changes. Adding and taking away 1.5 x 2^52
// lets the hardware do the rounding without a library call (the conversions below run for
// every plotted sample); from 2^52 on every double is whole already.
inline double RedondeoPar(double v)
{
    constexpr double kMagia = 6755399441055744.0; // 1.5 x 2^52
    return std::fabs(v) < 4503599627370496.0 ? (v + kMagia) - kMagia : v;
}

// Nearest integer with halves to the even neighbour, clamped to the target's range.
inline int16_t CInt(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = RedondeoPar(v);
    if (r > 32767)
        return 32767;
    if (r < -32768)
        return -32768;
    return int16_t(r);
}

inline int32_t CLng(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = RedondeoPar(v);
    if (r > 2147483647.0)
        return 2147483647;
    if (r < -2147483648.0)
        return -2147483647 - 1;
    return int32_t(r);
}

// Shortest text that reads back to the same value ("4.6", "-1", "0", "1E+20").
QString TextoCorto(float v);
QString TextoCorto(double v);
QString TextoCorto(int64_t v);
inline QString TextoCorto(int v) { return TextoCorto(int64_t(v)); }
inline QString TextoCorto(short v) { return TextoCorto(int64_t(v)); }

// v with exactly n decimals and a point ("0" for n = 0); halves round away from zero.
QString FormatoDecimal(double v, int n);

// Round v to the nearest multiple of paso (whole part of v / paso + 0.5, times paso).
double RedondearA(double v, double paso);

// A readable grid step for a span v.
double PasoEscala(double v);

} // namespace qx4
