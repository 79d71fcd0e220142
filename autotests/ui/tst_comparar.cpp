// The difference view through the main window offscreen: the current test against another
// drawn one, with the values of the core's comparison of the two; a message when there is
// nothing to compare.
#include "app/core.h"
#include "plot/compare.h"
#include "runs/test_table.h"
#include "ui/frm_comparar.h"
#include "ui_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

using namespace qx4;

namespace {

// Samples every third pixel of every third row and counts those whose colour is not black. The
// mask drops the alpha byte, so an opaque black pixel counts as zero. A 300 x 200 image gives 100
// x 67 = 6700 samples; a null image has no rows and gives 0.
int TintaNoNegra(const QImage &im)
{
    int k = 0;
    for (int y = 0; y < im.height(); y += 3)
        for (int x = 0; x < im.width(); x += 3)
            k += (im.pixel(x, y) & 0xFFFFFF) != 0;
    return k;
}

} // namespace

class tst_comparar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void actualContraReferencia()
    {
        qx4test::Ventana v;
        const QString a = v.Escribir(QStringLiteral("A.qx4"), 3000);
        const QString b = v.Escribir(QStringLiteral("B.qx4"), 2400);
        const QString c = v.Escribir(QStringLiteral("C.qx4"), 2000);
        QVERIFY(v.Arrancar({a, b, c}));
        Nucleo &n = *v.n;
        n.g.optX = 2;
        v.w->RedibujarTodo();
        v.w->RedibujarTodo();
        // Makes the third file the current test, which leaves rows 1 and 2 as the references to
        // choose from.
        n.tabla->ensayo_actual = n.tabla->fila_actual = 3;
        QAction *menu = v.w->findChild<QAction *>(QStringLiteral("mnComparar"));
        QVERIFY(menu);
        menu->trigger();
        auto *f = v.w->findChild<frmComparar *>();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->fila_a, 3);
        // The other drawn tests are the references; the one before the current comes first.
        QCOMPARE(f->cmbReferencia->count(), 2);
        QCOMPARE(f->fila_b, 2);
        // Same function and same row order as the view uses (current first, reference second), so
        // what is tested is the view's choice of rows, not the arithmetic of the comparison.
        const Comparacion esperada = CompararFilas(n, 3, 2);
        // The size is compared first because the loop below indexes the view's table with the
        // expected table's length.
        QCOMPARE(f->comparacion.tabla.size(), esperada.tabla.size());
        // With an empty table the loop would pass without having compared a single value.
        QVERIFY(!esperada.tabla.empty());
        for (size_t i = 0; i < esperada.tabla.size(); ++i) {
            QCOMPARE(f->comparacion.tabla[i].x, esperada.tabla[i].x);
            QCOMPARE(f->comparacion.tabla[i].dpot(), esperada.tabla[i].dpot());
            QCOMPARE(f->comparacion.tabla[i].dpar(), esperada.tabla[i].dpar());
        }
        QVERIFY(TintaNoNegra(f->picComparar->pixmap().toImage()) > 100);
        if (!qEnvironmentVariableIsEmpty("QX4_CAPTURAS"))
            f->grab().save(qEnvironmentVariable("QX4_CAPTURAS") + QStringLiteral("/compare.png"));
        // Another reference.
        f->cmbReferencia->setCurrentIndex(f->cmbReferencia->findData(1));
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is raised by hand.
        Q_EMIT f->cmbReferencia->activated(f->cmbReferencia->currentIndex());
        QCOMPARE(f->fila_b, 1);
        QCOMPARE(f->comparacion.b.nombre, n.tabla->Celda(1, col_nombre));
        f->close();
    }

    void nadaQueComparar()
    {
        qx4test::Ventana v;
        const QString a = v.Escribir(QStringLiteral("A.qx4"), 3000);
        QVERIFY(v.Arrancar({a}));
        // Counted after the start, so a message raised while the program came up does not disturb
        // the count below.
        const qsizetype avisos = v.avisos().registro.size();
        QVERIFY(!frmComparar::Mostrar(*v.n, v.w.get()));
        QCOMPARE(v.avisos().registro.size(), avisos + 1);
        QVERIFY(v.avisos().registro.last().contains(v.n->T(194)));
    }
};

QTEST_MAIN(tst_comparar)
#include "tst_comparar.moc"
