#include "plot/report.h"

#include "base/textos.h"
#include "plot/piso_graficos.h"
#include "base/channel_table.h"
#include "base/colours.h"
#include "base/numbers.h"
#include "base/salida_segura.h"
#include "base/samples.h"
#include "base/version.h"
#include "compute/normas.h"
#include "compute/proceso.h"
#include "runs/resumen_fila.h"
#include "compute/units.h"
#include "plot/box_canvas.h"
#include "plot/compare.h"
#include "plot/legend.h"
#include "plot/canvas.h"
#include "plot/plot.h"
#include "plot/qt_canvas.h"
#include "runs/test_table.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace qx4 {

namespace {

const QString kTimes = QStringLiteral("Times");
constexpr double kPuntosTabla = 9, kPuntosGrafico = 8.25;

// The classic Print statement on the page: text at the current position, which moves on.
void Poner(Pagina &p, const QString &texto)
{
    p.L.Texto(p.x, p.y, texto);
    p.x += p.L.AnchoTexto(texto);
}

void En(Pagina &p, double x, const QString &texto)
{
    p.x = x;
    Poner(p, texto);
}

// End of line: the next line starts at x0.
void Fin(Pagina &p, double x0)
{
    p.y += p.L.AltoTexto(QStringLiteral("Ag"));
    p.x = x0;
}

void Negrita(Pagina &p, bool negrita) { p.L.Fuente(kTimes, kPuntosTabla, negrita); }

// A heading in bold followed by its value in normal type, on one line.
void Titulo(Pagina &p, double x0, const QString &titulo, const QString &valor)
{
    Negrita(p, true);
    En(p, x0, titulo);
    Negrita(p, false);
    Poner(p, valor);
    Fin(p, x0);
}

// The row whose test name, comment and bench inertia the text block shows: the grid's row, or
// the current test when the grid has none.
int FilaSeleccionada(const PisoGraficos &n)
{
    const auto &t = *n.tabla;
    return t.EsFila(t.fila_actual) ? t.fila_actual : t.ensayo_actual;
}

// The matrix column of a report column's channel for the test whose channel list is codigos
// (the channel map is that test's), -1 when the test lacks it.
int ColumnaInforme(const PisoGraficos &n, const QString &clave, const QString &codigos)
{
    if (clave.trimmed().isEmpty() || !codigos.contains(clave))
        return -1;
    const int linea = n.canal.LineaDeCodigo(clave);
    return linea >= 0 ? n.canal.columna_canal[size_t(linea)] : -1;
}

int DecimalesDe(const PisoGraficos &n, const QString &clave)
{
    return clave.trimmed().isEmpty() ? 0 : n.canal.Decimales(n.canal.LineaDeCodigo(clave));
}


// The samples of a row fed one by one to the step, as the redraw pass feeds them; the point of
// each.
struct Alimentador {
    PisoGraficos &n;
    const Muestras &m;
    int col_rpm, linea_A, col_A, linea_J, col_J;

    Alimentador(PisoGraficos &nucleo, const Muestras &matriz) : n(nucleo), m(matriz)
    {
        const auto &c = n.canal;
        col_rpm = c.linea_canal1 >= 0 && c.linea_canal1 < kMaxCanales ? c.columna_canal[size_t(c.linea_canal1)] : -1;
        linea_A = c.linea_canalA;
        col_A = c.columna_canalA;
        linea_J = c.linea_canalJ;
        col_J = c.columna_canalJ;
    }
    PuntoCurva operator()(int64_t i) const
    {
        MuestraProceso s;
        s.fila = int32_t(i);
        s.rodillo = m(i, 0);
        s.rpm_motor = m.Leer(i, col_rpm);
        if (linea_A >= 0 && linea_A < kMaxCanales && col_A >= 0)
            s.canal_A = m.Leer(i, col_A);
        if (linea_J >= 0 && linea_J < kMaxCanales && col_J >= 0)
            s.canal_J = m.Leer(i, col_J);
        return n.computo->Proceso(s, true);
    }
};

} // namespace

QString NombreCanal(const PisoGraficos &n, const QString &clave)
{
    if (clave.isEmpty())
        return {};
    const int linea = n.canal.LineaDeCodigo(clave);
    return linea >= 0 && linea < kMaxCanales ? n.canal.nombre_canal[size_t(linea)] : QString();
}

QString NombreNormaCorreccion(const PisoGraficos &n)
{
    // Text 160 names the classic standards; the page names the one that corrected the selected
    // test, with its factor, so that a customer can compare with a bench of another standard.
    const CorreccionAtmosferica c = CorreccionDeFila(n, FilaSeleccionada(n));
    const QString nombre = NombreNorma(c.norma);
    QString t = n.T(txt::kRptAtmComp);
    const qsizetype k = t.indexOf(u"ISO 1585");
    t = k >= 0 ? t.left(k) + nombre : t + u' ' + nombre;
    if (c.activa)
        t += QStringLiteral(" (%1)").arg(c.factor, 0, 'f', 4);
    return t;
}

QImage CargarLogo(const PisoGraficos &n, QString *error)
{
    const QString fichero = n.RutaPrograma(QStringLiteral("logo.gif"));
    QImageReader r(fichero);
    QImage im = r.read();
    if (im.isNull() && error) {
        const QString motivo = QFileInfo::exists(fichero) ? r.errorString() : QStringLiteral("File not found");
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fichero), motivo);
    }
    return im;
}

bool PintarLogo(PisoGraficos &n, Lienzo &pagina)
{
    QString error;
    const QImage logo = CargarLogo(n, &error);
    if (logo.isNull()) {
        n.avisos->Mensaje(error, QStringLiteral("Veltramox"), Icono::Aviso);
        return false;
    }
    pagina.Imagen(0, 0, 0.6 * n.g.ancho_pagina, 0.1 * n.g.alto_pagina, logo);
    return true;
}

void PrepararPagina(PisoGraficos &n, Lienzo &pagina)
{
    if (n.g.logo)
        PintarLogo(n, pagina);
}

void ImprimirInforme(PisoGraficos &n, Lienzo &pagina)
{
    auto &g = n.g;
    auto &gr = *n.graficos;
    const double W = g.ancho_pagina, H = g.alto_pagina;

    // The chart in its box, in the coordinate system of the screen's curve area.
    LienzoRecuadro grafico(pagina, 0.05 * W, 0.12 * H, 0.5 * W, 0.7 * H, gr.ancho, gr.alto);
    grafico.Fuente(kTimes, kPuntosGrafico, false);
    grafico.ColorFondo(0xFFFFFF);
    grafico.Limpiar();
    Lienzo *antes = gr.lienzo;
    gr.lienzo = &grafico;
    g.imprimiendo = -1;
    gr.RedibujarTodo();
    g.imprimiendo = 0;
    gr.lienzo = antes;

    pagina.EstiloLinea(0);
    pagina.AnchoLinea(1);
    pagina.ColorTinta(kNegro);
    pagina.Fuente(kTimes, kPuntosGrafico, false);
    Pagina p(pagina);
    p.y = 0.02 * H;
    TablaValores(n, p);

    // Footer: the program and its version, so that a page says what evaluated it.
    pagina.ColorTinta(kNegro);
    pagina.Fuente(kTimes, 7, false);
    pagina.Texto(0.05 * W, 0.96 * H, QStringLiteral("Veltramox QX-4 ") + VersionCompleta());
}

// The X step of the table in seconds mode, by the length of the test.
double PasoSegundosInforme(double largo)
{
    if (largo > 26)
        return 2;
    if (largo > 13)
        return 1;
    if (largo > 10)
        return 0.5;
    if (largo > 2.6)
        return 0.2;
    return 0.1;
}

int FilaComparacionInforme(const PisoGraficos &n, int pedida)
{
    if (pedida == n.tabla->ensayo_actual)
        return 0;
    for (const int f : FilasDibujadas(n))
        if (f == pedida)
            return f;
    return 0;
}

void ImprimirComparacion(PisoGraficos &n, Lienzo &pagina, int referencia)
{
    pagina.EstiloLinea(0);
    pagina.AnchoLinea(1);
    pagina.ColorTinta(kNegro);
    pagina.Fuente(kTimes, kPuntosTabla, false);
    DibujarComparacion(pagina, CompararFilas(n, n.tabla->ensayo_actual, referencia), true);
}

namespace {

// The peaks and then the air of each selected test, a line each, in its colours when printing
// in colour.
void LineasPorEnsayo(PisoGraficos &n, Pagina &p, double x0)
{
    auto &g = n.g;
    auto &t = *n.tabla;
    const auto &u = *n.unidades;
    Lienzo &L = p.L;

    // Peaks of each selected test.
    const bool color = g.colores_impresora != 0;
    Negrita(p, true);
    En(p, x0, n.T(txt::kRptTest));
    En(p, x0 + 2000, n.T(txt::kRptMaxPower));
    En(p, x0 + 3400, n.T(txt::kRptMaxTorque));
    Fin(p, x0);
    Negrita(p, false);
    // One line per selected test, in its power colour when printing in colour.
    auto por_ensayo = [&](auto linea_de) {
        for (int r = 1; r <= t.num_ensayos && r < int(t.filas.size()); ++r) {
            if (!t.filas[size_t(r)].seleccionado)
                continue;
            L.ColorTinta(color ? ColorEnsayo(n.colores_papel, r, 0) : kNegro);
            linea_de(r);
            Fin(p, x0);
        }
        L.ColorTinta(kNegro);
        Fin(p, x0);
    };
    por_ensayo([&](int r) {
        En(p, x0, CeldaDe(n, r, col_nombre));
        const TextosResumen pico = TextosDeFila(n, r);
        En(p, x0 + 2000, TextosResumen::Celda(pico.pot, pico.x_pot));
        L.ColorTinta(color ? ColorEnsayo(n.colores_papel, r, 1) : kNegro);
        En(p, x0 + 3400, TextosResumen::Celda(pico.par, pico.x_par));
    });

    // Ambient conditions of each selected test.
    Negrita(p, true);
    En(p, x0, QStringLiteral("TEMP"));
    En(p, x0 + 1000, n.T(txt::kRptHumidity));
    En(p, x0 + 2100, n.T(txt::kRptPressure));
    En(p, x0 + 3200, n.T(txt::kHdrDate));
    Fin(p, x0);
    Negrita(p, false);
    por_ensayo([&](int r) {
        const double temp = FilaDe(n, r).Temperatura();
        En(p, x0, g.imperial ? TextoCorto(std::floor(temp * u.factor_temperatura + u.offset_temperatura)) +
                                   QStringLiteral(" \u00baF")
                             : FormatoDecimal(temp, 1) + QStringLiteral(" \u00baC"));
        En(p, x0 + 1000, CeldaDe(n, r, col_humedad) + QStringLiteral(" %"));
        En(p, x0 + 2100, FormatoDecimal(FilaDe(n, r).Presion() * u.factor_presion, 1) + u' ' +
                             u.unidad_presion);
        En(p, x0 + 3200, CeldaDe(n, r, col_fecha));
    });
}

// The text block above the table: the bench, the conditions of the evaluation, the peaks and
// the air of each selected test, the current test with its notes, the comment.
void TextosEnsayos(PisoGraficos &n, Pagina &p, double x0)
{
    auto &g = n.g;
    auto &t = *n.tabla;
    Lienzo &L = p.L;
    const int sel = FilaSeleccionada(n);
    const int actual = t.ensayo_actual;

    L.ColorTinta(kNegro);
    Negrita(p, false);
    p.x = x0;

    // Bench.
    Titulo(p, x0, n.T(txt::kRptDyno), g.banco);
    Titulo(p, x0, n.T(txt::kRptInertia), CeldaDe(n, sel, col_inercia));
    Fin(p, x0);

    // Conditions.
    Negrita(p, false);
    auto linea = [&](const QString &s) {
        En(p, x0, s);
        Fin(p, x0);
    };
    if (g.chkCilindrada)
        linea(n.T(txt::kRptCcComp));
    if (g.chkNorma)
        linea(NombreNormaCorreccion(n));
    if (g.loadcell)
        linea(n.T(txt::kRptLoadCell));
    if (!g.parmotor)
        linea(n.T(txt::kRptTorqueRoller));
    // Which evaluation made the numbers of the page (tests on file; the values below are the
    // current test's).
    linea(TextoEvaluacion(n, g.cero_retardo != 0));
    Fin(p, x0);

    LineasPorEnsayo(n, p, x0);

    if (t.num_ensayos >= 1) {
        Titulo(p, x0, n.T(txt::kRptValues), CeldaDe(n, actual, col_nombre));
        Fin(p, x0);
    }
    // What the evaluation of the test left out or cannot give.
    if (t.EsFila(actual)) {
        const QString notas = NotasEnsayo(n, actual);
        if (!notas.isEmpty()) {
            for (const QString &nota : notas.split(u'\n')) {
                En(p, x0, nota);
                Fin(p, x0);
            }
            Fin(p, x0);
        }
    }
    const QString comentario = CeldaDe(n, sel, col_comentarios);
    if (!comentario.isEmpty()) {
        Negrita(p, true);
        En(p, x0, n.T(txt::kHdrComments));
        Fin(p, x0);
        Negrita(p, false);
        for (const QString &parte : comentario.split(u'|')) {
            En(p, x0 + 200, parte);
            Fin(p, x0);
        }
    }
}

// The table's heading. A heading wider than its column puts its unit on a second line, and a
// name that is still too wide gets a smaller type, so that no heading runs into the next.
void CabeceraTabla(PisoGraficos &n, Pagina &p, double x0, const ColumnasInforme &cols, bool segundos)
{
    const auto &g = n.g;
    const auto &u = *n.unidades;
    Lienzo &L = p.L;
    struct Cabecera {
        double x;
        QString nombre, unidad;
    };
    const Cabecera cabeceras[5] = {
        {x0, segundos ? QStringLiteral("T") : g.optX == 1 ? u.unidad_velocidad : QStringLiteral("RPM"), {}},
        {x0 + 900, n.T(txt::kRptPower), u.unidad_pot},
        {x0 + 1800, n.T(txt::kRptTorque), u.unidad_par},
        {x0 + 2700, cols.col4 >= 0 ? NombreCanal(n, g.columnas[4]) : segundos ? QString() : QStringLiteral("T"), {}},
        {x0 + 3600, cols.col5 >= 0 ? NombreCanal(n, g.columnas[5]) : QString(), {}},
    };
    bool dos_lineas = false;
    const double y_cabecera = p.y;
    for (int k = 0; k < 5; ++k) {
        const Cabecera &c = cabeceras[k];
        // Room up to the next heading that is there, or to the paper's edge.
        double hasta_x = g.ancho_pagina - 100.0;
        for (int j = k + 1; j < 5; ++j)
            if (!cabeceras[j].nombre.isEmpty()) {
                hasta_x = cabeceras[j].x;
                break;
            }
        const double ancho_columna = hasta_x - c.x - 60;
        Negrita(p, true);
        const QString entera = c.unidad.isEmpty() ? c.nombre : c.nombre + QStringLiteral(" (") + c.unidad + u')';
        if (L.AnchoTexto(entera) <= ancho_columna) {
            p.y = y_cabecera;
            En(p, c.x, entera);
            continue;
        }
        double puntos = kPuntosTabla;
        while (puntos > 6 && L.AnchoTexto(c.nombre) > ancho_columna) {
            puntos -= 0.5;
            L.Fuente(kTimes, puntos, true);
        }
        p.y = y_cabecera;
        En(p, c.x, c.nombre);
        Negrita(p, true);
        if (!c.unidad.isEmpty()) {
            dos_lineas = true;
            p.y = y_cabecera + L.AltoTexto(QStringLiteral("Ag"));
            En(p, c.x, u'(' + c.unidad + u')');
        }
    }
    p.y = y_cabecera;
    Fin(p, x0);
    if (dos_lineas)
        Fin(p, x0);
    Negrita(p, false);
}

// The table's rows: the current test at the X steps, its peaks where they fall, and its losses.
void FilasTabla(PisoGraficos &n, Pagina &p, double x0, ColumnasInforme &cols, bool segundos)
{
    auto &g = n.g;
    auto &t = *n.tabla;
    auto &c = *n.computo;
    const auto &u = *n.unidades;
    Lienzo &L = p.L;
    const int actual = t.ensayo_actual;
    const Muestras *m = MatrizDe(n, actual);
    const int64_t cuenta = FilaDe(n, actual).Cuenta();
    const int64_t hasta = m ? std::min<int64_t>(cuenta - 2, int64_t(m->filas()) - 1) : -1;
    if (m && m->columnas() >= 1 && hasta >= 5) {
        // The load cell's torque is read from the working matrix: it holds this test while the
        // table is made, and what it held before afterwards.
        Muestras trabajo;
        if (g.loadcell) {
            trabajo = std::move(n.muestras);
            n.muestras = *m;
        }
        cols.m = m;

        // The peaks are this test's own, found by the very pass that prints the rows: a pass
        // over it first.
        Alimentador muestra(n, *m);
        const DatosEnsayo datos = DatosDeFila(n, t.ensayo_actual);
        auto pasada = [&](auto despues) {
            c.InicioProceso(datos);
            // The evaluation of the table's peaks and of the screen (zero-lag when it is on).
            c.PrepararCeroRetardo(*m, 4, hasta);
            for (int64_t i = 4; i <= hasta; ++i) {
                const PuntoCurva punto = muestra(i);
                if (i == 4) {
                    c.primer_punto = false; // the table releases the smoothing after one sample
                    continue;                // which only primes the step
                }
                if (!despues(punto))
                    break;
            }
        };
        pasada([](const PuntoCurva &) { return true; });
        c.AfinarPicos(); // the peaks where the table of tests has them
        float x_pot = c.x_pot_max, x_par = c.x_par_max;
        const float pot_max = c.pot_max, par_max = c.par_max;
        const float pot_perdidas = c.pot_perdidas, par_perdidas = c.par_perdidas;

        c.InicioProceso(datos); // for the factors of this test
        double umbral = 0, paso = 0;
        if (segundos) {
            paso = PasoSegundosInforme(double(cuenta) / std::max<int>(1, c.muestras_por_segundo));
        } else if (g.optX == 1) {
            const double v = double((*m)(4, 0)) * c.factorVelocidad;
            umbral = std::floor((v + 5) / 10) * 10;
            paso = double(n.graficos->paso_x) / 2;
        } else {
            static constexpr double pasos[3] = {250, 500, 1000};
            paso = g.rpm_step >= 0 && g.rpm_step <= 2 ? pasos[g.rpm_step] : 250;
            umbral = RedondearA(double((*m)(4, 0)) * c.factorRPM, paso);
        }

        const double tope = 0.9 * g.alto_pagina, fin_pagina = 0.9 * L.Alto();
        pasada([&](const PuntoCurva &q) {
            const double x = q.x;
            cols.muestra = q.fila;
            if (x > umbral && p.y <= tope) {
                ImprimirFila(n, p, x0, cols, segundos ? q.tiempo : umbral, q.potencia, q.par, q.tiempo, fila_normal);
                umbral += paso;
            }
            if (x_pot != 0 && x >= x_pot && x - paso <= x_pot) {
                ImprimirFila(n, p, x0, cols, segundos ? q.tiempo : x_pot, pot_max, q.par, q.tiempo,
                             fila_pico_potencia);
                x_pot = 0;
            }
            if (x_par != 0 && x >= x_par && x - paso <= x_par) {
                ImprimirFila(n, p, x0, cols, segundos ? q.tiempo : x_par, q.potencia, par_max, q.tiempo,
                             fila_pico_par);
                x_par = 0;
            }
            return p.y <= fin_pagina;
        });

        if (g.perdidas) {
            const int d_pot = n.canal.Decimales(n.canal.linea_canal2);
            const int d_par = n.canal.Decimales(n.canal.linea_canal3);
            auto perdidas = [&](int texto, double potencia, double par) {
                Negrita(p, true);
                En(p, x0, n.T(texto));
                Negrita(p, false);
                En(p, x0 + 1500, FormatoDecimal(potencia, d_pot) + u' ' + u.unidad_pot);
                En(p, x0 + 2500, FormatoDecimal(par, d_par) + u' ' + u.unidad_par);
                Fin(p, x0);
            };
            Fin(p, x0);
            perdidas(txt::kRptLosses, pot_perdidas, par_perdidas);
            perdidas(txt::kRptWithLosses, double(pot_max) - pot_perdidas, double(par_max) - par_perdidas);
        }
        if (g.loadcell)
            n.muestras = std::move(trabajo);
    }
}

} // namespace

void TablaValores(PisoGraficos &n, Pagina &p)
{
    auto &g = n.g;
    Lienzo &L = p.L;
    const double x0 = 0.6 * g.ancho_pagina;
    const int actual = n.tabla->ensayo_actual;

    TextosEnsayos(n, p, x0);

    // The table of the current test. Its channel map decides report columns 4 and 5.
    const bool segundos = g.optX != 1 && g.optX != 2;
    const QString codigos = CeldaDe(n, actual, col_canales);
    MapaCanales(n.canal, codigos);
    ColumnasInforme cols;
    cols.col4 = ColumnaInforme(n, g.columnas[4], codigos);
    cols.col5 = ColumnaInforme(n, g.columnas[5], codigos);
    cols.dec4 = DecimalesDe(n, g.columnas[4]);
    cols.dec5 = DecimalesDe(n, g.columnas[5]);

    CabeceraTabla(n, p, x0, cols, segundos);
    FilasTabla(n, p, x0, cols, segundos);
    L.ColorTinta(kNegro);
    Negrita(p, false);
}

void ImprimirFila(PisoGraficos &n, Pagina &p, double x0, const ColumnasInforme &columnas, double x, float potencia,
                  float par, double tiempo, int tipo)
{
    const auto &g = n.g;
    Lienzo &L = p.L;
    const bool segundos = g.optX != 1 && g.optX != 2;
    const int dec_x = segundos ? 2 : (g.optX == 1 && g.vehiculo) ? 1 : 0;
    auto marca = [&](bool pico) {
        L.ColorTinta(pico ? kRojo : kNegro);
        Negrita(p, pico);
    };

    marca(tipo > 0);
    En(p, x0, FormatoDecimal(x, dec_x));
    marca(tipo == fila_pico_potencia);
    En(p, x0 + 900, FormatoDecimal(potencia, n.canal.Decimales(n.canal.linea_canal2)));
    marca(tipo == fila_pico_par);
    En(p, x0 + 1800, FormatoDecimal(par, n.canal.Decimales(n.canal.linea_canal3)));
    marca(false);

    const Muestras *m = columnas.m;
    if (columnas.col4 >= 0 && m)
        En(p, x0 + 2700, FormatoDecimal(m->Leer(columnas.muestra, columnas.col4), columnas.dec4));
    else if (!segundos)
        En(p, x0 + 2700, FormatoDecimal(tiempo, 2));
    if (columnas.col5 >= 0 && m)
        En(p, x0 + 3600, FormatoDecimal(m->Leer(columnas.muestra, columnas.col5), columnas.dec5));
    Fin(p, x0);
}

TamanoPapel Papel(const QString &nombre, bool apaisado)
{
    QPageSize::PageSizeId id;
    if (nombre.compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0)
        id = QPageSize::A4;
    else if (nombre.compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0)
        id = QPageSize::Letter;
    else
        return {};
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    TamanoPapel t{std::round(mm.width() / 25.4 * 1440), std::round(mm.height() / 25.4 * 1440)};
    if (apaisado)
        std::swap(t.ancho, t.alto);
    return t;
}

bool GuardarPagina(const QString &fichero, double ancho, double alto, const std::function<void(Lienzo &)> &dibujar,
                   QString *error, int dpi)
{
    return GuardarPaginas(fichero, ancho, alto, {dibujar}, error, dpi);
}

bool GuardarPaginas(const QString &fichero, double ancho, double alto, const std::vector<DibujoPagina> &paginas,
                    QString *error, int dpi)
{
    auto fallo = [&](const QString &motivo) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fichero, motivo);
        return false;
    };
    if (!(ancho > 0 && alto > 0) || paginas.empty())
        return fallo(QStringLiteral("no page size"));
    // The page is made in memory and written through the one safe output path, so that a
    // device, a FIFO or a socket named as the output is never replaced by a file.
    QByteArray bytes;
    QBuffer f(&bytes);
    f.open(QIODevice::WriteOnly);
    if (fichero.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(&f);
        pdf.setCreator(QStringLiteral("Veltramox QX-4"));
        pdf.setPageSize(QPageSize(QSizeF(ancho / 20, alto / 20), QPageSize::Point, QString(), QPageSize::FuzzyMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(600);
        QtLienzo L(&pdf, ancho, alto);
        for (size_t k = 0; k < paginas.size(); ++k) {
            if (k > 0)
                L.NuevaPagina();
            paginas[k](L);
        }
        L.Terminar();
    } else {
        const int w = int(std::ceil(ancho / 1440 * dpi)), h = int(std::ceil(alto / 1440 * dpi));
        const int total = h * int(paginas.size());
        QImage im(w, total, QImage::Format_RGB32);
        if (im.isNull() || total / int(paginas.size()) != h)
            return fallo(QStringLiteral("the picture is too large"));
        im.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        im.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        im.fill(Qt::white);
        QtLienzo todo(&im, ancho, alto * double(paginas.size()));
        for (size_t k = 0; k < paginas.size(); ++k) {
            QImage hoja(w, h, QImage::Format_RGB32);
            hoja.setDotsPerMeterX(im.dotsPerMeterX());
            hoja.setDotsPerMeterY(im.dotsPerMeterY());
            hoja.fill(Qt::white);
            {
                QtLienzo L(&hoja, ancho, alto);
                paginas[k](L);
                L.Terminar();
            }
            todo.Imagen(0, alto * double(k), ancho, alto, hoja);
            // A thin grey line where one sheet ends and the next begins.
            if (k > 0)
                todo.Linea(0, alto * double(k), ancho, alto * double(k), 0xA0A0A0);
        }
        todo.Terminar();
        if (!im.save(&f, "PNG"))
            return fallo(QStringLiteral("the picture could not be written"));
    }
    f.close();
    return EscribirSalida(fichero, bytes, error);
}

} // namespace qx4
