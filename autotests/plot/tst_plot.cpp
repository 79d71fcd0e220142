// Scales, the grid and labels, the pass over the selected tests, the plot step and the cursor
// read-out, recorded on a canvas that keeps every call.
#include "../compute/banco.h"

#include "base/channel_table.h"
#include "base/numbers.h"
#include "link/frame_decoder.h"
#include "plot/recording_canvas.h"

#include <QtTest>

using namespace qx4;

namespace {

int Contar(const LienzoGrabador &l, LlamadaLienzo::Tipo t)
{
    int k = 0;
    for (const auto &c : l.llamadas)
        k += c.tipo == t;
    return k;
}

// Lines drawn in a colour with the curves' width (the grid is drawn with width 1).
int Curva(const LienzoGrabador &l, int32_t color)
{
    int k = 0;
    for (const auto &c : l.Lineas(color))
        k += c.ancho == 2;
    return k;
}

// Whether the segment p-q crosses the box r (Liang-Barsky clipping).
bool Cruza(const QPointF &p, const QPointF &q, const QRectF &r)
{
    double t0 = 0, t1 = 1;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    auto corta = [&](double a, double b) {
        if (a == 0)
            return b >= 0;
        const double t = b / a;
        if (a < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    return corta(-dx, p.x() - r.left()) && corta(dx, r.right() - p.x()) && corta(-dy, p.y() - r.top()) &&
           corta(dy, r.bottom() - p.y());
}

} // namespace

class TstPlot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void calcularEscalas_data();
    void calcularEscalas();
    void sinEnsayosLosTopesMinimos();
    void duracionEnEscalaManual();
    void escalasSinDivisionPorCero();
    void rejillaYEtiquetas();
    void etiquetasSinTocarse_data();
    void etiquetasSinTocarse();
    void rotulosFueraDeLasCurvas_data();
    void rotulosFueraDeLasCurvas();
    void casillasQuitanSoloSuCurva_data();
    void casillasQuitanSoloSuCurva();
    void ensayoCortoParaLaPasada();
    void ensayoNoSeleccionado();
    void pasoDibujoSalta30();
    void ySeSaleDe16Bits();
    void unaPolilineaPorCurva();
    void polilineaSeCortaFueraDe16Bits();
    void ejeNoTemporalEmpiezaEnElOrigen();
    void estado();
    void impresion();
    void lecturaCursor_data();
    void lecturaCursor();
    void cursorEnModoCorte();
    void botonDeCorte();

private:
    std::unique_ptr<Banco> b;
    std::unique_ptr<LienzoGrabador> l;
};

void TstPlot::init()
{
    b = std::make_unique<Banco>();
    l = std::make_unique<LienzoGrabador>(12000, 6000);
    b->n.graficos->curva = l.get();
    b->n.g.chkRPM = 1;
}

void TstPlot::calcularEscalas_data()
{
    QTest::addColumn<int>("optX");
    QTest::addColumn<bool>("vehiculo");
    QTest::addColumn<int>("min1");
    QTest::addColumn<int>("max1");
    QTest::addColumn<int>("min2");
    QTest::addColumn<int>("max2");
    QTest::addColumn<float>("maxPot");
    QTest::addColumn<float>("maxPar");
    QTest::addColumn<int>("origen");
    QTest::addColumn<float>("pasoX");
    QTest::addColumn<float>("pasoPot");
    QTest::addColumn<float>("pasoPar");
    QTest::addColumn<float>("pasoRpm");
    // Power 105: a step of 15, 7 divisions; torque 8.5 / 7 x 5 + 1 = 7.07 -> 7 / 5 = 1.4.
    QTest::newRow("power 105, torque 8.5") << 0 << true << 0 << 100 << 0 << 8000 << 105.0f << 8.5f << 0 << 1.0f
                                           << 15.0f << 1.4f << 1000.0f;
    QTest::newRow("rpm axis from 1499: origin 1000") << 2 << true << 0 << 100 << 1499 << 8000 << 10.0f << 1.0f
                                                    << 1000 << 1000.0f << 1.0f << 0.2f << 1000.0f;
    QTest::newRow("rpm axis from 1500: origin 2000") << 2 << true << 0 << 100 << 1500 << 8000 << 10.0f << 1.0f
                                                    << 2000 << 1000.0f << 1.0f << 0.2f << 1000.0f;
    QTest::newRow("rpm axis below 1000") << 2 << true << 0 << 100 << 300 << 800 << 10.0f << 1.0f << 1000 << 500.0f
                                         << 1.0f << 0.2f << 1000.0f;
    QTest::newRow("speed axis, vehicle") << 1 << true << 50 << 200 << 0 << 8000 << 10.0f << 1.0f << 45 << 20.0f
                                         << 1.0f << 0.2f << 1000.0f;
    QTest::newRow("speed axis, vehicle, min 3") << 1 << true << 3 << 40 << 0 << 8000 << 10.0f << 1.0f << 0 << 10.0f
                                                << 1.0f << 0.2f << 1000.0f;
    QTest::newRow("speed axis, engine") << 1 << false << 50 << 3000 << 0 << 8000 << 10.0f << 1.0f << 100 << 500.0f
                                        << 1.0f << 0.2f << 1000.0f;
}

void TstPlot::calcularEscalas()
{
    QFETCH(int, optX);
    QFETCH(bool, vehiculo);
    auto &g = b->n.g;
    g.optX = optX;
    g.vehiculo = vehiculo ? -1 : 0;
    QFETCH(int, min1);
    QFETCH(int, max1);
    QFETCH(int, min2);
    QFETCH(int, max2);
    QFETCH(float, maxPot);
    QFETCH(float, maxPar);
    g.MIN_RPM1 = min1;
    g.MAX_RPM1 = max1;
    g.MIN_RPM2 = min2;
    g.MAX_RPM2 = max2;
    g.MAX_POT = maxPot;
    g.MAX_PAR = maxPar;
    g.MAX_RPM_MOTOR = 7000;
    Graficos &gr = *b->n.graficos;
    gr.Geometria();
    gr.CalcularEscalas();
    QTEST(g.origen_x, "origen");
    QTEST(gr.paso_x, "pasoX");
    QTEST(gr.paso_pot, "pasoPot");
    QTEST(gr.paso_par, "pasoPar");
    QTEST(gr.paso_rpm, "pasoRpm");
    // Torque and rpm steps fall on the power grid lines.
    QVERIFY(std::abs(gr.paso_par * gr.escala_y[1] - gr.paso_pot * gr.escala_y[0]) < 1e-3);
    QVERIFY(std::abs(gr.paso_rpm * gr.escala_y[2] - gr.paso_pot * gr.escala_y[0]) < 1e-3);
    QCOMPARE(gr.escala_y[3], gr.escala_y[2] * 10);
    QCOMPARE(gr.escala_y[4], gr.escala_y[2] * 10000);
    QCOMPARE(gr.escala_y[0], float(gr.base_y / double(g.MAX_POT) / 1.1));
}

void TstPlot::sinEnsayosLosTopesMinimos()
{
    auto &g = b->n.g;
    const int r = b->Anadir(Tirada(50));
    b->n.tabla->filas[size_t(r)].seleccionado = false;
    b->n.graficos->RedibujarTodo(); // nothing contributes: the extents stay reset
    QCOMPARE(g.MIN_RPM2, 100000);
    b->n.graficos->CalcularEscalas();
    QCOMPARE(g.MIN_RPM2, 0);
    QCOMPARE(g.MIN_RPM1, 5); // the vehicle floor
    QCOMPARE(g.MAX_POT, 5.0f);
    QCOMPARE(g.MAX_PAR, 1.0f);
    QCOMPARE(g.MAX_RPM_MOTOR, 7000);
    QCOMPARE(g.MAX_SEC, 2.0f);
}

void TstPlot::duracionEnEscalaManual()
{
    auto &g = b->n.g;
    g.autoscale = 0;
    g.MAX_SEC = 15;
    b->Anadir(Tirada(200, 8, 6), QStringLiteral("01"), 200); // 15 s at its own rate
    const int r = b->Anadir(Tirada(50, 30, 0));              // 31 s, but not selected
    b->n.tabla->filas[size_t(r)].seleccionado = false;
    b->n.graficos->CalcularEscalas();
    QCOMPARE(g.MAX_SEC, 16.0f);
    b->n.tabla->filas[size_t(r)].seleccionado = true;
    b->n.graficos->CalcularEscalas();
    QCOMPARE(g.MAX_SEC, 32.0f);
}

void TstPlot::escalasSinDivisionPorCero()
{
    auto &g = b->n.g;
    Graficos &gr = *b->n.graficos;
    gr.Geometria();
    gr.CalcularEscalas();
    const float antes = gr.escala_y[2];
    g.MAX_POT = 100000; // 20 divisions: 7000 / 20 rounds to a step of 0
    gr.CalcularEscalas();
    QCOMPARE(gr.paso_rpm, 0.0f);
    QCOMPARE(gr.escala_y[2], antes);
    QVERIFY(std::isfinite(gr.escala_y[3]));
    // The redraw with such scales ends (no endless grid loop) and draws what it can.
    gr.RedibujarTodo();
    QVERIFY(Contar(*l, LlamadaLienzo::Linea) > 0);
}

void TstPlot::rejillaYEtiquetas()
{
    Graficos &gr = *b->n.graficos;
    b->n.g.MAX_POT = 105;
    b->n.g.MAX_PAR = 8.5;
    b->n.g.autoscale = 0;
    gr.RedibujarTodo();
    QCOMPARE(l->llamadas.front().tipo, LlamadaLienzo::Fondo);
    QCOMPARE(l->llamadas.front().color, 0); // black curve area
    QCOMPARE(l->llamadas[1].tipo, LlamadaLienzo::Limpiar);

    const auto rejilla = l->Lineas(Graficos::kColorRejilla);
    int punteadas = 0, solidas = 0;
    for (const auto &c : rejilla)
        (c.estilo == 2 ? punteadas : solidas) += 1;
    QCOMPARE(solidas, 2); // the two axes
    // Vertical lines every paso_x of the axis, horizontal ones mirrored about the X axis.
    const int verticales = int((gr.fin_x - gr.margen_x) / std::lround(gr.escala_x * gr.paso_x)) + 1;
    const int horizontales = 2 * (int(gr.base_y / std::lround(gr.paso_pot * gr.escala_y[0])) + 1);
    QCOMPARE(punteadas, verticales + horizontales);

    // Labels: torque with the torque channel's decimals, right-aligned at the right margin (the
    // unit once, over the axis).
    const int d3 = b->n.canal.Decimales(b->n.canal.linea_canal3);
    const QStringList par = l->Textos(b->n.colores.En(0, 1));
    QCOMPARE(par.mid(0, 4), (QStringList{"KGM", FormatoDecimal(1.4, d3), FormatoDecimal(-1.4, d3), FormatoDecimal(2.8, d3)}));
    for (const auto &c : l->llamadas)
        if (c.tipo == LlamadaLienzo::Texto && c.color == b->n.colores.En(0, 1))
            QCOMPARE(c.x1 + l->AnchoTexto(c.texto), 12000.0 - 500);
    // Power in the left margin, ending short of the Y axis; engine rpm right of the axis.
    const QStringList pot = l->Textos(b->n.colores.En(0, 0));
    QCOMPARE(pot.mid(0, 5), (QStringList{"CV", "15", "-15", "30", "-30"}));
    const QStringList rpm = l->Textos(Graficos::kColorRPM);
    QCOMPARE(rpm.mid(0, 3), (QStringList{"0", "RPM", "1"}));
    for (const auto &c : l->llamadas) {
        if (c.tipo != LlamadaLienzo::Texto)
            continue;
        if (c.color == b->n.colores.En(0, 0))
            QVERIFY(c.x1 + l->AnchoTexto(c.texto) < gr.margen_x);
        if (c.color == Graficos::kColorRPM)
            QVERIFY(c.x1 > gr.margen_x);
    }
    // X labels from the origin by paso_x (manual scale: 10 s, then one more: 11 s, step 2).
    QCOMPARE(gr.paso_x, 2.0f);
    const QStringList x = l->Textos(Graficos::kColorRejilla);
    QCOMPARE(x.mid(0, 3), (QStringList{"0", "2", "4"}));

    b->n.g.chkRPM = 0;
    l->Borrar();
    gr.RedibujarTodo();
    QVERIFY(l->Textos(Graficos::kColorRPM).isEmpty());
}

// No label of one scale touches a label of another (or of its own), on screen and on paper:
// power, engine rpm, torque and the X values, whatever units and ranges.
void TstPlot::etiquetasSinTocarse_data()
{
    QTest::addColumn<int>("escalapot");
    QTest::addColumn<int>("optX");
    QTest::addColumn<double>("max_pot");
    QTest::addColumn<bool>("imprimiendo");
    QTest::newRow("CV, seconds") << 0 << 0 << 105.0 << false;
    QTest::newRow("HP FT*LB, engine rpm") << 2 << 2 << 105.0 << false;
    QTest::newRow("KW, road speed, large") << 1 << 1 << 1050.0 << false;
    QTest::newRow("HP FT*LB, printed") << 2 << 2 << 105.0 << true;
    QTest::newRow("HP N*M, printed, small") << 3 << 0 << 9.5 << true;
}

void TstPlot::etiquetasSinTocarse()
{
    QFETCH(int, escalapot);
    QFETCH(int, optX);
    QFETCH(double, max_pot);
    QFETCH(bool, imprimiendo);
    auto &g = b->n.g;
    g.escalapot = escalapot;
    g.optX = optX;
    g.MAX_POT = float(max_pot);
    g.MAX_PAR = 8.5f;
    g.MIN_RPM2 = 1000;
    g.MAX_RPM2 = 11000;
    g.autoscale = 0;
    g.chkRPM = 1;
    b->n.unidades->UnidadesTabla();
    Graficos &gr = *b->n.graficos;
    g.imprimiendo = imprimiendo ? -1 : 0;
    l->Borrar();
    gr.RedibujarTodo();
    g.imprimiendo = 0;
    struct Caja {
        QRectF r;
        QString t;
    };
    QList<Caja> cajas;
    for (const auto &c : l->llamadas)
        if (c.tipo == LlamadaLienzo::Texto && !c.texto.isEmpty())
            cajas.append({QRectF(c.x1, c.y1, l->AnchoTexto(c.texto), l->AltoTexto(c.texto)), c.texto});
    QVERIFY(cajas.size() > 20);
    for (qsizetype i = 0; i < cajas.size(); ++i)
        for (qsizetype j = i + 1; j < cajas.size(); ++j)
            QVERIFY2(!cajas[i].r.intersects(cajas[j].r),
                     qPrintable(QStringLiteral("\"%1\" touches \"%2\"").arg(cajas[i].t, cajas[j].t)));
}

void TstPlot::rotulosFueraDeLasCurvas_data()
{
    QTest::addColumn<int>("optX");
    QTest::addColumn<bool>("imprimiendo");
    QTest::addColumn<double>("potencia"); // W of the pull
    QTest::addColumn<int>("ensayos");
    QTest::addColumn<QSizeF>("area"); // twips
    const QSizeF defecto(12000, 6000), ventana_1366(866 * 15, 642 * 15); // the curve area at 1366x768
    QTest::newRow("engine rpm, screen") << 2 << false << 20000.0 << 1 << defecto;
    QTest::newRow("engine rpm, printed, two tests") << 2 << true << 30000.0 << 2 << defecto;
    QTest::newRow("road speed, screen, three tests") << 1 << false << 45000.0 << 3 << defecto;
    QTest::newRow("seconds, printed") << 0 << true << 20000.0 << 1 << defecto;
    QTest::newRow("seconds, screen, two tests") << 0 << false << 60000.0 << 2 << defecto;
    QTest::newRow("engine rpm, 1366x768 window, two tests") << 2 << false << 25000.0 << 2 << ventana_1366;
    QTest::newRow("road speed, 1366x768 window, four tests") << 1 << false << 30000.0 << 4 << ventana_1366;
}

// Each scale's labels stay clear of every curve, and the legend of every label; the
// labels still touch nothing else (etiquetasSinTocarse holds with curves drawn).
void TstPlot::rotulosFueraDeLasCurvas()
{
    QFETCH(int, optX);
    QFETCH(bool, imprimiendo);
    QFETCH(double, potencia);
    QFETCH(int, ensayos);
    QFETCH(QSizeF, area);
    l = std::make_unique<LienzoGrabador>(area.width(), area.height());
    b->n.graficos->curva = l.get();
    auto &g = b->n.g;
    g.optX = optX;
    g.chkPotencia = g.chkPar = g.chkRPM = 1;
    g.autoscale = -1;
    for (int k = 0; k < ensayos; ++k)
        b->Anadir(Tirada(50, 8 + k, 6, potencia * (1 + 0.15 * k)));
    Graficos &gr = *b->n.graficos;
    gr.RedibujarTodo(); // the scales fitted to the tests
    g.imprimiendo = imprimiendo ? -1 : 0;
    l->Borrar();
    gr.RedibujarTodo();
    g.imprimiendo = 0;

    std::vector<const LlamadaLienzo *> curvas;
    struct Caja {
        QRectF r;
        QString t;
    };
    QList<Caja> rotulos;
    QRectF leyenda;
    for (const auto &c : l->llamadas) {
        if (c.tipo == LlamadaLienzo::Polilinea)
            curvas.push_back(&c);
        else if (c.tipo == LlamadaLienzo::Caja && c.relleno && leyenda.isNull())
            leyenda = QRectF(QPointF(c.x1, c.y1), QPointF(c.x2, c.y2)).normalized();
        else if (c.tipo == LlamadaLienzo::Texto && !c.texto.isEmpty() && leyenda.isNull())
            rotulos.append({QRectF(c.x1, c.y1, l->AnchoTexto(c.texto), l->AltoTexto(c.texto)), c.texto});
    }
    QVERIFY(curvas.size() >= size_t(3 * ensayos));
    QVERIFY(rotulos.size() > 20);
    QVERIFY(!leyenda.isNull());
    for (const Caja &r : rotulos) {
        for (const LlamadaLienzo *c : curvas)
            for (size_t i = 1; i < c->puntos.size(); ++i)
                QVERIFY2(!Cruza(c->puntos[i - 1], c->puntos[i], r.r),
                         qPrintable(QStringLiteral("\"%1\" at %2, %3 is crossed by a curve")
                                        .arg(r.t)
                                        .arg(r.r.x())
                                        .arg(r.r.y())));
        QVERIFY2(!r.r.intersects(leyenda), qPrintable(QStringLiteral("the legend covers \"%1\"").arg(r.t)));
        // Across, each label within the area.
        QVERIFY2(r.r.left() >= 0 && r.r.right() <= l->Ancho(),
                 qPrintable(QStringLiteral("\"%1\" at %2, %3").arg(r.t).arg(r.r.x()).arg(r.r.y())));
    }
    for (qsizetype i = 0; i < rotulos.size(); ++i)
        for (qsizetype j = i + 1; j < rotulos.size(); ++j)
            QVERIFY2(!rotulos[i].r.intersects(rotulos[j].r),
                     qPrintable(QStringLiteral("\"%1\" touches \"%2\"").arg(rotulos[i].t, rotulos[j].t)));
}

void TstPlot::casillasQuitanSoloSuCurva_data()
{
    QTest::addColumn<QString>("casilla");
    QTest::addColumn<int>("curva");
    QTest::newRow("power") << "chkPotencia" << 0;
    QTest::newRow("torque") << "chkPar" << 1;
    QTest::newRow("engine rpm") << "chkRPM" << 2;
    QTest::newRow("thermocouple") << "chkTermopar" << 3;
    QTest::newRow("lambda") << "chkLambda" << 4;
}

void TstPlot::casillasQuitanSoloSuCurva()
{
    QFETCH(QString, casilla);
    QFETCH(int, curva);
    auto &g = b->n.g;
    g.chkPotencia = g.chkPar = g.chkRPM = g.chkTermopar = g.chkLambda = 1;
    b->Anadir(Tirada(50, 8, 6, 20000, 4.6, 4), QStringLiteral("01AJ"));
    Graficos &gr = *b->n.graficos;
    gr.RedibujarTodo();
    l->Borrar();
    gr.RedibujarTodo(); // scales fitted to the test
    const auto colores = b->n.graficos->color_curva;
    std::array<int, 5> antes{};
    for (int k = 0; k < 5; ++k) {
        antes[size_t(k)] = Curva(*l, colores[size_t(k)]);
        QVERIFY2(antes[size_t(k)] > 50, qPrintable(QString::number(k)));
    }
    const QHash<QString, int16_t *> casillas{{"chkPotencia", &g.chkPotencia}, {"chkPar", &g.chkPar},
                                            {"chkRPM", &g.chkRPM}, {"chkTermopar", &g.chkTermopar},
                                            {"chkLambda", &g.chkLambda}};
    *casillas.value(casilla) = 0;
    l->Borrar();
    gr.RedibujarTodo();
    for (int k = 0; k < 5; ++k)
        QCOMPARE(Curva(*l, colores[size_t(k)]), k == curva ? 0 : antes[size_t(k)]);
}

void TstPlot::ensayoCortoParaLaPasada()
{
    b->Anadir(Tirada(50));
    Muestras tres;
    tres.Redimensionar(3, 2);
    const int corto = b->Anadir(tres);
    const int despues = b->Anadir(Tirada(50));
    b->n.graficos->RedibujarTodo();
    QVERIFY(Curva(*l, ColorEnsayo(b->n.colores, 1, 0)) > 0);
    // The short test shows as empty; the test after it is evaluated and drawn as if alone.
    QVERIFY(Curva(*l, ColorEnsayo(b->n.colores, despues, 0)) > 0);
    QVERIFY(b->n.tabla->Celda(1, col_pot_max).contains(u'/'));
    QVERIFY(b->n.tabla->Celda(corto, col_pot_max).isEmpty());
    QCOMPARE(b->n.tabla->Celda(despues, col_pot_max), b->n.tabla->Celda(1, col_pot_max));
}

void TstPlot::ensayoNoSeleccionado()
{
    const int r1 = b->Anadir(Tirada(50));
    const int r2 = b->Anadir(Tirada(50));
    b->n.tabla->filas[size_t(r1)].seleccionado = false;
    b->n.tabla->ensayo_actual = r1;
    b->n.graficos->RedibujarTodo();
    QCOMPARE(Curva(*l, ColorEnsayo(b->n.colores, r1, 0)), 0);
    QVERIFY(Curva(*l, ColorEnsayo(b->n.colores, r2, 0)) > 0);
    QCOMPARE(b->n.tabla->ensayo_actual, r1); // the current row comes back
}

void TstPlot::pasoDibujoSalta30()
{
    b->Anadir(Tirada(50));
    Graficos &gr = *b->n.graficos;
    gr.RedibujarTodo();
    InicioProcesoFila(b->n);
    l->Borrar();
    gr.escala_x = 100; // twips per second
    PuntoCurva p;
    p.tiempo = 1;
    p.primero = gr.Punto(p);
    QCOMPARE(gr.x_previo, 600);
    QVERIFY(!p.primero);
    QVERIFY(l->llamadas.empty()); // the first point draws nothing
    p.tiempo = 1.29;              // 29 twips on
    p.primero = gr.Punto(p);
    QCOMPARE(gr.x_previo, 600);
    QVERIFY(l->llamadas.empty());
    p.tiempo = 1.30;
    p.primero = gr.Punto(p);
    QCOMPARE(gr.x_previo, 630);
    QVERIFY(!l->llamadas.empty());

    // Without a target the points are still placed (the cascade is released the same way).
    gr.lienzo = nullptr;
    InicioProcesoFila(b->n);
    PuntoCurva q;
    q.tiempo = 1;
    QVERIFY(!gr.Punto(q));
}

void TstPlot::ySeSaleDe16Bits()
{
    b->Anadir(Tirada(50));
    Graficos &gr = *b->n.graficos;
    gr.RedibujarTodo();
    InicioProcesoFila(b->n);
    gr.escala_x = 100;
    PuntoCurva p;
    p.tiempo = 1;
    p.potencia = 1;
    p.par = 1;
    p.primero = gr.Punto(p);
    l->Borrar();
    p.tiempo = 2;
    p.potencia = -1e6f; // far below: beyond a 16-bit coordinate
    p.par = 2;
    const int32_t y_pot = gr.y_previo[0];
    p.primero = gr.Punto(p);
    QCOMPARE(int(l->Lineas(gr.color_curva[0]).size()), 0);
    QCOMPARE(int(l->Lineas(gr.color_curva[1]).size()), 1);
    QCOMPARE(gr.y_previo[0], y_pot); // the next segment starts from the last point drawn
    QCOMPARE(gr.x_previo, 700);
}

void TstPlot::unaPolilineaPorCurva()
{
    auto &g = b->n.g;
    g.chkPotencia = g.chkPar = g.chkRPM = g.chkTermopar = g.chkLambda = 1;
    const int r1 = b->Anadir(Tirada(50, 8, 6, 20000, 4.6, 4), QStringLiteral("01AJ"));
    const int r2 = b->Anadir(Tirada(50, 9, 5, 25000, 4.6, 4), QStringLiteral("01AJ"));
    Graficos &gr = *b->n.graficos;
    gr.RedibujarTodo();
    l->Borrar();
    gr.RedibujarTodo();
    // Each curve of each test is one polyline of many points, in its test's colour, and
    // across it moves on by 30 twips or more at every point.
    for (const int r : {r1, r2}) {
        for (int k = 0; k < 5; ++k) {
            const int32_t color = ColorEnsayo(b->n.colores, r, k);
            std::vector<const LlamadaLienzo *> trazos;
            for (const auto &c : l->llamadas)
                if (c.tipo == LlamadaLienzo::Polilinea && c.color == color)
                    trazos.push_back(&c);
            QCOMPARE(int(trazos.size()), 1);
            const auto &p = trazos.front()->puntos;
            QVERIFY2(p.size() > 50, qPrintable(QString::number(p.size())));
            QCOMPARE(trazos.front()->ancho, 2);
            for (size_t i = 1; i < p.size(); ++i)
                QVERIFY(p[i].x() - p[i - 1].x() >= 30);
        }
    }
    // The curves are no longer single lines; the grid and axes still are.
    for (const auto &c : l->llamadas)
        if (c.tipo == LlamadaLienzo::Linea)
            QCOMPARE(c.color, Graficos::kColorRejilla);
}

void TstPlot::polilineaSeCortaFueraDe16Bits()
{
    b->n.g.chkRPM = 0; // power and torque only
    b->Anadir(Tirada(50));
    Graficos &gr = *b->n.graficos;
    gr.RedibujarTodo();
    Computo &c = *b->n.computo;
    InicioProcesoFila(b->n);
    gr.escala_x = 100;
    l->Borrar();
    c.en_pasada = true; // as in a pass over the stored tests: the curves are gathered
    const float potencias[] = {1, 2, -1e6f, 3, 4};
    PuntoCurva p;
    for (int i = 0; i < 5; ++i) {
        p.tiempo = 1 + i;
        p.potencia = potencias[i];
        p.par = 1;
        p.primero = gr.Punto(p);
        if (i == 2)
            QVERIFY(l->llamadas.empty()); // nothing is drawn while the curves go on
    }
    gr.VaciarTrazos();
    c.en_pasada = false;
    std::vector<std::vector<QPointF>> potencia, par;
    for (const auto &k : l->llamadas) {
        QCOMPARE(k.tipo, LlamadaLienzo::Polilinea);
        (k.color == gr.color_curva[0] ? potencia : par).push_back(k.puntos);
    }
    // Torque in one go; power from 600 to 700 across, then from where the skipped sample was
    // (800), at the height last drawn, on to 900 and 1000.
    QCOMPARE(int(par.size()), 1);
    QCOMPARE(int(par[0].size()), 5);
    QCOMPARE(int(potencia.size()), 2);
    QCOMPARE(int(potencia[0].size()), 2);
    QCOMPARE(potencia[0][1].x(), 700.0);
    QCOMPARE(int(potencia[1].size()), 3);
    QCOMPARE(potencia[1][0], QPointF(800, potencia[0][1].y()));
    QCOMPARE(potencia[1][2].x(), 1000.0);
}

void TstPlot::ejeNoTemporalEmpiezaEnElOrigen()
{
    b->n.g.optX = 2;
    b->Anadir(Tirada(50));
    Graficos &gr = *b->n.graficos;
    gr.RedibujarTodo();
    InicioProcesoFila(b->n);
    gr.x_previo = 100; // a point left of the axis
    PuntoCurva p;
    p.x = float(b->n.g.origen_x + 1000);
    p.potencia = 3;
    // Only remembered: x and the power's y, nothing drawn, the cascade still primed.
    QVERIFY(gr.Punto(p));
    QCOMPARE(gr.x_previo, CLng(1000 * gr.escala_x + gr.margen_x));
    QCOMPARE(gr.y_previo[0], CLng(gr.base_y - 3 * gr.escala_y[0]));
}

void TstPlot::estado()
{
    b->Anadir(Tirada(50));
    b->Anadir(Tirada(50));
    b->n.graficos->RedibujarTodo();
    QCOMPARE(b->n.estado[1], "2" + b->n.T(174));
    QVERIFY(b->n.estado[3].startsWith(b->n.T(175)));
    QVERIFY(b->n.estado[3].endsWith(" s"));
}

void TstPlot::impresion()
{
    b->Anadir(Tirada(50));
    Graficos &gr = *b->n.graficos;
    gr.RedibujarTodo();
    LienzoGrabador papel(12000, 6000);
    b->n.g.imprimiendo = -1;
    b->n.g.colores_impresora = 0;
    gr.lienzo = &papel;
    gr.RedibujarTodo();
    b->n.g.imprimiendo = 0;
    QCOMPARE(gr.lienzo, &papel); // the print driver's target is kept
    QCOMPARE(Contar(papel, LlamadaLienzo::Limpiar), 0);
    int impresas = 0;
    for (const auto &c : papel.Lineas(Graficos::kColorRejillaImpresa))
        impresas += c.estilo == 2;
    QVERIFY(impresas > 10);
    QVERIFY(Curva(papel, 0x80) > 0);     // black-and-white printing: power in dark red
    QVERIFY(Curva(papel, 0xD08080) > 0); // torque
}

void TstPlot::lecturaCursor_data()
{
    QTest::addColumn<int>("optX");
    QTest::addColumn<bool>("vehiculo");
    QTest::addColumn<double>("valor"); // X value under the pointer
    QTest::addColumn<bool>("izquierda"); // the pointer left of the Y axis
    QTest::addColumn<QString>("etiqueta");
    QTest::addColumn<int>("escalapot");
    QTest::addColumn<QString>("unidad");
    QTest::newRow("seconds, left of the axis") << 0 << true << 0.0 << true << "148" << 0 << "CV";
    QTest::newRow("seconds") << 0 << true << 3.5 << false << "148" << 0 << "CV";
    QTest::newRow("seconds to the sample") << 0 << true << 3.46 << false << "148" << 0 << "CV";
    QTest::newRow("speed, vehicle") << 1 << true << 61.25 << false << "KMH" << 0 << "CV";
    QTest::newRow("speed, engine") << 1 << false << 150.0 << false << "RPM" << 0 << "CV";
    QTest::newRow("engine rpm") << 2 << true << 2500.0 << false << "RPM:" << 0 << "CV";
    QTest::newRow("engine rpm, HP") << 2 << true << 2500.0 << false << "RPM:" << 2 << "HP";
    QTest::newRow("seconds, KW") << 0 << true << 3.5 << false << "148" << 1 << "KW";
}

void TstPlot::lecturaCursor()
{
    QFETCH(int, optX);
    QFETCH(bool, vehiculo);
    QFETCH(double, valor);
    QFETCH(bool, izquierda);
    QFETCH(QString, etiqueta);
    QFETCH(int, escalapot);
    QFETCH(QString, unidad);
    auto &g = b->n.g;
    g.escalapot = escalapot;
    g.optX = optX;
    g.vehiculo = vehiculo ? -1 : 0;
    g.autoscale = 0;
    g.MIN_RPM1 = 50;
    g.MAX_RPM1 = 200;
    g.MIN_RPM2 = 1000;
    g.MAX_RPM2 = 8000;
    g.MAX_POT = 105;
    b->n.unidades->ActualizarUnidades();
    b->n.unidades->UnidadesTabla();
    Graficos &gr = *b->n.graficos;
    gr.RedibujarTodo();
    if (etiqueta == "148")
        etiqueta = b->n.T(148);
    const double x = izquierda ? 100 : gr.margen_x + (valor - g.origen_x) * gr.escala_x;
    const double y = gr.base_y - 42.5 * gr.escala_y[0];
    const float vivo = b->n.decodificador->estado().valor_rodillo = 1234.5f;
    const LecturaCursor r = gr.MoverCursor(x, y);
    QVERIFY2(std::abs(r.valor_x - valor) < 1e-3, qPrintable(QString::number(r.valor_x)));
    // Seconds are read with two decimals, speeds as whole numbers.
    const QString xt = optX == 0 ? FormatoDecimal(valor, 2) : QString::number(int(std::floor(valor + 1e-6)));
    QCOMPARE(r.texto, etiqueta + " " + xt + " " + unidad + ": " +
                          FormatoDecimal(42.5, b->n.canal.Decimales(b->n.canal.linea_canal2)));
    QCOMPARE(b->n.estado[2], r.texto);
    // The link's live roller value is the link's: neither the read-out nor a pass moves it.
    QCOMPARE(b->n.vivo().valor_rodillo, vivo);
    b->Anadir(Tirada(50));
    gr.RedibujarTodo();
    QCOMPARE(b->n.vivo().valor_rodillo, vivo);
    QCOMPARE(gr.x_cursor_valor, r.valor_x);
}

void TstPlot::cursorEnModoCorte()
{
    b->Anadir(Tirada(50));
    Graficos &gr = *b->n.graficos;
    gr.RedibujarTodo();
    gr.MoverCursor(1000, 100);
    l->Borrar();
    gr.MoverCursor(1200, 100);
    QVERIFY(l->llamadas.empty()); // no cut mode: no cursor line
    gr.ArmarCorte();
    QVERIFY(gr.modo_corte);
    gr.MoverCursor(1500, 100);
    auto lineas = l->Lineas(Graficos::kColorRejilla);
    QCOMPARE(int(lineas.size()), 1);
    QVERIFY(lineas[0].xorMode);
    QCOMPARE(lineas[0].x1, 1500.0);
    QCOMPARE(lineas[0].y2, 6000.0);
    l->Borrar();
    gr.MoverCursor(1700, 100);
    lineas = l->Lineas(Graficos::kColorRejilla);
    QCOMPARE(int(lineas.size()), 2); // the old line erased, the new one drawn
    QCOMPARE(lineas[0].x1, 1500.0);
    QCOMPARE(lineas[1].x1, 1700.0);
    QVERIFY(lineas[0].xorMode && lineas[1].xorMode);
    QCOMPARE(gr.x_cursor, int16_t(1700));
    QCOMPARE(l->llamadas.back().tipo, LlamadaLienzo::Ancho); // back to the curves' width after copy mode
    // A redraw wipes the line: the next move only draws.
    gr.RedibujarTodo();
    l->Borrar();
    gr.MoverCursor(1800, 100);
    QCOMPARE(int(l->Lineas(Graficos::kColorRejilla).size()), 1);
}

void TstPlot::botonDeCorte()
{
    Graficos &gr = *b->n.graficos;
    gr.ArmarCorte();
    QVERIFY(!gr.modo_corte); // no test listed
    b->Anadir(Tirada(50));
    gr.ElegirEjeX(0);
    QVERIFY(gr.corte_habilitado);
    gr.ArmarCorte();
    gr.ElegirEjeX(1);
    QVERIFY(!gr.modo_corte);
    QVERIFY(!gr.corte_habilitado);
    QCOMPARE(b->n.g.optX, 1);
    b->Anadir(Tirada(50));
    gr.ElegirEjeX(0);
    QVERIFY(!gr.corte_habilitado); // two tests listed
}

QTEST_GUILESS_MAIN(TstPlot)
#include "tst_plot.moc"
