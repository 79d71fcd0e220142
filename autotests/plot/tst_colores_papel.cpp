// The printed chart in colour takes the paper's colour set: dark, distinct curve colours and
// labels that read on white; with colour printing off the plain page's colours stay.
#include "../compute/banco.h"

#include "base/colours.h"
#include "base/settings_store.h"
#include "plot/recording_canvas.h"

#include <QtTest>

using namespace qx4;

namespace {

// Lines drawn in a colour with the curves' width.
int Curva(const LienzoGrabador &l, int32_t color)
{
    int k = 0;
    for (const auto &c : l.Lineas(color))
        k += c.ancho == 2;
    return k;
}

double Luminancia(int32_t c)
{
    return 0.299 * (c & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * ((c >> 16) & 0xFF);
}

} // namespace

class TstColoresPapel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        b = std::make_unique<Banco>();
        b->n.g.chkRPM = 1;
        l = std::make_unique<LienzoGrabador>(12000, 6000);
        b->n.graficos->curva = l.get();
    }

    // Every default paper colour is dark enough for white paper, and a test's power and
    // torque differ.
    void oscurosYDistintos()
    {
        const Colores &c = b->n.colores_papel;
        for (int s = 0; s < 8; ++s) {
            for (int k = 0; k < 5; ++k)
                QVERIFY2(Luminancia(c.En(s, k)) < 140, qPrintable(QStringLiteral("slot %1 kind %2").arg(s).arg(k)));
            QVERIFY(c.En(s, 0) != c.En(s, 1));
        }
        // The screen's torque of test 1 is cyan: far too light for paper.
        QVERIFY(Luminancia(b->n.colores.En(0, 1)) > 140);
    }

    void impresion_data()
    {
        QTest::addColumn<bool>("en_color");
        QTest::newRow("colour printing") << true;
        QTest::newRow("plain printing") << false;
    }
    void impresion()
    {
        QFETCH(bool, en_color);
        Nucleo &n = b->n;
        b->Anadir(Tirada(50));
        b->Anadir(Tirada(50, 8, 6, 26000));
        Graficos &gr = *n.graficos;
        gr.RedibujarTodo();
        LienzoGrabador papel(12000, 6000);
        n.g.imprimiendo = -1;
        n.g.colores_impresora = en_color ? -1 : 0;
        gr.lienzo = &papel;
        gr.RedibujarTodo();
        n.g.imprimiendo = 0;
        for (int r = 1; r <= 2; ++r) {
            const int32_t pot = en_color ? ColorEnsayo(n.colores_papel, r, 0) : 0x80;
            const int32_t par = en_color ? ColorEnsayo(n.colores_papel, r, 1) : 0xD08080;
            QVERIFY(Curva(papel, pot) > 0);
            QVERIFY(Curva(papel, par) > 0);
            QVERIFY(Curva(papel, ColorEnsayo(n.colores_papel, r, 2)) > 0 || !en_color);
        }
        // No curve in the screen's light colours on the page (plain printing keeps the
        // screen's engine-rpm colour, as before).
        QCOMPARE(Curva(papel, ColorEnsayo(n.colores, 1, 1)), 0);
        if (en_color)
            QCOMPARE(Curva(papel, ColorEnsayo(n.colores, 1, 2)), 0);
        // The labels in the paper's colours, never the screen's yellow.
        QVERIFY(!papel.Textos(n.colores_papel.En(0, 1)).isEmpty());
        QVERIFY(!papel.Textos(n.colores_papel.En(0, 0)).isEmpty());
        QVERIFY(papel.Textos(Graficos::kColorRPM).isEmpty());
        // The screen keeps its own.
        QVERIFY(Curva(*l, ColorEnsayo(n.colores, 1, 1)) > 0);
    }

    void ajustesIdaYVuelta()
    {
        Colores c;
        CargarColoresPapel(c, b->ajustes);
        c.En(3, 4) = RGBClasico(1, 2, 3);
        GuardarColoresPapel(c, b->ajustes);
        Colores leido;
        CargarColoresPapel(leido, b->ajustes);
        QCOMPARE(leido.colores, c.colores);
    }

private:
    std::unique_ptr<Banco> b;
    std::unique_ptr<LienzoGrabador> l;
};

QTEST_MAIN(TstColoresPapel)
#include "tst_colores_papel.moc"
