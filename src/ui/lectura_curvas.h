// Over the curve area: a vertical line at the pointer's X and a read-out of every shown curve
// of every drawn test there, in the curves' colours and units. The arrow keys move it when the
// curve area has the focus (Shift: ten times as far).
#pragma once

#include "plot/cursor_curvas.h"

#include <QWidget>
#include <vector>

namespace qx4 {

class LienzoWidget;
class Nucleo;

class LecturaCurvas : public QWidget {
    Q_OBJECT
public:
    LecturaCurvas(Nucleo &n, LienzoWidget *curva);

    // The pointer at (x, y) twips of the curve area.
    void Mover(double x_twips, double y_twips);
    void Ocultar();

    CursorCurvas cursor;
    double x_twips = 0, y_twips = 0;
    double valor_x = 0;                // the X value read there
    std::vector<ValorCursor> valores;  // what the read-out shows
    bool activa = false;

Q_SIGNALS:
    // An arrow key moved the cursor to (x, y) twips: the status bar follows as for the pointer.
    void MovidoConTeclado(double x_twips, double y_twips);

protected:
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Nucleo &n;
    LienzoWidget *curva_;
};

} // namespace qx4
