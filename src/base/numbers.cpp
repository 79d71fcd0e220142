/*
 * Converts between text and numbers without consulting the locale, and rounds values for display
 * and for scales. Val cleans the text into a plain buffer for from_chars; corto does the reverse
 * with to_chars and then adjusts the exponent, in a form Val reads back. The rounding functions
 * differ in how they treat halves, so they cannot be swapped freely.
 */
#include "base/numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace qx4 {

namespace {

bool esBlanco(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Reads digits from i up to the first character that is not one: "&H1F" gives 1, then 1 * 16 + 15
// = 31. The sum is a double, so long input does not wrap round as an integer would.
double leerBase(QStringView t, qsizetype i, int base)
{
    double v = 0;
    bool any = false;
    for (; i < t.size(); ++i) {
        const char16_t ch = t[i].unicode();
        int d;
        if (ch >= u'0' && ch <= u'9')
            d = ch - u'0';
        else if (base == 16 && ch >= u'a' && ch <= u'f')
            d = ch - u'a' + 10;
        else if (base == 16 && ch >= u'A' && ch <= u'F')
            d = ch - u'A' + 10;
        else
            break;
        // Stops at 8 and 9 in octal: "&O18" reads as 1.
        if (d >= base)
            break;
        v = v * base + d;
        any = true;
    }
    return any ? v : 0;
}

} // namespace

double Val(QStringView t)
{
    qsizetype i = 0;
    while (i < t.size() && esBlanco(t[i]))
        ++i;
    if (i + 1 < t.size() && t[i] == u'&') {
        const QChar p = t[i + 1].toUpper();
        if (p == u'H')
            return leerBase(t, i + 2, 16);
        if (p == u'O')
            return leerBase(t, i + 2, 8);
    }
    // Collect the number's characters (blanks inside it are skipped, as the classic Val does)
    // into a small buffer and let from_chars do the exact conversion.
    std::string buf;
    buf.reserve(32);
    auto put = [&](char c) { buf.push_back(c); };
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        // Only the minus is copied, because from_chars does not accept a leading plus.
        if (t[i] == u'-')
            put('-');
        ++i;
    }
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            put(char(c.unicode()));
            digits = true;
        } else if (c == u'.' && !point) {
            // A second point ends the number, so "1.2.3" reads as 1.2, while "1 200.5" reads as
            // 1200.5.
            put('.');
            point = true;
        } else if (esBlanco(c)) {
            continue;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    // Exponent: only when digits follow it.
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        // D counts as an exponent letter too, but is stored as "e" for from_chars: "1.5D3" gives
        // 1500. In "7e" no digit follows, k stays at j and the result is 7.
        qsizetype j = i + 1;
        char eb[12];
        int en = 0;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+'))
            eb[en++] = char(t[j++].unicode());
        qsizetype k = j;
        // The limit on en counts the sign as well and keeps the writes inside eb.
        while (k < t.size() && t[k].unicode() >= u'0' && t[k].unicode() <= u'9' && en < 10)
            eb[en++] = char(t[k++].unicode());
        if (k > j) {
            put('e');
            for (int q = 0; q < en; ++q)
                put(eb[q]);
        }
    }
    double v = 0;
    auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    // from_chars leaves v unchanged in this case, so the result is worked out from the signs in
    // the buffer: "-1e999" gives the lowest double, "1e-999" gives 0.
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: saturate like the classic runtime would overflow.
        const bool neg = buf[0] == '-';
        const char *e = std::strchr(buf.c_str(), 'e');
        const bool tiny = e && e[1] == '-';
        return tiny ? 0.0 : (neg ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max());
    }
    if (r.ec != std::errc())
        return 0;
    return v;
}

double Val(const char *text) { return Val(QString::fromLatin1(text)); }

namespace {

template <typename T> QString corto(T v)
{
    if (std::isnan(v))
        return QStringLiteral("0");
    if (v == 0)
        return QStringLiteral("0"); // no "-0"
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    QString s = QString::fromLatin1(buf, int(r.ptr - buf));
    // Exponents as the classic runtime writes them: 1E+20, 1E-07.
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        QString mant = s.left(e);
        QString ex = s.mid(e + 1);
        QChar sign = u'+';
        if (ex.startsWith(u'-') || ex.startsWith(u'+')) {
            sign = ex[0];
            ex.remove(0, 1);
        }
        while (ex.size() < 2)
            ex.prepend(u'0');
        s = mant + u'E' + sign + ex;
    }
    return s;
}

} // namespace

QString TextoCorto(float v) { return corto(v); }
QString TextoCorto(double v) { return corto(v); }
QString TextoCorto(int64_t v) { return QString::number(v); }

QString FormatoDecimal(double v, int n)
{
    if (n < 0)
        n = 0;
    if (n > 15)
        n = 15;
    if (!std::isfinite(v))
        return QString::number(0.0, 'f', n);
    // Halves away from zero, judged on the decimal value the user sees (0.125 -> 0.13).
    const double scale = std::pow(10.0, n);
    // The small push makes up for binary error: 1.005 * 100 falls just below 100.5, and without it
    // n = 2 would give 1.00 instead of 1.01.
    double r = std::round(v * scale + (v >= 0 ? 1e-9 : -1e-9)) / scale;
    // At this size a double has hardly any fraction left to round, so v is printed as it is.
    if (std::abs(v * scale) > 1e15)
        r = v;
    QString s = QString::number(r, 'f', n);
    // Drops the sign when only zeros remain: -0.004 with n = 2 reads "0.00".
    if (s.startsWith(u'-')) {
        bool zero = true;
        for (QChar c : s)
            if (c.isDigit() && c != u'0')
                zero = false;
        if (zero)
            s.remove(0, 1);
    }
    return s;
}

// Halves go upwards, also below zero: with paso 1, 2.5 gives 3 but -2.5 gives -2. A zero paso
// returns v and avoids the division.
double RedondearA(double v, double paso)
{
    if (paso == 0)
        return v;
    return std::floor(v / paso + 0.5) * paso;
}

// The limits must ascend, since the first one not below v decides: 180 passes 150, stops at 220
// and gives 20.
double PasoEscala(double v)
{
    static const double limites[][2] = {{1, 0.2},     {10, 1},      {20, 2},       {50, 5},
                                        {100, 10},    {150, 15},    {220, 20},     {500, 50},
                                        {1200, 100},  {2000, 250},  {5000, 500},   {10000, 1000},
                                        {15000, 2000}, {40000, 3000}};
    for (const auto &l : limites)
        if (v <= l[0])
            return l[1];
    return 5000;
}

} // namespace qx4
