/*
 * Fills the two curve colour tables, one for the screen and one for paper, and picks the colour
 * for a test row. Each loader writes built-in values first and then passes them as defaults when
 * it reads the settings, so a missing key keeps the built-in colour. Both use the section "color"
 * and are told apart by the key prefix, "color" or "print". Kind 5 gets no value from either
 * loader and stays 0.
 */
#include "base/colours.h"

#include "base/numbers.h"
#include "base/settings_store.h"

#include <cmath>

namespace qx4 {

void CargarColores(Colores &c, const AlmacenAjustes &store)
{
    static const int rgb0[8][3] = {{255, 50, 0}, {255, 140, 0}, {140, 80, 0}, {255, 255, 0},
                                   {140, 140, 0}, {0, 255, 0},  {0, 140, 0},  {140, 0, 0}};
    static const int rgb1[8][3] = {{0, 255, 255},   {0, 0, 255},     {255, 0, 255}, {140, 0, 140},
                                   {255, 160, 160}, {200, 120, 120}, {0, 140, 140}, {140, 0, 140}};
    // These are full 32-bit values with the top byte set to 1: 0x0140FFA0 is red 160, green 255,
    // blue 64. The colours made by RGBClasico from the tables above have 0 in that byte.
    static const uint32_t k2[8] = {0x0140FFA0, 0x0130DFA0, 0x0120BFA0, 0x01109FA0,
                                   0x0140FFA0, 0x0130DFA0, 0x0120BFA0, 0x01109FA0};
    static const uint32_t k3[8] = {0x0140F0FF, 0x0130D0FF, 0x0120B0FF, 0x011090FF,
                                   0x0140F0FF, 0x0130D0FF, 0x0120B0FF, 0x011090FF};
    static const uint32_t k4[8] = {0x01FFFFFF, 0x01CFCFCF, 0x019F9F9F, 0x016F6F6F,
                                   0x01FFFFFF, 0x01CFCFCF, 0x019F9F9F, 0x016F6F6F};
    c.colores.fill(0);
    for (int s = 0; s < 8; ++s) {
        c.En(s, 0) = RGBClasico(rgb0[s][0], rgb0[s][1], rgb0[s][2]);
        c.En(s, 1) = RGBClasico(rgb1[s][0], rgb1[s][1], rgb1[s][2]);
        c.En(s, 2) = int32_t(k2[s]);
        c.En(s, 3) = int32_t(k3[s]);
        c.En(s, 4) = int32_t(k4[s]);
    }
    for (int s = 0; s < 8; ++s)
        for (int k = 0; k < 5; ++k) {
            // Slot and kind are padded to two digits: slot 3, kind 1 reads "color0301". The value
            // is decimal text, and a double holds any 32-bit integer exactly, so going through Val
            // loses nothing.
            const QString key = QStringLiteral("color%1%2").arg(s, 2, 10, QLatin1Char('0')).arg(k, 2, 10, QLatin1Char('0'));
            const double v = Val(store.GetSetting(QStringLiteral("color"), key, QString::number(c.En(s, k))));
            c.En(s, k) = CLng(v);
        }
}

void CargarColoresPapel(Colores &c, const AlmacenAjustes &store)
{
    // Power and torque of a test in two hues that stay apart on white; the other kinds darker
    // versions of the screen's, so a chart keeps its look.
    static const int pot[8][3] = {{190, 0, 0}, {0, 110, 0},  {210, 100, 0}, {100, 50, 0},
                                  {150, 0, 90}, {0, 0, 0},   {110, 0, 190}, {0, 100, 100}};
    static const int par[8][3] = {{0, 0, 180},   {150, 0, 150}, {0, 110, 150}, {70, 70, 70},
                                  {0, 80, 30},   {120, 120, 0}, {180, 70, 0},  {110, 0, 0}};
    static const int otros[3][3] = {{70, 100, 0}, {170, 80, 0}, {80, 80, 80}};
    c.colores.fill(0);
    for (int s = 0; s < 8; ++s) {
        c.En(s, 0) = RGBClasico(pot[s][0], pot[s][1], pot[s][2]);
        c.En(s, 1) = RGBClasico(par[s][0], par[s][1], par[s][2]);
        // Kinds 2 to 4 start out the same in all eight slots; the settings can still set them
        // apart per slot.
        for (int k = 0; k < 3; ++k)
            c.En(s, 2 + k) = RGBClasico(otros[k][0], otros[k][1], otros[k][2]);
    }
    for (int s = 0; s < 8; ++s)
        for (int k = 0; k < 5; ++k) {
            const QString key = QStringLiteral("print%1%2").arg(s, 2, 10, QLatin1Char('0')).arg(k, 2, 10, QLatin1Char('0'));
            const double v = Val(store.GetSetting(QStringLiteral("color"), key, QString::number(c.En(s, k))));
            c.En(s, k) = CLng(v);
        }
}

// Writes all 40 entries, including those still at their built-in value, under the keys that
// CargarColoresPapel reads.
void GuardarColoresPapel(const Colores &c, AlmacenAjustes &store)
{
    for (int s = 0; s < 8; ++s)
        for (int k = 0; k < 5; ++k)
            store.SaveSetting(QStringLiteral("color"),
                              QStringLiteral("print%1%2").arg(s, 2, 10, QLatin1Char('0')).arg(k, 2, 10, QLatin1Char('0')),
                              QString::number(c.En(s, k)));
}

int32_t ColorEnsayo(const Colores &c, int ensayo, int curva)
{
    // Kind 5 passes this check and gives 0 from a loaded table; its highest index, 7 + 9 * 5 = 52,
    // stays within the 54 entries.
    if (curva < 0 || curva > 5)
        return 0;
    // A row below 1 has no slot of its own; it borrows slot 0 rather than reading outside.
    const int slot = ensayo >= 1 ? (ensayo - 1) & 7 : 0;
    return c.En(slot, curva);
}

} // namespace qx4
