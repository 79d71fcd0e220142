// The extra channels view without its window: scales, curves, zoom and scroll, the cursor
// read-out and the printed page, recorded on a canvas that keeps every call.
#include "../compute/banco.h"

#include "base/channel_table.h"
#include "plot/canales.h"
#include "plot/recording_canvas.h"

#include <QtTest>

using namespace qx4;

class TstCanales : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listaDeCanales();
    void escalas_data();
    void escalas();
    void maximoCeroEsCien();
    void curvas();
    void zoom_data();
    void zoom();
    void zoomNoPasaDelFinal();
    void lectura();
    void impresion();

private:
    int Ensayo(double segundos, const QString &canales = QStringLiteral("01AJ"));
    std::unique_ptr<Banco> b;
    std::unique_ptr<LienzoGrabador> l;
    std::unique_ptr<VistaCanales> v;
};

void TstCanales::init()
{
    b = std::make_unique<Banco>();
    l = std::make_unique<LienzoGrabador>(10000, 6000);
    v = std::make_unique<VistaCanales>(b->n);
    v->pantalla = l.get();
}

int TstCanales::Ensayo(double segundos, const QString &canales)
{
    // 1 s steady, then the pull and the run-down share the rest.
    const double resto = std::max(0.2, segundos - 1);
    const int r = b->Anadir(Tirada(50, resto * 0.6, resto * 0.4, 20000, 4.6, int(canales.size())), canales);
    v->Cargar(l->Ancho(), l->Alto());
    v->Geometria(l->Ancho(), l->Alto());
    return r;
}

void TstCanales::listaDeCanales()
{
    Ensayo(10, QStringLiteral("01J"));
    const auto &c = b->n.canal;
    const std::vector<int> a = v->Activos();
    QCOMPARE(int(a.size()), 3);
    QCOMPARE(c.codigo_canal[size_t(a[2])], QStringLiteral("J"));
    QCOMPARE(v->Lista(), (QStringList{c.nombre_canal[0], c.nombre_canal[size_t(a[1])], c.nombre_canal[size_t(a[2])]}));
    v->ElegirCanal(2);
    QCOMPARE(v->canal_sel, a[2]);
    QCOMPARE(v->columna_sel, 2); // its matrix column
    v->ElegirCanal(7);           // beyond the list: nothing
    QCOMPARE(v->columna_sel, 2);
}

void TstCanales::escalas_data()
{
    QTest::addColumn<double>("segundos");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("duracion"); // what the axis spans at zoom 1
    QTest::newRow("3 s spread over 5") << 3.0 << 1 << 5.0;
    QTest::newRow("20 s") << 20.0 << 1 << 20.0;
    QTest::newRow("20 s at zoom 4") << 20.0 << 4 << 20.0;
}

void TstCanales::escalas()
{
    QFETCH(double, segundos);
    QFETCH(int, zoom);
    QFETCH(double, duracion);
    Ensayo(segundos);
    v->zoom = int16_t(zoom);
    v->EscalasCanales();
    QCOMPARE(double(v->escala_x), double(float(zoom * (v->fin_x - v->margen) / duracion)));
    QCOMPARE(double(v->paso_x), PasoEscala(duracion / zoom));
    // The roller channel selected: its limit fills the height.
    const float maximo = b->n.canal.vmax_canal[0];
    QCOMPARE(v->escala_y, float(v->base_y / double(maximo)));
    QCOMPARE(double(v->paso_y), PasoEscala(maximo));
}

void TstCanales::maximoCeroEsCien()
{
    Ensayo(10);
    const int j = v->Activos()[2];
    b->n.canal.vmax_canal[size_t(j)] = 0;
    v->ElegirCanal(2);
    v->DibujarCanales();
    QCOMPARE(b->n.canal.vmax_canal[size_t(j)], 100.0f);
    QCOMPARE(v->escala_y, float(v->base_y / 100.0));
}

void TstCanales::curvas()
{
    Ensayo(10);
    v->ElegirCanal(1);
    v->DibujarCanales();
    // Each active channel is a curve: the selected one wide in the label colour, the others thin.
    const auto sel = l->Lineas(VistaCanales::kEtiqueta);
    const auto otras = l->Lineas(VistaCanales::kCurva);
    const int64_t muestras = b->n.tabla->MuestrasEnsayos[0].filas();
    QCOMPARE(int64_t(sel.size()), muestras - 4 - 2); // samples 4 .. count - 2
    QCOMPARE(int64_t(otras.size()), 3 * (muestras - 6));
    for (const auto &c : sel)
        QCOMPARE(c.ancho, 2);
    // The unit of the selected channel labels the axis, then the running values.
    QVERIFY(l->Textos(VistaCanales::kEtiqueta).contains(b->n.canal.unidad_canal[size_t(v->canal_sel)]));
    QVERIFY(!l->Lineas(VistaCanales::kRejilla).empty());
    // Without tests: the grid, no curves.
    b->n.tabla->QuitarTodos();
    l->Borrar();
    v->DibujarCanales();
    QVERIFY(l->Lineas(VistaCanales::kEtiqueta).empty());
    QVERIFY(!l->Lineas(VistaCanales::kRejilla).empty());
}

void TstCanales::zoom_data()
{
    QTest::addColumn<QList<double>>("clics"); // X of each click; negative: with Ctrl at -X
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("barra");
    QTest::addColumn<int>("desplazamiento"); // -1: not checked
    const double fin = 9800, margen = 500;
    QTest::newRow("one click at the left") << QList<double>{margen} << 2 << true << 0;
    QTest::newRow("one click at the right end") << QList<double>{fin} << 2 << true << -2; // one LargeChange
    QTest::newRow("at most 32") << QList<double>{margen, margen, margen, margen, margen, margen, margen} << 32 << true
                                << 0;
    QTest::newRow("in and out") << QList<double>{fin, -fin} << 1 << false << 0;
    QTest::newRow("out at 1 does nothing") << QList<double>{-margen} << 1 << false << 0;
    QTest::newRow("in twice, out once") << QList<double>{margen, margen, -margen} << 2 << true << 0;
}

void TstCanales::zoom()
{
    QFETCH(QList<double>, clics);
    QFETCH(int, zoom);
    QFETCH(bool, barra);
    QFETCH(int, desplazamiento);
    Ensayo(20);
    QCOMPARE(v->fin_x, 9800);
    for (double x : clics)
        v->PulsarRaton(std::abs(x), x < 0);
    QCOMPARE(int(v->zoom), zoom);
    QCOMPARE(v->scroll.visible, barra);
    if (desplazamiento == -2)
        QCOMPARE(v->desplazamiento, v->scroll.large);
    else
        QCOMPARE(v->desplazamiento, desplazamiento);
    QCOMPARE(v->scroll.valor, v->desplazamiento);
    if (barra) {
        QCOMPARE(v->scroll.large, CLng(double(v->scroll.max) / zoom));
        QCOMPARE(v->scroll.small, std::max(1, CLng(v->scroll.large / 4.0)));
    }
}

void TstCanales::zoomNoPasaDelFinal()
{
    Ensayo(20);
    // Clicking at the right end again and again at the top zoom keeps moving right, up to the
    // scroll bar's end.
    for (int i = 0; i < 80; ++i)
        v->PulsarRaton(v->fin_x, false);
    QCOMPARE(v->desplazamiento, v->scroll.max);
    QCOMPARE(v->scroll.max, int32_t(b->n.tabla->MuestrasEnsayos[0].filas() - 1));
    v->DibujarCanales(); // the first sample shown is the last: nothing to draw, no fault
}

void TstCanales::lectura()
{
    Ensayo(10);
    v->ElegirCanal(2);
    v->DibujarCanales();
    const Muestras &m = b->n.tabla->MuestrasEnsayos[0];
    // 2 s in: sample 100.
    const double X = v->margen + 2 * v->escala_x;
    VistaCanales::Lectura r = v->MoverRaton(X);
    QVERIFY(r.valida);
    QCOMPARE(r.v, m(100, 2));
    QCOMPARE(r.tooltip, QStringLiteral("t: 2 v: ") + TextoCorto(m(100, 2)));
    QVERIFY(v->linea.visible);
    QCOMPARE(v->linea.x, X);
    QCOMPARE(v->linea.y, v->base_y - double(r.v) * v->escala_y - 100);
    QCOMPARE(v->linea.alto, 200.0);
    // Left of the axis: nothing. Beyond the samples: the value stays.
    QVERIFY(!v->MoverRaton(v->margen - 100).valida);
    r = v->MoverRaton(v->margen + 100 * v->escala_x);
    QVERIFY(r.valida);
    QCOMPARE(r.v, m(100, 2));
    // Scrolled: the first sample shown counts.
    v->PulsarRaton(v->margen, false);
    v->scroll.valor = 50;
    v->EscalasCanales();
    r = v->MoverRaton(v->margen + 1 * v->escala_x);
    QCOMPARE(r.v, m(100, 2));
    QCOMPARE(r.tooltip.left(5), QStringLiteral("t: 2 "));
}

void TstCanales::impresion()
{
    const int fila = Ensayo(10);
    v->ElegirCanal(2);
    b->n.g.ancho_pagina = 11900;
    b->n.g.alto_pagina = 16800;
    LienzoGrabador papel(11900, 16800);
    v->ImprimirCanales(papel);
    // On paper: the printed colours, inside the box at (2500, 2500) that the paper holds.
    QVERIFY(papel.Lineas(VistaCanales::kEtiqueta).empty());
    QVERIFY(!papel.Lineas(VistaCanales::kEtiquetaImpresa).empty());
    QVERIFY(!papel.Lineas(VistaCanales::kRejillaImpresa).empty());
    for (const auto &c : papel.llamadas)
        if (c.tipo == LlamadaLienzo::Linea && c.ancho > 0 && c.color != 0) {
            QVERIFY(c.x1 >= 2500 - 1e-6 && c.x2 <= 11900 - 200 + 1e-6);
            QVERIFY(c.y1 >= 2500 - 1e-6 && c.y2 <= 2500 + 8000 + 1e-6);
        }
    const QStringList t = papel.Textos();
    QVERIFY(t.contains(QStringLiteral("ENSAYO: ") + b->n.tabla->Celda(fila, col_nombre)));
    QVERIFY(t.contains(QStringLiteral("CANALES:")));
    const auto &c = b->n.canal;
    const int j = v->Activos()[2];
    QVERIFY(papel.Textos(VistaCanales::kEtiquetaImpresa).contains(c.codigo_canal[size_t(j)] + u'-' + c.nombre_canal[size_t(j)]));
    QVERIFY(papel.Textos(VistaCanales::kCurvaImpresa).contains(QStringLiteral("0-") + c.nombre_canal[0]));
    QVERIFY(!v->imprimiendo);
    QVERIFY(v->lienzo == l.get() || v->lienzo == nullptr);
}

QTEST_GUILESS_MAIN(TstCanales)
#include "tst_canales.moc"
