/*
 * Compares two of the drawn tests in one picture, on screen and on paper. Actualizar chooses the
 * pair, the current test as fila_a and a reference as fila_b, and Dibujar computes the comparison
 * and paints it. A row of 0 means no test, so an incomplete pair gives an empty comparison.
 */
#include "ui/frm_comparar.h"

#include "app/core.h"
#include "base/language.h"
#include "base/textos.h"
#include "plot/legend.h"
#include "plot/qt_canvas.h"
#include "runs/test_table.h"
#include "ui/frm_impresora.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx4 {

frmComparar::frmComparar(Nucleo &nucleo, QWidget *padre) : QDialog(padre), n(nucleo)
{
    setObjectName(QStringLiteral("frmComparar"));
    setProperty("Tag", txt::kTtlCompare);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *raiz = new QVBoxLayout(this);
    auto *fila = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("-"), this);
    rotulo->setObjectName(QStringLiteral("lblReferencia"));
    rotulo->setProperty("Tag", txt::kLblReference);
    cmbReferencia = new QComboBox(this);
    cmbReferencia->setObjectName(QStringLiteral("cmbReferencia"));
    fila->addWidget(rotulo);
    fila->addWidget(cmbReferencia, 1);
    // On paper: the same view in the paper's colours, through the print preview or the printer.
    for (int k = 0; k < 2; ++k) {
        auto *b = new QPushButton(k == 0 ? QStringLiteral("Vista previa") : QStringLiteral("&Imprimir"), this);
        b->setObjectName(k == 0 ? QStringLiteral("cmdVistaPrevia") : QStringLiteral("cmdImprimir"));
        b->setProperty("Tag", k == 0 ? txt::kMnPreview : txt::kMnImprimir);
        fila->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, k] {
            // The page is drawn from a copy, so a later redraw that replaces comparacion cannot
            // change it.
            const Comparacion c = comparacion;
            ImprimirPagina(n, k == 0, this, [c](Lienzo &L) { DibujarComparacion(L, c, true); });
        });
    }
    raiz->addLayout(fila);
    picComparar = new QLabel(this);
    picComparar->setObjectName(QStringLiteral("picComparar"));
    picComparar->setMinimumSize(640, 400);
    // A label otherwise takes its size from its pixmap, which is itself made to the label's size.
    // Ignoring that hint lets the layout alone decide, down to the minimum.
    picComparar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    raiz->addWidget(picComparar, 1);
    AplicarTextos(n.idioma, this);
    connect(cmbReferencia, &QComboBox::activated, this, [this] {
        fila_b = cmbReferencia->currentData().toInt();
        Dibujar();
    });
    resize(1100, 650);
}

// Returns null, after a message, when fewer than two tests are drawn. Otherwise the window is on
// the heap and deletes itself on close, so the caller must not delete it after that.
frmComparar *frmComparar::Mostrar(Nucleo &n, QWidget *padre)
{
    if (FilasDibujadas(n).size() < 2) {
        n.avisos->Mensaje(n.T(txt::kMsgCompareTwo), QStringLiteral("Veltramox"), Icono::Informacion);
        return nullptr;
    }
    auto *f = new frmComparar(n, padre);
    f->Actualizar();
    f->show();
    return f;
}

void frmComparar::Actualizar()
{
    const std::vector<int> filas = FilasDibujadas(n);
    const int actual = n.tabla->ensayo_actual;
    // The current test if it is drawn, else the first drawn one, else 0.
    fila_a = std::find(filas.begin(), filas.end(), actual) != filas.end() ? actual : (filas.empty() ? 0 : filas.front());
    // Read before the list is rebuilt, so the user's reference can be looked up in the new
    // entries.
    const int antes = fila_b;
    const QSignalBlocker b(cmbReferencia);
    cmbReferencia->clear();
    for (int f : filas)
        if (f != fila_a)
            cmbReferencia->addItem(n.tabla->Celda(f, col_nombre), f);
    // The reference stays when it is still drawn; else the test before the current one.
    int i = cmbReferencia->findData(antes);
    // The last entry with a row below fila_a wins. With rows 2, 5 and 7 drawn and 7 current, the
    // list holds 2 and 5, and 5 is taken. With 2 current no entry is lower, i stays -1 and the
    // first entry, 5, is used.
    if (i < 0)
        for (int k = 0; k < cmbReferencia->count(); ++k)
            if (cmbReferencia->itemData(k).toInt() < fila_a)
                i = k;
    cmbReferencia->setCurrentIndex(std::max(0, i));
    fila_b = cmbReferencia->count() > 0 ? cmbReferencia->currentData().toInt() : 0;
    Dibujar();
}

void frmComparar::Dibujar()
{
    comparacion = fila_a > 0 && fila_b > 0 ? CompararFilas(n, fila_a, fila_b) : Comparacion{};
    // At least 64 by 64, so there is a valid picture to paint on even when the label has no real
    // size yet.
    const QSize s = picComparar->size().expandedTo(QSize(64, 64));
    QImage im(s, QImage::Format_RGB32);
    im.fill(Qt::black);
    {
        // The inner block ends the canvas before the picture is copied to the label.
        QtLienzo L(&im);
        L.Fuente(QStringLiteral("Sans Serif"), 10, true);
        DibujarComparacion(L, comparacion, false);
    }
    picComparar->setPixmap(QPixmap::fromImage(im));
    setWindowTitle(n.T(txt::kTtlCompare) + QStringLiteral(": ") + comparacion.a.nombre + QStringLiteral(" - ")
                   + comparacion.b.nombre);
}

void frmComparar::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // A resize may come before Actualizar has chosen the rows; there is nothing to draw until
    // then.
    if (fila_a > 0)
        Dibujar();
}

} // namespace qx4
