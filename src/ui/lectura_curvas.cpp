/*
 * Draws a see-through layer above the curve area, of which it is a child. Mover stores the
 * position and the values read there and asks for a repaint; paintEvent then draws the line and
 * the box from them. An event filter on the curve area keeps the layer's size in step, hides it
 * when the pointer leaves and turns arrow keys into a signal. That signal leaves the stored
 * position alone: the line moves only when Mover is called with the new one.
 */
#include "ui/lectura_curvas.h"

#include "app/core.h"
#include "plot/plot.h"
#include "ui/qt_lienzo_widget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace qx4 {

namespace {

// The lowest byte is red and the third is blue: 0xFF8000 gives red 0, green 128, blue 255.
QColor Color(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

LecturaCurvas::LecturaCurvas(Nucleo &nucleo, LienzoWidget *curva)
    : QWidget(curva), cursor(nucleo), n(nucleo), curva_(curva)
{
    setObjectName(QStringLiteral("lecturaCurvas"));
    // A layer to look at: the pointer, clicks and dropped files stay the curve area's.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt fills no background here, so the curves show through wherever paintEvent draws nothing.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(curva->rect());
    curva->installEventFilter(this);
    // A click gives the curve area the keyboard, for the arrow keys.
    if (curva->focusPolicy() == Qt::NoFocus)
        curva->setFocusPolicy(Qt::ClickFocus);
    hide();
}

void LecturaCurvas::Mover(double x, double y)
{
    if (n.g.grabando || n.graficos->modo_corte) {
        // While a run records its curve grows here; in cut mode the cut's own line shows.
        Ocultar();
        return;
    }
    x_twips = x;
    y_twips = y;
    valor_x = n.graficos->Lectura(x, y).valor_x;
    // The cursor is asked by X value, not by twips, so the conversion above has to come first.
    valores = cursor.En(valor_x);
    activa = true;
    setGeometry(curva_->rect());
    show();
    raise();
    update();
}

// The position is kept, so an arrow key pressed after the pointer has left goes on from the last
// place.
void LecturaCurvas::Ocultar()
{
    activa = false;
    hide();
}

bool LecturaCurvas::eventFilter(QObject *o, QEvent *e)
{
    if (o == curva_) {
        switch (e->type()) {
        case QEvent::Resize:
            // No layout manages the layer, so it must follow its parent's size by hand.
            setGeometry(curva_->rect());
            break;
        case QEvent::Leave:
            Ocultar();
            break;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() != Qt::Key_Left && k->key() != Qt::Key_Right)
                break;
            // One pixel a press, ten with Shift.
            const double px = curva_->TwipsX(1) * ((k->modifiers() & Qt::ShiftModifier) ? 10 : 1);
            // Stops at the left edge: at 15 twips a pixel, Shift+Left from 100 would give -50 and
            // gives 0.
            const double x = std::max(0.0, x_twips + (k->key() == Qt::Key_Left ? -px : px));
            Q_EMIT MovidoConTeclado(x, y_twips);
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void LecturaCurvas::paintEvent(QPaintEvent *)
{
    if (!activa)
        return;
    QPainter p(this);
    // Pixels per twip, the inverse of TwipsX; it stays 0 when there is no width to divide by. At
    // 15 twips a pixel, 3000 twips is pixel 200.
    const double escala = curva_->TwipsX(1) > 0 ? 1.0 / curva_->TwipsX(1) : 0;
    const int x = int(std::lround(x_twips * escala));
    p.setPen(QPen(QColor(230, 230, 230), 1, Qt::DashLine));
    p.drawLine(x, 0, x, height());

    // The read-out: the X value, then one line per test with its curves' values.
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const QFontMetrics fm(f);
    const int alto = fm.height(), sep = fm.horizontalAdvance(QStringLiteral("  "));
    struct Linea {
        int fila;
        QString nombre;
        std::vector<std::pair<QString, QColor>> partes;
    };
    std::vector<Linea> lineas;
    const QString cabeza = n.graficos->Lectura(x_twips, y_twips).texto.section(u' ', 0, 1);
    for (const ValorCursor &v : valores) {
        // A new line starts when the row differs from the previous value's, so the values of one
        // test must be adjacent in the list.
        if (lineas.empty() || lineas.back().fila != v.fila)
            lineas.push_back({v.fila, cursor.Nombre(v.fila), {}});
        lineas.back().partes.push_back({v.texto, Color(v.color)});
    }
    // Starting from the heading's width keeps the box wide enough when no test has a value.
    int ancho = fm.horizontalAdvance(cabeza);
    for (const Linea &l : lineas) {
        int w = fm.horizontalAdvance(l.nombre);
        for (const auto &pt : l.partes)
            w += sep + fm.horizontalAdvance(pt.first);
        ancho = std::max(ancho, w);
    }
    const int margen = 6;
    // One line more than there are tests, for the heading: two tests at a height of 20 give 3 * 20
    // + 12 = 72.
    const QSize caja(ancho + 2 * margen, alto * int(lineas.size() + 1) + 2 * margen);
    int bx = x + 12;
    // The box changes to the left of the line when it would pass the right edge: in a width of
    // 800, a box of 150 at x 750 goes to 588. The limit of 0 below then keeps its start visible.
    if (bx + caja.width() > width())
        bx = x - 12 - caja.width();
    bx = std::max(0, bx);
    const QRect r(QPoint(bx, 8), caja);
    p.fillRect(r, QColor(0, 0, 0, 215));
    p.setPen(QColor(0, 136, 0));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, hence the
    // reduction.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // drawText takes the baseline, so the ascent is added to the top margin.
    int y = r.top() + margen + fm.ascent();
    p.setPen(QColor(255, 255, 255));
    p.drawText(r.left() + margen, y, cabeza);
    for (const Linea &l : lineas) {
        y += alto;
        int cx = r.left() + margen;
        p.setPen(l.partes.empty() ? QColor(255, 255, 255) : l.partes.front().second);
        p.drawText(cx, y, l.nombre);
        cx += fm.horizontalAdvance(l.nombre);
        for (const auto &pt : l.partes) {
            cx += sep;
            p.setPen(pt.second);
            p.drawText(cx, y, pt.first);
            cx += fm.horizontalAdvance(pt.first);
        }
    }
}

} // namespace qx4
