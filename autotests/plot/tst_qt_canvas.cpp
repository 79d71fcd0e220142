// The QPainter target on images: the twips mapping, widths, styles, XOR, text, and a full
// chart rendered offscreen.
#include "../compute/banco.h"

#include "plot/qt_canvas.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QtTest>

using namespace qx4;

namespace {

constexpr int32_t kRojo = 0x0000FF, kBlanco = 0xFFFFFF;

int Contar(const QImage &im, QRgb color, QRect zona = {})
{
    if (zona.isNull())
        zona = im.rect();
    int k = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            k += (im.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return k;
}

QImage Imagen(int w = 200, int h = 100)
{
    QImage im(w, h, QImage::Format_RGB32);
    im.fill(Qt::black);
    return im;
}

} // namespace

class TstQtCanvas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twipsAPixeles();
    void anchoYEstilo_data();
    void anchoYEstilo();
    void limpiarYXor();
    void texto();
    void cajaEImagen();
    void graficoCompleto();
    void polilineaComoSegmentos_data();
    void polilineaComoSegmentos();
    void polilineaEnPapel();
};

void TstQtCanvas::twipsAPixeles()
{
    QImage im = Imagen();
    {
        QtLienzo l(&im, 3000, 1500); // 15 twips a pixel
        QCOMPARE(l.Ancho(), 3000.0);
        l.Linea(0, 750, 3000, 750, kRojo);
    }
    QCOMPARE(Contar(im, qRgb(255, 0, 0), QRect(0, 50, 200, 1)), 200);
    QCOMPARE(Contar(im, qRgb(255, 0, 0)), 200);
    // Far-off and degenerate segments, and an image smaller than the line width.
    {
        QtLienzo l(&im, 3000, 1500);
        l.AnchoLinea(2);
        l.Linea(-1e12, 300, 1e12, 300, kRojo);
        l.Linea(1e300, 1e300, -1e300, -1e300, kRojo);
        l.Linea(500, 500, 500, 500, kRojo);
        QImage punto = Imagen(1, 1);
        QtLienzo p(&punto, 15, 15);
        p.AnchoLinea(2);
        p.Linea(0, 0, 15, 15, kRojo);
    }
    QCOMPARE(Contar(im, qRgb(255, 0, 0), QRect(0, 20, 200, 1)), 200);
    QVERIFY(Contar(im, qRgb(255, 0, 0), QRect(33, 33, 1, 1)) == 1);
    // Without a user size the device's own size in twips applies (96 dpi: 15 twips a pixel).
    QImage im2 = Imagen(96, 48);
    im2.setDotsPerMeterX(3780);
    im2.setDotsPerMeterY(3780);
    QtLienzo l2(&im2);
    QVERIFY(std::abs(l2.Ancho() - 1440) < 2);
}

void TstQtCanvas::anchoYEstilo_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<int>("filas");
    QTest::addColumn<bool>("punteada");
    QTest::newRow("width 1 solid") << 1 << 0 << 1 << false;
    QTest::newRow("width 2 solid") << 2 << 0 << 2 << false;
    QTest::newRow("width 1 dotted") << 1 << 2 << 1 << true;
    QTest::newRow("width 2 is always solid") << 2 << 2 << 2 << false;
}

void TstQtCanvas::anchoYEstilo()
{
    QFETCH(int, ancho);
    QFETCH(int, estilo);
    QFETCH(int, filas);
    QFETCH(bool, punteada);
    QImage im = Imagen();
    {
        QtLienzo l(&im, 3000, 1500);
        l.AnchoLinea(ancho);
        l.EstiloLinea(estilo);
        l.Linea(300, 750, 2700, 750, kBlanco);
    }
    int con = 0;
    for (int y = 40; y < 60; ++y)
        con += Contar(im, qRgb(255, 255, 255), QRect(0, y, 200, 1)) > 0;
    QCOMPARE(con, filas);
    const int puntos = Contar(im, qRgb(255, 255, 255));
    if (punteada)
        QVERIFY(puntos > 40 && puntos < 120); // about every other pixel of 160
    else
        QVERIFY(puntos >= 160 * filas);
    // A vertical line of width 2 widens sideways.
    QImage v = Imagen();
    {
        QtLienzo l(&v, 3000, 1500);
        l.AnchoLinea(ancho);
        l.Linea(1500, 150, 1500, 1350, kBlanco);
    }
    int columnas = 0;
    for (int x = 90; x < 110; ++x)
        columnas += Contar(v, qRgb(255, 255, 255), QRect(x, 0, 1, 100)) > 0;
    QCOMPARE(columnas, ancho);
}

void TstQtCanvas::limpiarYXor()
{
    QImage im = Imagen();
    QtLienzo l(&im, 3000, 1500);
    l.ColorFondo(kBlanco);
    l.Limpiar();
    l.Terminar();
    QCOMPARE(Contar(im, qRgb(255, 255, 255)), 200 * 100);
    l.ColorFondo(0);
    l.Limpiar();
    l.Linea(0, 300, 3000, 300, 0x01008800);
    l.Terminar();
    const QImage antes = im.copy();
    // XOR twice puts the picture back, also across a line already there.
    l.ModoXor(true);
    l.Linea(1500, 0, 1500, 1500, 0x01008800);
    l.Terminar();
    QVERIFY(Contar(im, qRgb(0, 136, 0), QRect(100, 0, 1, 100)) >= 99);
    l.Linea(1500, 0, 1500, 1500, 0x01008800);
    l.ModoXor(false);
    l.Terminar();
    for (int y = 0; y < 100; ++y)
        QCOMPARE(im.pixel(100, y) & 0xFFFFFF, antes.pixel(100, y) & 0xFFFFFF);
    // A clear in XOR mode still paints the back colour.
    l.ModoXor(true);
    l.ColorFondo(kRojo);
    l.Limpiar();
    l.Terminar();
    QCOMPARE(Contar(im, qRgb(255, 0, 0)), 200 * 100);
}

void TstQtCanvas::texto()
{
    QImage im = Imagen(400, 100);
    QtLienzo l(&im, 6000, 1500);
    l.Fuente(QStringLiteral("Sans Serif"), 10, true);
    const double w = l.AnchoTexto(QStringLiteral("8888"));
    const double h = l.AltoTexto(QStringLiteral("8888"));
    QVERIFY(w > 300 && w < 1500);
    QVERIFY(h > 150 && h < 400);
    l.ColorTinta(0x00FFFF); // yellow
    l.Texto(1500, 300, QStringLiteral("8888"));
    l.Terminar();
    // The text lies in its box, below and to the right of its top-left corner.
    const QRect caja(100, 20, int(w / 15) + 2, int(h / 15) + 2);
    int dentro = 0, total = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) {
            const QRgb p = im.pixel(x, y);
            if (qRed(p) > 128 && qGreen(p) > 128 && qBlue(p) < 100) {
                ++total;
                dentro += caja.contains(x, y);
            }
        }
    QVERIFY(total > 20);
    QCOMPARE(dentro, total);
}

void TstQtCanvas::cajaEImagen()
{
    QImage im = Imagen();
    QtLienzo l(&im, 3000, 1500);
    l.Caja(0, 0, 1500, 750, 0xFF0000, true); // blue, filled
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    l.Imagen(1500, 750, 1500, 750, logo); // stretched into the lower right quarter
    l.Terminar();
    QCOMPARE(Contar(im, qRgb(0, 0, 255)), 100 * 50);
    QCOMPARE(Contar(im, qRgb(255, 0, 0)), 100 * 50);
}

void TstQtCanvas::graficoCompleto()
{
    Banco b;
    auto &g = b.n.g;
    g.optX = 1;
    g.chkRPM = 1;
    g.chkTermopar = 1;
    b.Anadir(Tirada(200, 20, 39, 15000, 4.6, 4, 30), QStringLiteral("01AJ"), 200);
    b.Anadir(Tirada(50, 16, 30, 20000, 4.6, 4, 30), QStringLiteral("01AJ"), 50);
    QImage im(1920, 1080, QImage::Format_RGB32);
    im.fill(Qt::gray);
    QtLienzo l(&im, 1920 * 15, 1080 * 15);
    b.n.graficos->curva = &l;
    b.n.graficos->RedibujarTodo();
    b.n.graficos->RedibujarTodo(); // scales fitted to the two tests
    l.Terminar();
    const QString png = QStringLiteral("/tmp/qx4_curvas.png");
    QVERIFY(im.save(png));
    qInfo("chart written to %s", qPrintable(png));

    const int total = im.width() * im.height();
    QVERIFY(Contar(im, qRgb(0, 0, 0)) > total / 2); // a dark area
    QCOMPARE(Contar(im, qRgb(128, 128, 128)), 0);   // all of it cleared
    // Both tests' power and torque curves, in their colours, and the grid.
    QVERIFY(Contar(im, qRgb(255, 50, 0)) > 1000);
    QVERIFY(Contar(im, qRgb(255, 140, 0)) > 1000);
    QVERIFY(Contar(im, qRgb(0, 255, 255)) > 1000);
    QVERIFY(Contar(im, qRgb(0, 0, 255)) > 1000);
    QVERIFY(Contar(im, qRgb(0, 136, 0)) > 1000);
    // The curves rise above the X axis: power pixels in the upper two thirds.
    QVERIFY(Contar(im, qRgb(255, 50, 0), QRect(0, 0, 1920, 700)) > 500);
}


void TstQtCanvas::polilineaComoSegmentos_data()
{
    QTest::addColumn<int>("formato");  // QImage::Format
    QTest::addColumn<int>("ancho");    // DrawWidth
    QTest::addColumn<int>("estilo");   // DrawStyle
    QTest::addColumn<bool>("xorMode");
    QTest::addColumn<int>("distintos"); // pixels that may differ (joints of a painted path)
    // Straight into the image, as the curve area draws: the very same pixels.
    QTest::newRow("image, curve width") << int(QImage::Format_RGB32) << 2 << 0 << false << 0;
    QTest::newRow("image, width 1") << int(QImage::Format_RGB32) << 1 << 0 << false << 0;
    // XOR goes segment by segment, or the joints would cancel.
    QTest::newRow("image, XOR") << int(QImage::Format_RGB32) << 1 << 0 << true << 0;
    // Through the painter (as on paper): one path, the same line but at its joints.
    QTest::newRow("painted, curve width") << int(QImage::Format_RGB888) << 2 << 0 << false << 40;
    QTest::newRow("painted, width 1") << int(QImage::Format_RGB888) << 1 << 0 << false << 40;
}

void TstQtCanvas::polilineaComoSegmentos()
{
    QFETCH(int, formato);
    QFETCH(int, ancho);
    QFETCH(int, estilo);
    QFETCH(bool, xorMode);
    QFETCH(int, distintos);
    // A curve that climbs, falls, runs off the top and comes back.
    const std::vector<QPointF> p = {{150, 1200}, {600, 900}, {1050, 300}, {1500, -400}, {1950, 450},
                                    {2400, 1100}, {2850, 1050}, {2990, 200}};
    auto pintar = [&](bool polilinea) {
        QImage im(200, 100, QImage::Format(formato));
        im.fill(Qt::black);
        QtLienzo l(&im, 3000, 1500);
        l.AnchoLinea(ancho);
        l.EstiloLinea(estilo);
        l.ModoXor(xorMode);
        if (polilinea)
            l.Polilinea(p.data(), int(p.size()), kBlanco);
        else
            for (size_t i = 1; i < p.size(); ++i)
                l.Linea(p[i - 1].x(), p[i - 1].y(), p[i].x(), p[i].y(), kBlanco);
        l.Terminar();
        return im.convertToFormat(QImage::Format_RGB32);
    };
    const QImage a = pintar(true), b = pintar(false);
    int diferentes = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            diferentes += a.pixel(x, y) != b.pixel(x, y);
    QVERIFY2(diferentes <= distintos, qPrintable(QString::number(diferentes)));
    QVERIFY(Contar(a, qRgb(255, 255, 255)) > 100); // the curve is there
}


// On paper a curve is one path of whole device dots: a page far lighter than a stroke per
// segment (the look is compared on the rendered report page).
void TstQtCanvas::polilineaEnPapel()
{
    // A pull as the plot gives it: a point every 30 twips, slowly bending.
    std::vector<QPointF> p;
    for (int i = 0; i <= 360; ++i)
        p.emplace_back(500 + 30 * i, 3000 - 2500 * std::sin(i / 120.0) + 40 * std::sin(i / 7.0));
    auto pdf = [&](bool polilinea) {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        {
            QPdfWriter w(&b);
            w.setResolution(600);
            QtLienzo l(&w, 12000, 6000);
            l.AnchoLinea(2);
            if (polilinea)
                l.Polilinea(p.data(), int(p.size()), kRojo);
            else
                for (size_t i = 1; i < p.size(); ++i)
                    l.Linea(p[i - 1].x(), p[i - 1].y(), p[i].x(), p[i].y(), kRojo);
        }
        return b.data().size();
    };
    const qsizetype camino = pdf(true), trazos = pdf(false);
    QVERIFY2(camino * 2 < trazos, qPrintable(QStringLiteral("%1 vs %2").arg(camino).arg(trazos)));
}

QTEST_MAIN(TstQtCanvas)
#include "tst_qt_canvas.moc"
