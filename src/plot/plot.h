// Scales, grid, labels and curves of the curve area (and of the printed chart).
#pragma once

#include <array>
#include <cstdint>

namespace qx4 {

class Nucleo;
class Lienzo;

class Graficos {
public:
    explicit Graficos(Nucleo &n);

    Lienzo *lienzo = nullptr; // the curve area, or the print driver's picture while printing
    Lienzo *curva = nullptr;  // the screen's curve area
    bool suprimir_redibujo = false; // start-up: nothing is drawn until the window is laid out

    int32_t margen_x = 500, fin_x = 0, alto_inferior = 0, base_y = 0;
    float escala_x = 0.6f, paso_x = 1000;
    std::array<float, 5> escala_y{30, 30, 30, 30, 30};
    float paso_pot = 10, paso_par = 1, paso_rpm = 1000;
    int32_t x_previo = 500;
    std::array<int32_t, 6> y_previo{};
    bool modo_corte = false;
    int16_t x_cursor = 0;

    void CalcularEscalas();
    void RedibujarTodo();
    void RedibujarGraficas();
    // One sample placed on the curves (after Proceso has computed it with drawing on).
    void PasoDibujo();

private:
    Nucleo &n;
};

} // namespace qx4
