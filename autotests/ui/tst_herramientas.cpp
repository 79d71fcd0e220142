// The tools window (filters on sliders, the test inertia, "Redibujar") and the histogram
// window, through their real controls, on listed tests whose curves are known.
#include "compute/banco.h"

#include "base/numbers.h"
#include "compute/histogram.h"
#include "runs/resumen_fila.h"
#include "ui/frm_histo.h"
#include "ui/frm_tools.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace qx4;

namespace {

// Both columns rise together, column 1 being ratio times column 0 as stored, so every row has the
// same ratio but for float rounding. With ratio 2.5, row 0 holds 1000 and 2500 and row 399 holds
// 1399 and 3497.5.
Muestras Rampa(int filas, double ratio)
{
    Muestras m;
    m.Redimensionar(filas, 2);
    for (int i = 0; i < filas; ++i) {
        m(i, 0) = float(1000 + i);
        m(i, 1) = float(ratio * m(i, 0));
    }
    return m;
}

} // namespace

// Each slot builds its own Banco and opens the window on its n, so nothing passes from one test to
// the next. The slots ending in _data supply the rows that their namesakes fetch.
class tst_herramientas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filtrosYRedibujo_data();
    void filtrosYRedibujo();
    void inerciaDelEnsayo();
    void histogramaComoElNucleo_data();
    void histogramaComoElNucleo();
};

void tst_herramientas::filtrosYRedibujo_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("etiqueta");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<float>("filtro");
    QTest::addColumn<float>("filtrov");
    QTest::newRow("acceleration filter up") << "sFiltroa" << "lblFiltroa" << int(Qt::Key_Right) << 8.0f << 2.0f;
    // A page is five steps of this slider: 7 becomes 12.
    QTest::newRow("acceleration filter a page up") << "sFiltroa" << "lblFiltroa" << int(Qt::Key_PageUp) << 12.0f << 2.0f;
    // The slider already stands at 2 and Key_Left cannot lower it, so both filters keep their
    // starting values.
    QTest::newRow("speed filter at its floor") << "sfiltrov" << "lblFiltrov" << int(Qt::Key_Left) << 7.0f << 2.0f;
    QTest::newRow("speed filter up") << "sfiltrov" << "lblFiltrov" << int(Qt::Key_Right) << 7.0f << 3.0f;
}

void tst_herramientas::filtrosYRedibujo()
{
    QFETCH(QString, slider);
    QFETCH(QString, etiqueta);
    QFETCH(int, tecla);
    QFETCH(float, filtro);
    QFETCH(float, filtrov);
    Banco b;
    // The filters are set before the test is listed and the window built, since the sliders are
    // expected to open at these values.
    b.n.g.filtro = 7;
    b.n.g.filtrov = 2;
    b.Anadir(Tirada(50));
    b.n.graficos->RedibujarTodo();
    const QString antes = b.n.tabla->Celda(1, col_pot_max);
    frmTools t(b.n);
    int redibujos = 0;
    // The callback counts the calls and also does the real redraw; without the redraw the peak
    // power in the table would not be worked out again.
    t.redibujar = [&] {
        ++redibujos;
        b.n.graficos->RedibujarTodo();
    };
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    QCOMPARE(t.findChild<QSlider *>(QStringLiteral("sFiltroa"))->value(), 7);
    QCOMPARE(t.findChild<QLabel *>(QStringLiteral("lblFiltroa"))->text(), QStringLiteral("7"));
    QCOMPARE(t.findChild<QSlider *>(QStringLiteral("sfiltrov"))->value(), 2);
    // Filling the sliders while the window opens must not count as a change by the user.
    QCOMPARE(redibujos, 0);

    auto *s = t.findChild<QSlider *>(slider);
    const int v0 = s->value();
    QTest::keyClick(s, Qt::Key(tecla));
    // Both filters are compared in every row, so a slider that wrote to the other one's field
    // would be caught.
    QCOMPARE(b.n.g.filtro, filtro);
    QCOMPARE(b.n.g.filtrov, filtrov);
    // A slider that did not move must not redraw. That row ends here, as the checks below expect a
    // redraw.
    if (s->value() == v0) {
        QCOMPARE(redibujos, 0);
        return;
    }
    QCOMPARE(redibujos, 1);
    QCOMPARE(t.findChild<QLabel *>(etiqueta)->text(), QString::number(s->value()));
    // The redraw ran the test again with the new filter: its peak power moved.
    if (slider == u"sFiltroa")
        QVERIFY2(b.n.tabla->Celda(1, col_pot_max) != antes, qPrintable(antes));
    // Not written to the store here: they go with the other settings at the end.
    QVERIFY(!b.ajustes.Contiene(QStringLiteral("main"), QStringLiteral("filtro")));

    // The button redraws although no filter has changed since: the count goes from 1 to 2.
    QTest::mouseClick(t.findChild<QPushButton *>(QStringLiteral("cmdRedibujar")), Qt::LeftButton);
    QCOMPARE(redibujos, 2);
    QTest::keyClick(&t, Qt::Key_Escape);
    QVERIFY(!t.isVisible());
}

void tst_herramientas::inerciaDelEnsayo()
{
    Banco b;
    b.Anadir(Tirada(50));
    // The row is chosen before the window is built; the box then shows the inertia of that test,
    // 4.6.
    b.n.tabla->fila_actual = 1;
    b.n.graficos->RedibujarTodo();
    const QString antes = b.n.tabla->Celda(1, col_pot_max);
    frmTools t(b.n);
    int redibujos = 0;
    t.redibujar = [&] {
        ++redibujos;
        b.n.graficos->RedibujarTodo();
    };
    t.show();
    // Keyboard focus needs an active window, not just an exposed one, hence the different wait
    // here.
    t.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t));
    auto *e = t.findChild<QLineEdit *>(QStringLiteral("txtInertia"));
    QCOMPARE(e->text(), QStringLiteral("4.6"));
    e->setFocus();
    // With the old text selected, typing replaces 4.6 instead of adding to it.
    e->selectAll();
    // Typed with a decimal comma; the table is expected to hold the number with a point.
    QTest::keyClicks(e, QStringLiteral("9,2"));
    QTest::keyClick(e, Qt::Key_Return);
    QCOMPARE(b.n.tabla->Celda(1, col_inercia), QStringLiteral("9.2"));
    QCOMPARE(redibujos, 1);
    // Twice the inertia, about twice the power.
    const double r = Val(b.n.tabla->Celda(1, col_pot_max)) / Val(antes);
    // 4.6 to 9.2 is a factor of 2, and the peak may stray from it by a tenth either way.
    QVERIFY2(r > 1.8 && r < 2.2, qPrintable(QString::number(r)));
}

void tst_herramientas::histogramaComoElNucleo_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("muestras");
    QTest::newRow("2.5") << 2.5 << 400;
    QTest::newRow("12.35") << 12.35 << 300;
    QTest::newRow("fewer than 101 samples") << 3.0 << 100;
}

void tst_herramientas::histogramaComoElNucleo()
{
    QFETCH(double, ratio);
    QFETCH(int, muestras);
    Banco b;
    b.n.g.vehiculo = 0;
    b.Anadir(Rampa(muestras, ratio));
    // The reference result comes from calling the calculation directly on the same data, before
    // the window does its own.
    HistogramaRelacion nucleo(b.n);
    CalcularHistograma(nucleo, b.n);

    frmHisto h(b.n);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    // The flag is up while the window is open, and closing it must take it down again.
    QVERIFY(b.n.g.ventana_modal);
    QCOMPARE(h.histograma().ratio_moda, nucleo.ratio_moda);
    QCOMPARE(h.histograma().cuenta_pico, nucleo.cuenta_pico);
    QVERIFY(h.histograma().cuentas == nucleo.cuentas);
    // The mode's marker is drawn in blue on the picture when there is one.
    const QImage &img = h.imagen();
    // The scan stops at the first pixel of exactly this blue; a blended shade would not count.
    bool azul = false;
    for (int y = 0; y < img.height() && !azul; ++y)
        for (int x = 0; x < img.width() && !azul; ++x)
            azul = img.pixelColor(x, y) == QColor(0, 0, 255);
    // This holds both ways: with no peak there must be no blue pixel either.
    QCOMPARE(azul, nucleo.cuenta_pico > 0);
    QTest::keyClick(&h, Qt::Key_Escape);
    QVERIFY(!h.isVisible());
    QVERIFY(!b.n.g.ventana_modal);
}

QTEST_MAIN(tst_herramientas)
#include "tst_herramientas.moc"
