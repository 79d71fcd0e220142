/*
 * Paints the button icons and two small status pictures in code instead of loading images.
 * IconoBoton hands Dibujar a transparent 48 x 48 canvas, and the case for the given index draws on
 * it in coordinates tied to that size. PicConexion and PicSeleccion take the side from the caller
 * and derive their marks from it. Each call paints anew; nothing is cached.
 */
#include "ui/iconos.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace qx4 {

namespace {

// The coordinates in Dibujar are absolute, so changing this alone would crop the icons or leave
// them in a corner.
constexpr int kLado = 48; // drawn large, scaled down by the buttons

QPen Pluma(const QColor &c, double ancho = 3)
{
    QPen p(c, ancho);
    // Round ends reach half the pen width past the end points, which the coordinates must allow
    // for. The cursor line of case 3, 4 wide from 2 to 46, fills 0 to 48 exactly.
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

void Hoja(QPainter &p, const QColor &relleno)
{
    // Pen and brush stay set on the painter afterwards, so a caller must choose its own for
    // whatever it draws on top.
    p.setPen(Pluma(Qt::black, 2.5));
    p.setBrush(relleno);
    p.drawRect(QRectF(10, 4, 26, 38));
}

void Carpeta(QPainter &p)
{
    p.setPen(Pluma(QColor(120, 80, 0), 2.5));
    p.setBrush(QColor(250, 200, 60));
    QPolygonF f;
    f << QPointF(4, 12) << QPointF(18, 12) << QPointF(22, 17) << QPointF(44, 17) << QPointF(44, 40)
      << QPointF(4, 40);
    p.drawPolygon(f);
}

void Dibujar(QPainter &p, int i)
{
    // The indices are what callers pass to IconoBoton, so renumbering a case changes the picture
    // of a button. Within a case the order of drawing is the stacking order. An unknown index
    // draws nothing and gives a transparent icon.
    switch (i) {
    case 0: // remove all: an empty sheet crossed out
        Hoja(p, Qt::white);
        p.setPen(Pluma(QColor(200, 0, 0), 5));
        p.drawLine(12, 12, 36, 36);
        p.drawLine(36, 12, 12, 36);
        break;
    case 1: // open: a folder
        Carpeta(p);
        break;
    case 2: // change folder: a folder and an arrow into it
        Carpeta(p);
        p.setPen(Pluma(QColor(0, 90, 200), 4));
        p.drawLine(24, 4, 24, 30);
        p.drawLine(16, 22, 24, 30);
        p.drawLine(32, 22, 24, 30);
        break;
    case 3: { // cut at the cursor: a curve and a vertical cursor line
        p.setPen(Pluma(QColor(0, 120, 0), 3));
        QPainterPath c;
        c.moveTo(4, 40);
        c.cubicTo(14, 10, 26, 8, 44, 14);
        p.drawPath(c);
        p.setPen(Pluma(QColor(200, 0, 0), 4));
        p.drawLine(30, 2, 30, 46);
        break;
    }
    case 4: { // start a run: a green triangle
        p.setPen(Pluma(QColor(0, 90, 0), 2.5));
        p.setBrush(QColor(0, 190, 0));
        QPolygonF t;
        t << QPointF(12, 6) << QPointF(42, 24) << QPointF(12, 42);
        p.drawPolygon(t);
        break;
    }
    case 5: // ratio test: two gears' circles
        p.setPen(Pluma(QColor(60, 60, 60), 4));
        p.setBrush(QColor(180, 180, 190));
        // The centres are 21.6 apart and the radii add up to 21, so the 4-wide outlines overlap
        // and the two wheels seem to mesh.
        p.drawEllipse(QPointF(17, 28), 12, 12);
        p.setBrush(QColor(140, 160, 200));
        p.drawEllipse(QPointF(35, 16), 9, 9);
        break;
    case 6: // print preview: a sheet and a magnifier
        Hoja(p, Qt::white);
        p.setPen(Pluma(QColor(0, 0, 140), 4));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QPointF(24, 22), 9, 9);
        // The handle starts 9.9 from the lens centre, within the rim's outer edge at 9 + 2 = 11,
        // so no gap shows.
        p.drawLine(31, 29, 42, 42);
        break;
    case 7: // print: a printer
        p.setPen(Pluma(Qt::black, 2.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(13, 4, 22, 14));
        p.setBrush(QColor(120, 120, 130));
        p.drawRect(QRectF(4, 18, 40, 18));
        p.setBrush(Qt::white);
        // Drawn after the body, covering it from 30 to 36, so that the paper seems to come out of
        // the printer.
        p.drawRect(QRectF(13, 30, 22, 14));
        break;
    case 8: // about: an "i" in a circle
        p.setPen(Pluma(QColor(0, 70, 160), 3));
        p.setBrush(QColor(60, 130, 230));
        p.drawEllipse(QPointF(24, 24), 19, 19);
        p.setPen(Pluma(Qt::white, 6));
        // With the round cap a point becomes a dot as wide as the pen, here 6.
        p.drawPoint(24, 13);
        p.drawLine(24, 21, 24, 36);
        break;
    case 9: // save as: a disk
        p.setPen(Pluma(QColor(20, 20, 80), 2.5));
        p.setBrush(QColor(40, 60, 160));
        p.drawRect(QRectF(5, 5, 38, 38));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12, 5, 24, 14));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(13, 28, 22, 15));
        break;
    case 10: { // configuration: a spanner-like gear with spokes
        p.setPen(Pluma(QColor(70, 70, 70), 6));
        // Each line runs right through the centre, so four of them 45 degrees apart make eight
        // teeth. Without save and restore the shifts and turns would add up and move the later
        // lines away.
        for (int k = 0; k < 4; ++k) {
            p.save();
            p.translate(24, 24);
            p.rotate(45.0 * k);
            p.drawLine(0, -19, 0, 19);
            p.restore();
        }
        p.setPen(Pluma(QColor(70, 70, 70), 3));
        p.setBrush(QColor(200, 200, 200));
        p.drawEllipse(QPointF(24, 24), 12, 12);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(24, 24), 4, 4);
        break;
    }
    default:
        break;
    }
}

} // namespace

QIcon IconoBoton(int indice)
{
    QPixmap pm(kLado, kLado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Dibujar(p, indice);
    // The painter has to let go of the pixmap before the icon takes its copy.
    p.end();
    QIcon icono(pm);
    return icono;
}

QPixmap PicConexion(bool conectado, int lado)
{
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(conectado ? QColor(0, 200, 0) : QColor(220, 0, 0));
    p.drawEllipse(QRectF(1.5, 1.5, lado - 3, lado - 3));
    p.setPen(QPen(Qt::white, lado / 8.0, Qt::SolidLine, Qt::RoundCap));
    // All points of the mark scale with the side: for 16 pixels the stroke is 2 wide and the cross
    // runs between 4.8 and 11.2.
    const double a = lado * 0.3, b = lado * 0.7;
    if (conectado) {
        p.drawLine(QPointF(a, lado * 0.52), QPointF(lado * 0.45, b));
        p.drawLine(QPointF(lado * 0.45, b), QPointF(b, a));
    } else {
        p.drawLine(QPointF(a, a), QPointF(b, b));
        p.drawLine(QPointF(b, a), QPointF(a, b));
    }
    return pm;
}

QPixmap PicSeleccion(int lado)
{
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The round ends add a twelfth of the side around the tick, which therefore reaches from about
    // 0.07 to 0.96 of the width and is not clipped.
    p.setPen(QPen(QColor(0, 130, 0), lado / 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(lado * 0.15, lado * 0.55), QPointF(lado * 0.42, lado * 0.82));
    p.drawLine(QPointF(lado * 0.42, lado * 0.82), QPointF(lado * 0.88, lado * 0.2));
    return pm;
}

} // namespace qx4
