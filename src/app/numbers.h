// Number conversions shared by every reader and writer of settings, table cells and files.
// All of them use the point as decimal separator, whatever the user's locale.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace qx4 {

// The leading number of a text: blanks skipped, optional sign, digits with one point, an
// optional exponent; "&H"/"&O" prefixes read hexadecimal/octal. Empty or non-numeric text is 0.
double Val(QStringView text);
inline double Val(const QString &text) { return Val(QStringView(text)); }
double Val(const char *text);

// Nearest integer with halves to the even neighbour, clamped to the target's range.
int16_t CInt(double v);
int32_t CLng(double v);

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
