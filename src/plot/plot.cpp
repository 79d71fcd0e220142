#include "plot/plot.h"

#include "base/channel_table.h"
#include "base/numbers.h"
#include "base/textos.h"
#include "compute/proceso.h"
#include "plot/piso_graficos.h"
#include "runs/resumen_fila.h"
#include "compute/units.h"
#include "plot/canvas.h"
#include "plot/legend.h"
#include "plot/marco.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qx4 {

namespace {

// A quotient whose divisor is 0 is not stored: the scale keeps its previous value.
void Dividir(float &destino, double numerador, double divisor)
{
    if (divisor == 0)
        return;
    const double v = numerador / divisor;
    if (std::isfinite(v))
        destino = float(v);
}

bool Presente(const TablaCanales &c, int linea)
{
    return linea >= 0 && linea < kMaxCanales && c.canal_presente[size_t(linea)];
}

} // namespace

Graficos::Graficos(PisoGraficos &nucleo) : n(nucleo) { y_previo.fill(base_y); }

void Graficos::Geometria()
{
    lienzo = curva;
    if (curva) {
        ancho = curva->Ancho();
        alto = curva->Alto();
    }
    margen_x = 500;
    fin_x = CLng(ancho - margen_x);
    alto_inferior = CLng(alto / 3);
    base_y = CLng(alto - alto_inferior);
}

void Graficos::CalcularEscalas()
{
    auto &g = n.g;
    if (g.MIN_RPM1 == 100000)
        g.MIN_RPM1 = 0;
    if (g.MIN_RPM2 == 100000)
        g.MIN_RPM2 = 0;
    g.MAX_RPM_MOTOR = std::max<int32_t>(g.MAX_RPM_MOTOR, 7000);
    g.MAX_POT = std::max(g.MAX_POT, 5.0f);
    g.MAX_PAR = std::max(g.MAX_PAR, 1.0f);
    g.MAX_SEC = std::max(g.MAX_SEC, 2.0f);

    if (g.vehiculo) {
        if (g.MIN_RPM1 >= g.MAX_RPM1)
            g.MAX_RPM1 = g.MIN_RPM1 + 50;
        if (g.MIN_RPM1 < 5)
            g.MIN_RPM1 = 5;
    } else {
        if (g.MIN_RPM1 >= g.MAX_RPM1)
            g.MAX_RPM1 = g.MIN_RPM1 + 1000;
        if (g.MIN_RPM1 < 100)
            g.MIN_RPM1 = 100;
    }

    if (!g.autoscale) {
        g.MAX_SEC = 10;
        for (int r = 1; r <= n.tabla->num_ensayos && r < int(n.tabla->filas.size()); ++r) {
            const FilaEnsayo &f = n.tabla->filas[size_t(r)];
            if (!f.seleccionado)
                continue;
            const double tasa = f.muestras_por_segundo > 0 ? f.muestras_por_segundo : 50;
            const double duracion = f.CuentaLeida() / tasa;
            if (duracion > g.MAX_SEC && std::isfinite(duracion))
                g.MAX_SEC = float(duracion);
        }
        g.MAX_SEC = float(std::floor(double(g.MAX_SEC) + 1));
    }

    g.origen_x = 0;
    const double largo = double(fin_x) - margen_x;
    if (g.optX == 1 && g.vehiculo) {
        g.MIN_RPM1 = CLng(std::floor((g.MIN_RPM1 - 1) / 5.0) * 5);
        g.MAX_RPM1 = std::max<int32_t>(g.MAX_RPM1, 60);
        Dividir(escala_x, largo / 1.1, double(g.MAX_RPM1) - g.MIN_RPM1);
        paso_x = float(PasoEscala(double(g.MAX_RPM1) - g.MIN_RPM1));
        g.origen_x = g.MIN_RPM1;
    } else if (g.optX == 1) {
        g.MIN_RPM1 = std::max<int32_t>(g.MIN_RPM1, 100);
        g.origen_x = g.MIN_RPM1;
        Dividir(escala_x, largo / 1.1, double(g.MAX_RPM1) - g.MIN_RPM1);
        paso_x = float(PasoEscala(g.MAX_RPM1));
    } else if (g.optX == 2) {
        g.MIN_RPM2 = std::max<int32_t>(g.MIN_RPM2, 1000);
        if (g.MIN_RPM2 >= g.MAX_RPM2)
            g.MAX_RPM2 = g.MIN_RPM2 + 5000;
        g.origen_x = CLng(RedondearA(g.MIN_RPM2, 1000));
        Dividir(escala_x, largo / 1.1, double(g.MAX_RPM2) - g.MIN_RPM2);
        paso_x = float(PasoEscala(double(g.MAX_RPM2) - g.MIN_RPM2));
    } else {
        g.MAX_SEC = std::max(g.MAX_SEC, 2.0f);
        Dividir(escala_x, double(fin_x) - 2.0 * margen_x, g.MAX_SEC);
        paso_x = float(PasoEscala(std::floor(double(g.MAX_SEC))));
    }

    g.MAX_POT = std::max(g.MAX_POT, 5.0f);
    Dividir(escala_y[0], base_y / double(g.MAX_POT), 1.1);
    paso_pot = float(PasoEscala(std::floor(double(g.MAX_POT))));
    const int divisiones = CInt(double(g.MAX_POT) / paso_pot);
    if (divisiones != 0)
        paso_par = float(std::floor(double(g.MAX_PAR) / divisiones * 5 + 1) / 5);
    // Torque and engine-rpm steps fall on the power grid lines.
    Dividir(escala_y[1], double(paso_pot) * escala_y[0], paso_par);
    if (divisiones != 0)
        paso_rpm = float(RedondearA(double(g.MAX_RPM_MOTOR) / divisiones, 1000));
    Dividir(escala_y[2], double(paso_pot) * escala_y[0], paso_rpm);
    escala_y[3] = escala_y[2] * 10;    // 100 degrees where 1000 rpm sits
    escala_y[4] = escala_y[2] * 10000; // lambda 1.0 where 10000 rpm sits
}

std::vector<CajaTexto> ColocarRotulos(Lienzo &L, const MapaOcupacion &mapa, const std::vector<RotuloEje> &rotulos,
                                      const std::vector<CajaTexto> &fijas)
{
    std::vector<CajaTexto> puestas;
    const double alto = L.AltoTexto(QStringLiteral("0"));
    auto ancho_de = [&](const RotuloEje &r) {
        return L.AnchoTexto(r.texto) + (r.sufijo.isEmpty() ? 0 : r.hueco_sufijo + L.AnchoTexto(r.sufijo));
    };
    std::vector<int> apartados; // the groups whose column moves to its second place
    for (const RotuloEje &r : rotulos)
        if (r.grupo > 0 && r.sitios.size() > 1 &&
            mapa.Ocupadas(r.sitios[0].x(), r.sitios[0].y(), r.sitios[0].x() + ancho_de(r), r.sitios[0].y() + alto) > 0)
            apartados.push_back(r.grupo);
    auto choca = [&](const CajaTexto &c) {
        for (const std::vector<CajaTexto> *v : {&fijas, static_cast<const std::vector<CajaTexto> *>(&puestas)})
            for (const CajaTexto &o : *v)
                if (c.x1 < o.x2 && o.x1 < c.x2 && c.y1 < o.y2 && o.y1 < c.y2)
                    return true;
        return false;
    };
    for (RotuloEje r : rotulos) {
        if (r.sitios.empty())
            continue;
        if (r.grupo > 0 && r.sitios.size() > 1 && std::find(apartados.begin(), apartados.end(), r.grupo) != apartados.end())
            std::swap(r.sitios[0], r.sitios[1]);
        const double w = ancho_de(r);
        auto caja = [&](const QPointF &p) { return CajaTexto{p.x(), p.y(), p.x() + w, p.y() + alto}; };
        // The first place clear of every curve and every other label; failing that, the one
        // over the fewest curve cells that touches no label; failing that, the first.
        const QPointF *elegido = nullptr, *menos = nullptr;
        int minimo = std::numeric_limits<int>::max();
        for (const QPointF &p : r.sitios) {
            const CajaTexto c = caja(p);
            if (c.x1 < 0 || c.x2 > L.Ancho() || c.y1 < 0 || c.y2 > L.Alto() || choca(c))
                continue;
            const int o = mapa.Ocupadas(c.x1, c.y1, c.x2, c.y2);
            if (o == 0) {
                elegido = &p;
                break;
            }
            if (o < minimo) {
                minimo = o;
                menos = &p;
            }
        }
        if (!elegido)
            elegido = menos ? menos : &r.sitios.front();
        L.ColorTinta(r.color);
        L.Texto(elegido->x(), elegido->y(), r.texto);
        if (!r.sufijo.isEmpty())
            L.Texto(elegido->x() + L.AnchoTexto(r.texto) + r.hueco_sufijo, elegido->y(), r.sufijo);
        puestas.push_back(caja(*elegido));
    }
    return puestas;
}

void Graficos::RedibujarTodo()
{
    auto &g = n.g;
    if (suprimir_redibujo || g.ocupado)
        return;
    if (g.grabando) {
        // The live curve is being drawn on this area with these scales: leave both alone.
        redibujo_pendiente = true;
        return;
    }
    redibujo_pendiente = false;
    n.avisos->Reloj(true);

    int32_t rejilla = kColorRejillaImpresa;
    if (!g.imprimiendo) {
        Geometria();
        rejilla = kColorRejilla;
        if (lienzo) {
            lienzo->ColorFondo(0); // black: the labels are yellow and light colours
            lienzo->Limpiar();
        }
        cursor_dibujado = false;
    } else if (lienzo) {
        lienzo->ColorFondo(0xFFFFFF); // paper; the print driver has cleared its picture
    }

    CalcularEscalas();

    // The Y scales' labels, placed once the curves are drawn: each where no curve passes.
    std::vector<RotuloEje> rotulos;
    std::vector<CajaTexto> fijas; // the X values under the axis and the power labels
    if (lienzo) {
        Lienzo &L = *lienzo;
        const double ancho_l = L.Ancho();

        L.EstiloLinea(2);
        L.AnchoLinea(1);
        L.ColorTinta(rejilla);
        const int32_t px = CLng(double(escala_x) * paso_x);
        const double alto = L.AltoTexto(QStringLiteral("0"));
        if (px > 0) {
            int i = 0;
            for (int64_t x = margen_x; x <= fin_x; x += px, ++i) {
                L.Linea(double(x), 0, double(x), 2.0 * base_y, rejilla);
                // Under the axis after its grid line; lower down, or ending at the line, where
                // a curve comes by.
                RotuloEje r;
                r.texto = TextoCorto(float(g.origen_x + double(i) * paso_x));
                r.color = rejilla;
                const double antes = double(x) - L.AnchoTexto(r.texto) - 40;
                for (const double xr : {double(x), antes, double(x) + MapaOcupacion::kCelda, antes - MapaOcupacion::kCelda})
                    for (int k = 0; k <= 8; ++k)
                        r.sitios.push_back({xr, double(base_y) + k * alto / 3});
                rotulos.push_back(r);
            }
        }
        const int32_t py = CLng(double(paso_pot) * escala_y[0]);
        if (py > 0) {
            for (int64_t d = 0; d <= base_y; d += py) {
                L.Linea(margen_x, double(base_y - d), fin_x, double(base_y - d), rejilla);
                L.Linea(margen_x, double(base_y + d), fin_x, double(base_y + d), rejilla);
            }

            const int d_par = n.canal.Decimales(n.canal.linea_canal3);
            const QString &u_pot = n.unidades->unidad_pot;
            const QString &u_par = n.unidades->unidad_par;
            const QString rpm_txt = QStringLiteral("RPM");
            // Each scale's labels keep to their own place, so that none can touch another's
            // or the X values under the axis: power in the left margin, ending short of the Y
            // axis; engine rpm just right of the Y axis, above its lines; torque ending at the
            // right end of the X axis, above its lines over the axis and below them under it.
            // Where a curve runs over such a place, the label moves along its line, to the
            // other side of it or into the right margin (ColocarRotulos).
            const double hueco = 40;
            auto izquierda_de = [&](double x, const QString &t) { return std::max(0.0, x - L.AnchoTexto(t)); };
            // On paper the labels take the paper's colours: cyan and yellow vanish on white.
            const Colores &etiquetas = g.imprimiendo ? n.colores_papel : n.colores;
            const int32_t color_rpm = g.imprimiendo ? n.colores_papel.En(0, 2) : kColorRPM;
            const double paso_celda = MapaOcupacion::kCelda;
            // A label over (arriba) or under its grid line at y, starting at x.
            auto lado = [&](double y, bool arriba_) { return arriba_ ? y - alto - hueco / 2 : y + hueco / 2; };
            auto par_en = [&](double y_linea, bool arriba_, const QString &t) {
                RotuloEje r;
                r.texto = t;
                r.color = etiquetas.En(0, 1);
                const double w = L.AnchoTexto(t);
                const double x_def = izquierda_de(ancho_l - margen_x, t), x_margen = double(fin_x) + hueco;
                const bool cabe_margen = x_margen + w <= ancho_l;
                r.grupo = cabe_margen ? 1 : 0; // the torque column: into the margin all together
                for (const bool mismo : {true, false}) {
                    const double y = lado(y_linea, mismo ? arriba_ : !arriba_);
                    r.sitios.push_back({x_def, y});
                    if (cabe_margen)
                        r.sitios.push_back({x_margen, y});
                }
                for (int k = 1; k <= 12; ++k)
                    for (const bool mismo : {true, false})
                        r.sitios.push_back({x_def - k * paso_celda, lado(y_linea, mismo ? arriba_ : !arriba_)});
                rotulos.push_back(r);
            };
            int i = 0;
            for (int64_t d = 0; d <= base_y; d += py, ++i) {
                const double par = double(i) * paso_par;
                par_en(double(base_y - d), true, d == 0 ? u_par : FormatoDecimal(par, d_par));
                if (d != 0)
                    par_en(double(base_y + d), false, FormatoDecimal(-par, d_par));

                const double pot = double(i) * paso_pot;
                const QString pot_txt = d == 0 ? u_pot : TextoCorto(float(pot));
                L.ColorTinta(etiquetas.En(0, 0));
                auto potencia = [&](const QString &t, double y) {
                    const double x = izquierda_de(margen_x - hueco, t);
                    L.Texto(x, y, t);
                    fijas.push_back({x, y, x + L.AnchoTexto(t), y + alto});
                };
                potencia(pot_txt, double(base_y - d - 100));
                if (d != 0)
                    potencia(TextoCorto(float(-pot)), double(base_y + d - 100));

                if (g.chkRPM) {
                    const QString rpm = TextoCorto(float(double(i) * paso_rpm / 1000));
                    // The unit beside the scale's zero, on the same row.
                    RotuloEje r;
                    r.texto = rpm;
                    r.color = color_rpm;
                    if (d == 0) {
                        r.sufijo = rpm_txt;
                        r.hueco_sufijo = hueco;
                    }
                    for (int k = 0; k <= 12; ++k)
                        for (const bool arriba_ : {true, false})
                            if (!(d == 0 && !arriba_)) // under the X axis are its own values
                                r.sitios.push_back({margen_x + hueco + k * paso_celda, lado(double(base_y - d), arriba_)});
                    rotulos.push_back(r);
                }
            }
        }

        DibujarMarco(L, margen_x, fin_x, base_y, kColorRejilla);
    }

    {
        Leyenda leyenda(n, *this); // sees where the curves go, then sits where they do not
        RedibujarGraficas();
        if (lienzo) {
            cajas_rotulos = ColocarRotulos(*lienzo, leyenda.mapa(), rotulos, fijas);
            cajas_rotulos.insert(cajas_rotulos.end(), fijas.begin(), fijas.end());
            leyenda.Evitar(cajas_rotulos);
        }
        leyenda.Dibujar();
        ++redibujos;
    }
    n.avisos->Reloj(false);
}

void Graficos::RedibujarGraficas()
{
    auto &g = n.g;
    auto &t = *n.tabla;
    auto &c = *n.computo;
    if (g.grabando) {
        redibujo_pendiente = true;
        return;
    }
    n.avisos->Reloj(true);
    corte_habilitado = t.num_ensayos == 1 && g.optX == 0;
    QElapsedTimer reloj;
    reloj.start();

    c.en_pasada = true;
    if (t.num_ensayos >= 1)
        c.Inicializar();
    const int actual = t.ensayo_actual;
    const Muestras *pendiente = nullptr;

    for (int r = 1; r <= t.num_ensayos && r < int(t.filas.size()); ++r) {
        if (!t.filas[size_t(r)].seleccionado)
            continue;
        // The pass reads the stored matrix in place; the working matrix ends up holding the
        // last one, as if each had been copied in. Only the load cell reads the working
        // matrix while a test is processed, so a test that has one is copied at once.
        static const Muestras vacia;
        const Muestras *fuente = MatrizDe(n, r);
        pendiente = fuente ? fuente : &vacia;
        const int64_t cuenta = t.filas[size_t(r)].Cuenta();
        if (cuenta < 4) {
            // Too short to evaluate: it shows as empty, and the tests after it are drawn.
            for (int col : {col_pot_max, col_par_max, col_max_vel, col_max_rpm_motor, col_27, col_28, col_17})
                t.filas[size_t(r)].celda[size_t(col)].clear();
            t.filas[size_t(r)].evaluado = false;
            t.filas[size_t(r)].resumen = {};
            continue;
        }
        t.ensayo_actual = r;
        InicioProcesoFila(n); // the test's channel map
        if (g.loadcell && Presente(n.canal, n.canal.linea_canalI)) {
            n.muestras = *pendiente;
            pendiente = &n.muestras;
        }

        const Muestras &m = *pendiente;
        const auto &canal = n.canal;
        const int c_rpm = canal.linea_canal1 >= 0 && canal.linea_canal1 < kMaxCanales
                              ? canal.columna_canal[size_t(canal.linea_canal1)]
                              : -1;
        const int lA = canal.linea_canalA, lJ = canal.linea_canalJ;
        const int cA = canal.columna_canalA, cJ = canal.columna_canalJ;
        // The count comes from the table; samples beyond the matrix are not there to read.
        Computo::Tramo tramo;
        tramo.m = &m;
        tramo.desde = 4;
        tramo.hasta = std::min<int64_t>(cuenta - 2, int64_t(m.filas()) - 1);
        tramo.sin_dibujo_hasta = 7;
        tramo.col_rpm = c_rpm;
        tramo.linea_A = lA;
        tramo.col_A = cA;
        tramo.linea_J = lJ;
        tramo.col_J = cJ;
        tramo.para_en_negativo = true;
        c.ProcesoTramo(tramo);
        VaciarTrazos();
        ResultadosFila(n);
    }
    if (pendiente && pendiente != &n.muestras)
        n.muestras = *pendiente;

    t.ensayo_actual = std::min(actual, t.num_ensayos);
    c.en_pasada = false;
    segundos_redibujo = double(reloj.nsecsElapsed()) / 1e9;
    n.Estado(1, QString::number(t.num_ensayos) + n.T(txt::kStTests));
    n.Estado(3, n.T(txt::kStRedrawn) + TextoCorto(std::floor(segundos_redibujo * 100) / 100) + QStringLiteral(" s"));
    n.avisos->Reloj(false);
}

void Graficos::EmpezarEnsayo(int fila)
{
    const auto &g = n.g;
    x_previo = margen_x;
    y_previo.fill(base_y);
    for (int k = 0; k < 5; ++k)
        color_curva[size_t(k)] = ColorEnsayo(n.colores, fila, k);
    if (g.imprimiendo && !g.colores_impresora) {
        color_curva[1] = 0xD08080;
        color_curva[0] = 0x80;
    } else if (g.imprimiendo) {
        for (int k = 0; k < 5; ++k)
            color_curva[size_t(k)] = ColorEnsayo(n.colores_papel, fila, k);
    }
}

bool Graficos::Punto(const PuntoCurva &p)
{
    const auto &g = n.g;
    const bool segundos = g.optX != 1 && g.optX != 2;
    const double xd = XSinRedondear(segundos, p.tiempo, p.x, g.origen_x);
    if (!segundos && x_previo < margen_x) {
        x_previo = CLng(xd);
        y_previo[0] = CLng(base_y - double(p.potencia) * escala_y[0]);
        return p.primero;
    }
    if (SinAvance(segundos, xd))
        return p.primero;
    const int32_t x = CLng(xd);

    const auto &canal = n.canal;
    const float valores[5] = {p.potencia, p.par, p.rpm_motor, p.canal_A, p.canal_J};
    const bool visible[5] = {
        g.chkPotencia != 0,
        g.chkPar != 0,
        g.chkRPM != 0 && Presente(canal, canal.linea_canal1),
        g.chkTermopar != 0 && Presente(canal, canal.linea_canalA),
        g.chkLambda != 0 && Presente(canal, canal.linea_canalJ),
    };
    static constexpr int orden[5] = {1, 0, 2, 3, 4};
    for (const int k : orden) {
        if (!visible[k])
            continue;
        const double yv = base_y - double(valores[k]) * escala_y[size_t(k)];
        // Y is a 16-bit coordinate: a point beyond it leaves its segment undrawn.
        if (!(yv > -32768.5 && yv < 32767.5))
            continue;
        const int16_t y = CInt(yv);
        if (!p.primero && lienzo)
            Trazar(k, x_previo, y_previo[size_t(k)], x, y, color_curva[size_t(k)]);
        y_previo[size_t(k)] = y;
    }
    x_previo = x;
    if (!n.computo->en_pasada)
        VaciarTrazos();
    return false;
}

void Graficos::Trazar(int k, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color)
{
    Trazo &t = trazos_[size_t(k)];
    if (!t.puntos.empty() && (t.color != color || t.puntos.back() != QPointF(x1, y1))) {
        if (lienzo && t.puntos.size() >= 2)
            lienzo->Polilinea(t.puntos.data(), int(t.puntos.size()), t.color);
        t.puntos.clear();
    }
    if (t.puntos.empty()) {
        t.color = color;
        t.puntos.emplace_back(x1, y1);
    }
    t.puntos.emplace_back(x2, y2);
}

void Graficos::VaciarTrazos()
{
    // The order of the plot step: torque under power, then engine rpm, thermocouple, lambda.
    static constexpr int orden[5] = {1, 0, 2, 3, 4};
    for (const int k : orden) {
        Trazo &t = trazos_[size_t(k)];
        if (lienzo && t.puntos.size() >= 2)
            lienzo->Polilinea(t.puntos.data(), int(t.puntos.size()), t.color);
        t.puntos.clear();
    }
}

LecturaCursor Graficos::Lectura(double X, double Y) const
{
    const auto &g = n.g;
    LecturaCursor r;
    double xv = g.origen_x;
    if (escala_x != 0)
        xv = (X - margen_x) / escala_x + g.origen_x;
    if (!(xv >= 0))
        xv = 0;
    r.valor_x = xv;
    if (escala_y[0] != 0)
        r.potencia = (base_y - Y) / escala_y[0];
    QString etiqueta;
    if (g.optX == 1)
        etiqueta = g.vehiculo ? n.unidades->unidad_velocidad : QStringLiteral("RPM");
    else if (g.optX == 2)
        etiqueta = QStringLiteral("RPM:");
    else
        etiqueta = n.T(txt::kCurTime);
    // Seconds are read to the sample (a run lasts a few of them); speeds as whole numbers.
    const QString x = g.optX == 0 ? FormatoDecimal(std::min(xv, 1e15), 2)
                                  : QString::number(int64_t(std::floor(std::min(xv, 1e15))));
    r.texto = etiqueta + u' ' + x + u' '
              + n.unidades->unidad_pot + QStringLiteral(": ")
              + FormatoDecimal(r.potencia, n.canal.Decimales(n.canal.linea_canal2));
    return r;
}

LecturaCursor Graficos::MoverCursor(double X, double Y)
{
    const LecturaCursor r = Lectura(X, Y);
    x_cursor_valor = r.valor_x;
    n.Estado(2, r.texto);
    if (modo_corte)
        DibujarCursor(X);
    return r;
}

void Graficos::DibujarCursor(double X)
{
    VaciarTrazos();
    if (lienzo) {
        Lienzo &L = *lienzo;
        L.ModoXor(true);
        L.AnchoLinea(1);
        L.EstiloLinea(0);
        // Erase the previous line only when one is there: a redraw has already wiped it.
        if (cursor_dibujado)
            L.Linea(x_cursor, 0, x_cursor, L.Alto(), kColorRejilla);
        L.Linea(X, 0, X, L.Alto(), kColorRejilla);
        L.ModoXor(false);
        L.AnchoLinea(2);
        cursor_dibujado = true;
    }
    x_cursor = CInt(X);
}

void Graficos::ArmarCorte()
{
    if (n.tabla->num_ensayos >= 1)
        modo_corte = true;
}

void Graficos::ElegirEjeX(int opcion)
{
    if (opcion < 0 || opcion > 2)
        return;
    n.g.optX = opcion;
    modo_corte = false;
    corte_habilitado = n.tabla->num_ensayos == 1 && opcion == 0;
    RedibujarTodo();
}

} // namespace qx4
