// The curve colour table: a colour per test slot (tests 1, 9, 17 ... share slot 0) and curve
// kind (0 power, 1 torque, 2 engine rpm, 3 thermocouple, 4 lambda). Colours are classic
// 32-bit values, red in the low byte; the top byte may carry a palette flag.
#pragma once

#include <QColor>
#include <array>
#include <cstdint>

namespace qx4 {

class AlmacenAjustes;

struct Colores {
    std::array<int32_t, 54> colores{}; // index slot + 9 * kind, slots 0..8, kinds 0..5

    int32_t &En(int slot, int kind) { return colores[size_t(slot + 9 * kind)]; }
    int32_t En(int slot, int kind) const { return colores[size_t(slot + 9 * kind)]; }
};

// Built-in colours, then the settings "color"/"colorSSKK" on top.
void CargarColores(Colores &c, const AlmacenAjustes &store);

// The colours of the printed chart when colour printing is on: dark, distinct curve colours
// that read on white paper. Built-in values, then the settings "color"/"printSSKK" on top.
void CargarColoresPapel(Colores &c, const AlmacenAjustes &store);
void GuardarColoresPapel(const Colores &c, AlmacenAjustes &store);

// Colour of a test row (1-based) and curve kind: slot (row - 1) mod 8.
int32_t ColorEnsayo(const Colores &c, int ensayo, int curva);

// A classic colour value as a Qt colour (the palette flag byte is ignored).
inline QColor AQColor(int32_t v)
{
    const uint32_t u = uint32_t(v);
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}
inline int32_t RGBClasico(int r, int g, int b) { return r + 256 * g + 65536 * b; }

} // namespace qx4
