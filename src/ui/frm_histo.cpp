/*
 * Computes a histogram from the core's data, draws it on an off-screen image and shows that image
 * in a plain child widget. Showing the dialog recomputes and redraws, while a resize redraws from
 * the result kept in h_. The shared ventana_modal flag is -1 while the dialog is shown and 0 once
 * hidden.
 */
#include "ui/frm_histo.h"

#include "app/core.h"
#include "base/textos.h"
#include "plot/histograma_dibujo.h"
#include "plot/qt_canvas.h"
#include "runs/resumen_fila.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qx4 {

namespace {

// The picture box: shows the image the histogram was drawn on.
class Imagen : public QWidget {
public:
    Imagen(const QImage &img, QWidget *padre) : QWidget(padre), img_(img) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, img_);
    }

private:
    // A reference to the dialog's own image, so the picture Dibujar assigns appears at the next
    // paint without being handed over.
    const QImage &img_;
};

} // namespace

frmHisto::frmHisto(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo), h_(nucleo)
{
    setObjectName(QStringLiteral("frmHisto"));
    setProperty("Tag", txt::kFrmHisto);
    setWindowTitle(QStringLiteral("Histograma"));
    pic = new Imagen(imagen_, this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setMinimumSize(400, 250);
    auto *v = new QVBoxLayout(this);
    v->addWidget(pic);
    resize(1000, 600);
}

void frmHisto::showEvent(QShowEvent *e)
{
    n.g.ventana_modal = -1;
    AplicarTextos(n.idioma, this);
    if (n.T(txt::kFrmHisto).isEmpty())
        setWindowTitle(QStringLiteral("Histograma"));
    QDialog::showEvent(e);
    Actualizar();
}

void frmHisto::hideEvent(QHideEvent *e)
{
    n.g.ventana_modal = 0;
    QDialog::hideEvent(e);
}

void frmHisto::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    Dibujar();
}

void frmHisto::Actualizar()
{
    CalcularHistograma(h_, n);
    Dibujar();
}

void frmHisto::Dibujar()
{
    // At least 1 by 1 pixel, since a painter cannot start on an empty image.
    const QSize s = pic->size().expandedTo(QSize(1, 1));
    imagen_ = QImage(s, QImage::Format_RGB32);
    imagen_.fill(Qt::white);
    {
        QtLienzo l(&imagen_);
        DibujarHistograma(h_, l);
        l.Terminar();
    }
    pic->update();
}

} // namespace qx4
