// The extra channels view: every active channel of the current test against time, one channel
// selected (highlighted and labelled), zoom and horizontal scroll, the cursor read-out and a
// one-page print with the channel list. The window only shows what this decides.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace qx4 {

class PisoGraficos;
class Lienzo;
class Muestras;

class VistaCanales {
public:
    explicit VistaCanales(PisoGraficos &n);

    Lienzo *lienzo = nullptr;   // the target being drawn on
    Lienzo *pantalla = nullptr; // the window's plot picCanales
    bool imprimiendo = false;

    // Geometry in the plot's twips.
    double ancho = 12000, alto = 6000;
    int32_t margen = 500, fin_x = 11800, base_y = 5900;
    int32_t desplazamiento = 0; // the first sample shown
    int16_t zoom = 1;           // 1, 2, 4, 8, 16 or 32
    int canal_sel = 0;          // channel number of the selected channel
    int columna_sel = 0;        // its position among the active channels = its matrix column
    float escala_x = 0, paso_x = 1, escala_y = 0, paso_y = 1;
    bool ctrl_pulsado = false;

    // The horizontal scroll bar under the plot.
    struct Barra {
        bool visible = false;
        int32_t max = 0, valor = 0, large = 1, small = 1;
    } scroll;

    // The short cursor line inside the plot.
    struct Linea {
        bool visible = false;
        double x = 0, y = 0, alto = 200;
    } linea;

    // What the pointer reads.
    struct Lectura {
        bool valida = false;
        double t = 0;
        float v = 0;
        QString tooltip;
        // Every active channel at that sample: its number and "name value unit" (the
        // selected one's value is v); empty where the sample is not in the matrix.
        std::vector<int> canales;
        QStringList valores;
    };

    static constexpr int32_t kRejilla = 0x01008800, kEtiqueta = 0x0100FFFF, kCurva = 0x010000FF;
    static constexpr int32_t kRejillaImpresa = 0x01007000, kEtiquetaImpresa = 0x010000C0, kCurvaImpresa = 0x01008080;

    // Load: zoom 1, channel 0 selected, the geometry of a plot of ancho x alto twips.
    void Cargar(double ancho, double alto);
    // A new plot size (resize): the geometry and the scroll bar's range.
    void Geometria(double ancho, double alto, bool carga = false);
    // Channel numbers of the current test's active channels, in list (and matrix column) order.
    std::vector<int> Activos() const;
    // The list: the name of each active channel.
    QStringList Lista() const;
    void EscalasCanales();
    void DibujarCanales();
    void DibujarCurvasCanales();
    // The pointer over the plot at X: the read-out and the cursor line.
    Lectura MoverRaton(double X);
    // A button press on the plot at X: zoom in, or out with Ctrl held. The scroll bar's value
    // follows desplazamiento.
    void PulsarRaton(double X, bool ctrl);
    // A click on the list's position: that channel is selected.
    void ElegirCanal(int posicion);
    // The print page: the view in its box at (2500, 2500), the test name and the channel list.
    void ImprimirCanales(Lienzo &pagina);

    int Tasa() const;
    int64_t Cuenta() const;
    const Muestras *Matriz() const;

private:
    int32_t Color(int32_t pantalla, int32_t impreso) const { return imprimiendo ? impreso : pantalla; }
    float MaximoCanal(int canal);
    PisoGraficos &n;
    float v_ = 0; // the value under the pointer, kept when the pointer leaves the samples
};

} // namespace qx4
