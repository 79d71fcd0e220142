// The cursor that reads every curve, through the main window offscreen: the pointer over the
// curve area shows a line and the value of every shown curve of every drawn test at its X,
// equal to the core's own evaluation of each test there; the status bar read-out stays; the
// arrow keys move it.
#include "app/core.h"
#include "base/colours.h"
#include "compute/units.h"
#include "plot/compare.h"
#include "plot/plot.h"
#include "runs/test_table.h"
#include "ui/lectura_curvas.h"
#include "ui_fixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTest>

using namespace qx4;

namespace {

// The pointer moved to pixel p of the curve area.
void Mover(QWidget *curva, QPoint p)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), curva->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(curva, &e);
}

} // namespace

class tst_lectura_curvas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void valoresDelNucleo_data()
    {
        QTest::addColumn<int>("optX");
        QTest::addColumn<double>("donde"); // fraction of the curve area's width
        QTest::newRow("seconds") << 0 << 0.3;
        QTest::newRow("speed") << 1 << 0.5;
        QTest::newRow("engine rpm") << 2 << 0.6;
        QTest::newRow("engine rpm, past the shorter test") << 2 << 0.9;
    }
    void valoresDelNucleo()
    {
        QFETCH(int, optX);
        QFETCH(double, donde);
        qx4test::Ventana v("[menu]\nverrpm=1\nvertermo=1\n");
        const QString a = v.Escribir(QStringLiteral("A.qx4"), 3000);
        const QString b = v.Escribir(QStringLiteral("B.qx4"), 2000);
        QVERIFY(v.Arrancar({a, b}));
        Nucleo &n = *v.n;
        QCOMPARE(n.tabla->num_ensayos, 2);
        n.g.optX = int16_t(optX);
        n.g.chkRPM = n.g.chkTermopar = 1;
        v.w->RedibujarTodo();
        v.w->RedibujarTodo();
        QWidget *curva = v.w->Curva();
        LecturaCurvas *l = v.w->lectura_curvas;
        QVERIFY(l);
        const QPoint p(int(curva->width() * donde), curva->height() / 3);
        Mover(curva, p);
        QVERIFY(l->isVisible());

        // The X read there is the status bar's, and the status bar still shows it.
        const auto *lienzo = n.graficos->curva;
        const double xt = p.x() * lienzo->Ancho() / curva->width(), yt = p.y() * lienzo->Alto() / curva->height();
        const LecturaCursor lc = n.graficos->Lectura(xt, yt);
        QCOMPARE(l->valor_x, lc.valor_x);
        QCOMPARE(v.w->findChild<QLabel *>(QStringLiteral("estado2"))->text(), lc.texto);

        // Every shown curve of every drawn test: power, torque, engine rpm, thermocouple.
        QCOMPARE(int(l->valores.size()), 2 * 4);
        for (int fila = 1; fila <= 2; ++fila) {
            const CurvaEvaluada c = EvaluarCurva(n, fila);
            const std::vector<double> *serie[4] = {&c.pot, &c.par, &c.rpm, &c.termo};
            for (int k = 0; k < 4; ++k) {
                const auto it = std::find_if(l->valores.begin(), l->valores.end(),
                                             [&](const ValorCursor &x) { return x.fila == fila && x.curva == k; });
                QVERIFY(it != l->valores.end());
                QCOMPARE(it->color, ColorEnsayo(n.colores, fila, k));
                const double esperado = c.En(*serie[k], lc.valor_x);
                if (std::isnan(esperado)) {
                    QVERIFY(std::isnan(it->valor));
                    QVERIFY(it->texto.startsWith(QStringLiteral("--")));
                } else {
                    QCOMPARE(it->valor, esperado);
                }
            }
            const auto pot = std::find_if(l->valores.begin(), l->valores.end(),
                                          [&](const ValorCursor &x) { return x.fila == fila && x.curva == 0; });
            QVERIFY(pot->texto.endsWith(n.unidades->unidad_pot));
        }
        const QImage im = l->grab().toImage();
        QVERIFY(!im.isNull());
        if (!qEnvironmentVariableIsEmpty("QX4_CAPTURAS")) {
            QImage todo = curva->grab().toImage();
            todo.save(qEnvironmentVariable("QX4_CAPTURAS") + QStringLiteral("/cursor-%1.png").arg(optX));
        }

        // The arrow keys move it, and the status bar with it; a curve switched off leaves it.
        curva->setFocus();
        const double antes = l->valor_x;
        QTest::keyClick(curva, Qt::Key_Right);
        QVERIFY(l->valor_x > antes);
        QCOMPARE(v.w->findChild<QLabel *>(QStringLiteral("estado2"))->text(),
                 n.graficos->Lectura(l->x_twips, l->y_twips).texto);
        QTest::keyClick(curva, Qt::Key_Left, Qt::ShiftModifier);
        QVERIFY(l->valor_x < antes);
        n.g.chkTermopar = 0;
        Mover(curva, p);
        QCOMPARE(int(l->valores.size()), 2 * 3);
    }

    // While a run records, the live curve is drawn there and the read-out keeps out of it.
    void ocultaAlGrabar()
    {
        qx4test::Ventana v;
        const QString a = v.Escribir(QStringLiteral("A.qx4"), 3000);
        QVERIFY(v.Arrancar({a}));
        Nucleo &n = *v.n;
        QWidget *curva = v.w->Curva();
        Mover(curva, QPoint(curva->width() / 2, curva->height() / 3));
        QVERIFY(v.w->lectura_curvas->isVisible());
        n.g.grabando = -1;
        Mover(curva, QPoint(curva->width() / 2, curva->height() / 3));
        QVERIFY(!v.w->lectura_curvas->isVisible());
        n.g.grabando = 0;
    }
};

QTEST_MAIN(tst_lectura_curvas)
#include "tst_lectura_curvas.moc"
