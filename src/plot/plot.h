// Scales, grid, labels and curves of the curve area (and of the printed chart), and the cursor
// read-out of the curve area.
#pragma once

#include "base/numbers.h"
#include "compute/proceso.h"
#include "plot/canvas.h"

#include <QPointF>
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qx4 {

class PisoGraficos;
class Lienzo;
class MapaOcupacion;

// A text's box on the target, in twips.
struct CajaTexto {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A label of a Y scale and the places it may take, in order of preference (top left of
// the text).
struct RotuloEje {
    QString texto;
    int32_t color = 0;
    std::vector<QPointF> sitios;
    QString sufijo;          // a second text on the same row (a unit), hueco_sufijo after it
    double hueco_sufijo = 0;
    // Labels of one column (grupo > 0) keep in line: when a curve passes over the first place
    // of any of them, all take their second place first.
    int grupo = 0;
};

// Draws each label at its first place clear of the curves in mapa, of the boxes fijas and of
// the labels put before it (the least covered place that touches no label when none is
// clear); the boxes they took.
std::vector<CajaTexto> ColocarRotulos(Lienzo &L, const MapaOcupacion &mapa, const std::vector<RotuloEje> &rotulos,
                                      const std::vector<CajaTexto> &fijas);

// What the pointer over the curve area reads.
struct LecturaCursor {
    QString texto;      // the status bar text (panel 2)
    double valor_x = 0; // X value under the pointer, not below 0
    double potencia = 0;
};

// The curve area's curves; they listen to the points the evaluation computes (OyenteCurvas
// holds where the last one went across, margen_x and escala_x).
class Graficos : public OyenteCurvas {
public:
    explicit Graficos(PisoGraficos &n);

    Lienzo *lienzo = nullptr; // the curve area, or the print driver's picture while printing
    Lienzo *curva = nullptr;  // the screen's curve area
    bool suprimir_redibujo = false; // start-up: nothing is drawn until the window is laid out

    // Geometry, in the target's twips. Without a target the default area below is assumed, so
    // that processing without a window places its points the same way.
    static constexpr double kAnchoDefecto = 12000, kAltoDefecto = 6000;
    double ancho = kAnchoDefecto, alto = kAltoDefecto;
    int32_t fin_x = 11500, alto_inferior = 2000, base_y = 4000;
    float paso_x = 1000;
    std::array<float, 5> escala_y{30, 30, 30, 30, 30};
    float paso_pot = 10, paso_par = 1, paso_rpm = 1000;

    // Plot state of the test being drawn (reset by EmpezarEnsayo, with x_previo).
    std::array<int32_t, 6> y_previo{};
    // The test's colours of power, torque, engine rpm, thermocouple and lambda.
    std::array<int32_t, 5> color_curva{};

    // Cut mode and cursor.
    bool modo_corte = false;
    bool corte_habilitado = false; // the toolbar's cut button: one test listed, X in seconds
    int16_t x_cursor = 0;
    double x_cursor_valor = 0;     // X value of the last cursor read-out (the cut uses it)
    double segundos_redibujo = 0;  // duration of the last pass over the tests
    // A redraw was asked for while a run was recording. The pass would put a stored matrix
    // into the working one and reset the counters the run is writing, so it waits: the stop
    // of the run redraws anyway.
    bool redibujo_pendiente = false;
    bool cursor_dibujado = false;  // the XOR cursor line at x_cursor is on the target
    bool leyenda_visible = true;   // the legend of the drawn tests on the curve area
    std::vector<CajaTexto> cajas_rotulos; // where the last redraw put the scales' labels
    int64_t redibujos = 0;         // full redraws so far: views of the drawn tests' values follow it

    static constexpr int32_t kColorRejilla = 0x01008800;          // dark green on screen
    static constexpr int32_t kColorRejillaImpresa = 0x01008000;   // on paper
    static constexpr int32_t kColorRPM = 65535;                   // yellow

    // Geometry from the screen's curve area (lienzo = curva), or the defaults without one.
    void Geometria();
    void CalcularEscalas();
    void RedibujarTodo();
    void RedibujarGraficas();
    // A test starts: its curves start at the left, in its colours (on paper the paper's).
    void EmpezarEnsayo(int fila) override;
    // One computed point placed on the curves. Runs without a target too: only the lines are
    // left out. Returns whether the test still has no point drawn.
    bool Punto(const PuntoCurva &p) override;
    int32_t AnchoArea() const override { return lienzo ? lienzo->Ancho() : ancho; }
    // The pointer moved over the curve area (X, Y in its twips): stores the X value in
    // x_cursor_valor, writes status panel 2 and, in cut mode, moves the
    // XOR cursor line.
    LecturaCursor MoverCursor(double X, double Y);
    // The read-out alone, without side effects.
    LecturaCursor Lectura(double X, double Y) const;
    // The XOR cursor line at X (erasing the one at x_cursor first).
    void DibujarCursor(double X);
    // The toolbar's cut button: arms the cut mode when a test is listed.
    void ArmarCorte();
    // An X-axis option was clicked: selects it, disarms the cut mode and redraws.
    void ElegirEjeX(int opcion);
    // Puts the curve points gathered so far on the target, one polyline per curve kind.
    void VaciarTrazos();

private:
    // The segment of curve kind k from (x1, y1) to (x2, y2): it joins the kind's polyline
    // when it starts where that one ends in the same colour, else the polyline goes out first.
    void Trazar(int k, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color);

    PisoGraficos &n;
    // During a pass over the stored tests each curve of a test is gathered and drawn as one
    // polyline (one path on paper instead of a stroke per segment); a live run draws at once.
    struct Trazo {
        std::vector<QPointF> puntos;
        int32_t color = 0;
    };
    std::array<Trazo, 5> trazos_;
};

} // namespace qx4
