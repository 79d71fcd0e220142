// The chart's legend on a canvas that records every call: one line per drawn test in its
// power colour with the table's peaks, set where no curve runs, on screen and on paper, and
// gone when it is switched off.
#include "../compute/banco.h"

#include "base/colours.h"
#include "base/numbers.h"
#include "plot/legend.h"
#include "plot/recording_canvas.h"

#include <QtTest>

using namespace qx4;

namespace {

// The legend's texts: the recorded texts that start with a test's name.
QStringList TextosLeyenda(const LienzoGrabador &l, const QString &nombre, int32_t color)
{
    QStringList r;
    for (const QString &t : l.Textos(color))
        if (t.startsWith(nombre + QStringLiteral("   ")))
            r << t;
    return r;
}

// The legend's box: the filled box drawn last.
bool CajaLeyenda(const LienzoGrabador &l, LlamadaLienzo *caja)
{
    for (auto it = l.llamadas.rbegin(); it != l.llamadas.rend(); ++it)
        if (it->tipo == LlamadaLienzo::Caja && it->relleno) {
            *caja = *it;
            return true;
        }
    return false;
}

// True when the segment crosses the box above the height hasta_y (sampled finely along it).
bool Cruza(const LlamadaLienzo &s, const LlamadaLienzo &c, double hasta_y = 1e300)
{
    for (int i = 0; i <= 50; ++i) {
        const double t = i / 50.0;
        const double x = s.x1 + (s.x2 - s.x1) * t, y = s.y1 + (s.y2 - s.y1) * t;
        if (x > c.x1 && x < c.x2 && y > c.y1 && y < c.y2 && y < hasta_y)
            return true;
    }
    return false;
}

} // namespace

class TstLegend : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        b = std::make_unique<Banco>();
        l = std::make_unique<LienzoGrabador>(12000, 6000);
        b->n.graficos->curva = l.get();
        b->n.g.chkRPM = 1;
    }

    // Each drawn test has its line, in its colour, with the peaks and their X as the table
    // shows them; the box covers no curve.
    void unaLineaPorEnsayo_data()
    {
        QTest::addColumn<int>("optX");
        QTest::addColumn<int>("ensayos");
        QTest::newRow("seconds, one test") << 0 << 1;
        QTest::newRow("speed, three tests") << 1 << 3;
        QTest::newRow("engine rpm, eight tests") << 2 << 8;
    }
    void unaLineaPorEnsayo()
    {
        QFETCH(int, optX);
        QFETCH(int, ensayos);
        Nucleo &n = b->n;
        n.g.optX = int16_t(optX);
        for (int k = 0; k < ensayos; ++k)
            b->Anadir(Tirada(50, 8, 6, 15000 + 2500 * k));
        Graficos &gr = *n.graficos;
        gr.RedibujarTodo();
        l->Borrar();
        gr.RedibujarTodo(); // scales fitted to the tests
        for (int r = 1; r <= ensayos; ++r) {
            const QString nombre = n.tabla->Celda(r, col_nombre);
            const QStringList lineas = TextosLeyenda(*l, nombre, ColorEnsayo(n.colores, r, 0));
            QCOMPARE(lineas.size(), 1);
            const QStringList pot = n.tabla->Celda(r, col_pot_max).split(QStringLiteral(" / "));
            const QStringList par = n.tabla->Celda(r, col_par_max).split(QStringLiteral(" / "));
            QCOMPARE(pot.size(), 2);
            QCOMPARE(par.size(), 2);
            const QString &t = lineas[0];
            QVERIFY2(t.contains(pot[0] + u' ' + n.unidades->unidad_pot + QStringLiteral(" @ ") + pot[1]), qPrintable(t));
            QVERIFY2(t.contains(par[0] + u' ' + n.unidades->unidad_par + QStringLiteral(" @ ") + par[1]), qPrintable(t));
            // The numbers are the evaluation's peaks.
            QVERIFY(n.tabla->filas[size_t(r)].evaluado);
            const ResumenEnsayo &p = n.tabla->filas[size_t(r)].resumen;
            QVERIFY(std::abs(Val(pot[0]) - p.pot_max) <= 0.051 * std::max(1.0f, std::abs(p.pot_max)));
            QVERIFY(std::abs(Val(pot[1]) - p.x_pot_max) <= 0.051);
            QVERIFY(std::abs(Val(par[1]) - p.x_par_max) <= 0.051);
        }
        // Where there is room the box covers no curve; eight curves of each kind leave none
        // above the axis, and it then covers at most what runs below it.
        LlamadaLienzo caja;
        QVERIFY(CajaLeyenda(*l, &caja));
        const double hasta = ensayos <= 3 ? 1e300 : gr.base_y;
        for (const LlamadaLienzo &c : l->llamadas)
            if (c.tipo == LlamadaLienzo::Linea && c.ancho == 2)
                QVERIFY2(!Cruza(c, caja, hasta), qPrintable(QStringLiteral("%1,%2 %3,%4").arg(c.x1).arg(c.y1).arg(c.x2).arg(c.y2)));
        // Inside the curve area, right of the power labels.
        QVERIFY(caja.x1 >= gr.margen_x);
        QVERIFY(caja.x2 <= gr.fin_x);
    }

    // A test that is not selected has no line; one too short to draw ends the legend as it
    // ends the pass.
    void soloLosDibujados()
    {
        Nucleo &n = b->n;
        b->Anadir(Tirada(50));
        const int oculto = b->Anadir(Tirada(50, 8, 6, 25000));
        b->Anadir(Tirada(50, 8, 6, 30000));
        Muestras corta;
        corta.Redimensionar(3, 2);
        const int corto = b->Anadir(corta);
        b->Anadir(Tirada(50, 8, 6, 35000));
        n.tabla->filas[size_t(oculto)].seleccionado = false;
        Graficos &gr = *n.graficos;
        Leyenda ley(n, gr);
        gr.RedibujarGraficas();
        const QVector<EntradaLeyenda> e = ley.Entradas();
        QCOMPARE(e.size(), 2);
        QCOMPARE(e[0].fila, 1);
        QCOMPARE(e[1].fila, 3);
        QVERIFY(corto == 4);
    }

    void desactivada()
    {
        Nucleo &n = b->n;
        b->Anadir(Tirada(50));
        Graficos &gr = *n.graficos;
        gr.leyenda_visible = false;
        gr.RedibujarTodo();
        QVERIFY(TextosLeyenda(*l, n.tabla->Celda(1, col_nombre), -1).isEmpty());
        LlamadaLienzo caja;
        QVERIFY(!CajaLeyenda(*l, &caja));
        QCOMPARE(gr.lienzo, l.get()); // the chart's own target is back
    }

    // On paper: a white box, and with colour printing off the plain page's power colour.
    void enPapel()
    {
        Nucleo &n = b->n;
        b->Anadir(Tirada(50));
        Graficos &gr = *n.graficos;
        gr.RedibujarTodo();
        LienzoGrabador papel(12000, 6000);
        n.g.imprimiendo = -1;
        n.g.colores_impresora = 0;
        gr.lienzo = &papel;
        gr.RedibujarTodo();
        n.g.imprimiendo = 0;
        QCOMPARE(gr.lienzo, &papel);
        QCOMPARE(TextosLeyenda(papel, n.tabla->Celda(1, col_nombre), 0x80).size(), 1);
        LlamadaLienzo caja;
        QVERIFY(CajaLeyenda(papel, &caja));
        QCOMPARE(caja.color, 0xFFFFFF);
    }

    // The occupancy map: a segment marks the cells it crosses and their neighbours only.
    void mapa()
    {
        MapaOcupacion m;
        m.Preparar(1200, 1200); // 10 x 10 cells
        QCOMPARE(m.Ocupadas(0, 0, 1200, 1200), 0);
        m.Segmento(0, 600, 1200, 600); // across row 5
        QCOMPARE(m.Ocupadas(0, 0, 1200, 480), 0);   // rows 0-3
        QCOMPARE(m.Ocupadas(0, 480, 1200, 840), 30); // rows 4-6
        QCOMPARE(m.Ocupadas(0, 840, 1200, 1200), 0);
        m.Segmento(1e300, 0, -1e300, 0); // absurd points are not a hang
        m.Segmento(std::nan(""), 0, 0, 0);
    }

private:
    std::unique_ptr<Banco> b;
    std::unique_ptr<LienzoGrabador> l;
};

QTEST_MAIN(TstLegend)
#include "tst_legend.moc"
