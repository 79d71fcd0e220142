// The printed report: one page with the logo, the chart of the selected tests and a text block
// with the bench, the conditions of each selected test and a table of values of the current
// test. The page is drawn into any Lienzo of ancho_pagina x alto_pagina twips, so that the
// preview, the printer, a PDF and a PNG share this one code path.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace qx4 {

class PisoGraficos;
class Lienzo;
class Muestras;

// The page's print position (CurrentX, CurrentY) on its target.
struct Pagina {
    Lienzo &L;
    double x = 0, y = 0;
    explicit Pagina(Lienzo &l) : L(l) {}
};

// What the table needs to print report columns 4 and 5 of a sample.
struct ColumnasInforme {
    const Muestras *m = nullptr;
    int col4 = -1, col5 = -1; // matrix columns, -1 when the test lacks the channel
    int dec4 = 0, dec5 = 0;   // their channels' decimals
    int64_t muestra = 0;      // the sample being printed
};

// Row kinds of the table.
enum TipoFila : int { fila_normal = 0, fila_pico_potencia = 1, fila_pico_par = 2 };

// Colours of the page.
constexpr int32_t kNegro = 0;
constexpr int32_t kRojo = 255;

// The last step of the print setup on a new page: the logo, when the logo option is on.
void PrepararPagina(PisoGraficos &n, Lienzo &pagina);

// The report after the print setup: the chart in its box and the text block. Reads the page
// size from g.ancho_pagina / g.alto_pagina.
void ImprimirInforme(PisoGraficos &n, Lienzo &pagina);

// The reference test of the report's difference page: the row asked for when it is a drawn
// test other than the current one, else 0 (the report has no difference page).
// The X step of the printed table on a time axis, by the test's length in seconds.
double PasoSegundosInforme(double largo);
int FilaComparacionInforme(const PisoGraficos &n, int pedida);

// The report's difference page: the current test against the test of row referencia, its
// difference curves and the table of both at the report's X steps.
void ImprimirComparacion(PisoGraficos &n, Lienzo &pagina, int referencia);

// The text block, from the page's current position down (font "Times" 9).
void TablaValores(PisoGraficos &n, Pagina &p);

// One row of the table; tipo is a TipoFila.
void ImprimirFila(PisoGraficos &n, Pagina &p, double x0, const ColumnasInforme &columnas, double x, float potencia,
                  float par, double tiempo, int tipo);

// The name of the configured channel whose key is clave, empty when none.
QString NombreCanal(const PisoGraficos &n, const QString &clave);

// The line of the conditions block that says the power is corrected to standard air: the one
// place where the correction standard's name is printed.
QString NombreNormaCorreccion(const PisoGraficos &n);

// The logo "logo.gif" of the program's folder; a null image and the reason when it cannot be
// read.
QImage CargarLogo(const PisoGraficos &n, QString *error);

// The logo painted at the page's top left, stretched to 0.6 x 0.1 of the page. A logo that
// cannot be read is reported as a warning and left out. False when it was left out.
bool PintarLogo(PisoGraficos &n, Lienzo &pagina);

// Paper sizes in twips (1/1440 inch): "a4", "letter"; 0 x 0 for another name.
struct TamanoPapel {
    double ancho = 0, alto = 0;
};
TamanoPapel Papel(const QString &nombre, bool apaisado);

// Writes a page of ancho x alto twips drawn by dibujar to fichero: a PDF (text and lines as
// vectors, pictures as images) when the name ends in ".pdf", else a PNG at dpi. The file appears
// only when it is complete; false with the reason when it cannot be written.
bool GuardarPagina(const QString &fichero, double ancho, double alto, const std::function<void(Lienzo &)> &dibujar,
                   QString *error, int dpi = 150);
// The same for several pages, one drawer each: the PDF gets one page per drawer, the PNG the
// pages one below the other.
using DibujoPagina = std::function<void(Lienzo &)>;
bool GuardarPaginas(const QString &fichero, double ancho, double alto, const std::vector<DibujoPagina> &paginas,
                    QString *error, int dpi = 150);

} // namespace qx4
