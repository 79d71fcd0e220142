/*
 * Shows one table row as a read-only grid of two columns in a modal dialog. The constructor fills
 * the grid once through Llenar, so later changes to the table do not reach an open window. There
 * is no layout: resizeEvent places the grid.
 */
#include "ui/frm_propiedades.h"

#include "app/core.h"
#include "base/textos.h"
#include "runs/test_dialogs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace qx4 {

namespace {
// Twips of the classic layout to pixels of a 96-dpi screen.
constexpr int Px(int twips) { return twips / 15; }
} // namespace

frmPropiedades::frmPropiedades(Nucleo &nucleo, int fila, QWidget *parent)
    : QDialog(parent), n(nucleo), fila_(fila)
{
    setObjectName(QStringLiteral("frmPropiedades"));
    setWindowTitle(QStringLiteral("Propiedades"));
    setProperty("Tag", txt::kMnPropiedades);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.25);
    setFont(f);
    grd = new QTableWidget(this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->setColumnCount(2);
    grd->horizontalHeader()->hide();
    grd->verticalHeader()->hide();
    grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd->setWordWrap(false);
    grd->verticalHeader()->setDefaultSectionSize(grd->fontMetrics().height() + 6);
    AplicarTextos(n.idioma, this);
    Llenar();
    // 5000 twips wide; high enough for the 28 lines of a test.
    resize(Px(5000), 560);
}

void frmPropiedades::Llenar()
{
    const auto p = PropiedadesEnsayo(*n.tabla, fila_);
    // The rows must exist before setItem can place anything in them; the grid then owns the items.
    grd->setRowCount(int(p.size()));
    for (int i = 0; i < int(p.size()); ++i) {
        grd->setItem(i, 0, new QTableWidgetItem(p[size_t(i)].first));
        grd->setItem(i, 1, new QTableWidgetItem(p[size_t(i)].second));
    }
}

void frmPropiedades::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    grd->setColumnWidth(0, Px(1500));
    // Below 200 x 133 pixels the grid keeps its last geometry. At the initial 333 x 560 it becomes
    // 320 x 520 with columns of 100 and 187, which leaves 33 pixels for the frame and a scroll
    // bar.
    if (width() >= Px(3000) && height() >= Px(2000)) {
        grd->setGeometry(Px(100), Px(100), width() - Px(200), height() - Px(600));
        grd->setColumnWidth(1, std::max(0, grd->width() - Px(2000)));
    }
}

void frmPropiedades::Mostrar(Nucleo &n, QWidget *parent, int fila)
{
    // The window lives on the stack, and exec() returns only once it is closed.
    frmPropiedades w(n, fila, parent);
    w.exec();
}

} // namespace qx4
