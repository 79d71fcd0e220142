// The chart's legend: each drawn test's name in its colour with its peak power and torque and
// where they lie on the X axis, set on the curve area where no curve runs. Drawn through the
// same target as the chart, so the screen, the printed page and `qx4 plot` all show it.
#pragma once

#include "plot/canvas.h"
#include "plot/plot.h"

#include <QString>
#include <QVector>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace qx4 {

class PisoGraficos;
class Graficos;

// The rows a redraw draws: the selected ones, up to the first too short to draw.
std::vector<int> FilasDibujadas(const PisoGraficos &n);

// One line of the legend.
struct EntradaLeyenda {
    int fila = 0;          // the test's row in the table
    QString nombre;
    int32_t color = 0;     // the colour of the test's power curve
    QString potencia, x_potencia, par, x_par; // as the table shows them
    QString texto;         // the whole line
};

// Where the curves went: a coarse grid of the target's area, a cell marked for every curve
// segment that crosses it (and the cells next to it, so the legend keeps clear of a peak).
class MapaOcupacion {
public:
    static constexpr double kCelda = 120; // twips
    void Preparar(double ancho, double alto);
    void Segmento(double x1, double y1, double x2, double y2);
    // Marked cells in the box (twips).
    int Ocupadas(double x1, double y1, double x2, double y2) const;
    int columnas() const { return cols_; }
    int filas() const { return filas_; }

private:
    void Marcar(int c, int f);
    void Sumar() const;
    int cols_ = 0, filas_ = 0;
    std::vector<uint8_t> celdas_;
    mutable std::vector<int> suma_; // summed-area table, rebuilt when marks changed
    mutable bool sucia_ = true;
    double fin_x_ = std::nan(""), fin_y_ = std::nan(""); // where the last segment ended
};

// A drawing target in front of the chart's own: passes every call on and notes where the
// curves' lines go.
class LienzoOcupacion : public Lienzo {
public:
    LienzoOcupacion(Lienzo &destino, MapaOcupacion &mapa) : d_(destino), mapa_(mapa) {}
    double Ancho() const override { return d_.Ancho(); }
    double Alto() const override { return d_.Alto(); }
    void Limpiar() override { d_.Limpiar(); }
    void ColorFondo(int32_t color) override { d_.ColorFondo(color); }
    void Linea(double x1, double y1, double x2, double y2, int32_t color) override
    {
        mapa_.Segmento(x1, y1, x2, y2);
        d_.Linea(x1, y1, x2, y2, color);
    }
    // A whole curve goes on to the target as one call, so that paper still gets one path.
    void Polilinea(const QPointF *puntos, int cuantos, int32_t color) override
    {
        for (int i = 1; i < cuantos; ++i)
            mapa_.Segmento(puntos[i - 1].x(), puntos[i - 1].y(), puntos[i].x(), puntos[i].y());
        d_.Polilinea(puntos, cuantos, color);
    }
    void Caja(double x1, double y1, double x2, double y2, int32_t color, bool relleno) override
    {
        d_.Caja(x1, y1, x2, y2, color, relleno);
    }
    void Texto(double x, double y, const QString &texto) override { d_.Texto(x, y, texto); }
    double AnchoTexto(const QString &texto) const override { return d_.AnchoTexto(texto); }
    double AltoTexto(const QString &texto) const override { return d_.AltoTexto(texto); }
    void Fuente(const QString &nombre, double puntos, bool negrita) override { d_.Fuente(nombre, puntos, negrita); }
    void ColorTinta(int32_t color) override { d_.ColorTinta(color); }
    void EstiloLinea(int estilo) override { d_.EstiloLinea(estilo); }
    void AnchoLinea(int ancho) override { d_.AnchoLinea(ancho); }
    void ModoXor(bool xorMode) override { d_.ModoXor(xorMode); }
    void Imagen(double x, double y, double ancho, double alto, const QImage &imagen) override
    {
        d_.Imagen(x, y, ancho, alto, imagen);
    }

private:
    Lienzo &d_;
    MapaOcupacion &mapa_;
};

// The legend of one redraw. Made before the pass over the tests (it puts itself in front of
// the chart's target to see where the curves go) and drawn after it.
class Leyenda {
public:
    Leyenda(PisoGraficos &n, Graficos &graficos);
    ~Leyenda(); // gives the chart its own target back
    Leyenda(const Leyenda &) = delete;
    Leyenda &operator=(const Leyenda &) = delete;

    // The entries of the tests the pass drew, from the table's cells.
    QVector<EntradaLeyenda> Entradas() const;
    // Boxes the legend must not cover (the scales' labels).
    void Evitar(const std::vector<CajaTexto> &cajas) { evitar_ = cajas; }
    // Draws the legend (when it is on and a test was drawn); the box it took, in twips.
    void Dibujar();
    struct Caja {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool vacia() const { return x2 <= x1 || y2 <= y1; }
    };
    Caja caja;
    int celdas_cubiertas = -1; // curve cells under the box it took (0: clear of every curve)
    const MapaOcupacion &mapa() const { return mapa_; }

private:
    void Devolver();
    PisoGraficos &n;
    Graficos &g_;
    Lienzo *original_ = nullptr;
    MapaOcupacion mapa_;
    std::unique_ptr<LienzoOcupacion> proxy_;
    std::vector<CajaTexto> evitar_;
};

} // namespace qx4
