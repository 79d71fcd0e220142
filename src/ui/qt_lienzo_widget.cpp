/*
 * Keeps the chart in a backing image that the core draws into through a QtLienzo; painting the
 * widget only copies that image. When the size changes, image and target are replaced together and
 * Reemplazado hands out the new target, after which Redimensionado asks for the chart to be drawn
 * again. Pointer positions are converted to twips of the image before they are passed on.
 */
#include "ui/qt_lienzo_widget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace qx4 {

// Only the first entry decides, and the ending is compared in lower case, so "RUN.QX4" counts as
// well.
bool ArrastreDeEnsayo(const QMimeData *datos)
{
    if (!datos || !datos->hasUrls() || datos->urls().isEmpty())
        return false;
    const QUrl u = datos->urls().first();
    return u.isLocalFile() && u.toLocalFile().right(4).toLower() == u".qx4";
}

LienzoWidget::LienzoWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("curva"));
    setAcceptDrops(true);
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    // Qt no longer clears the area before painting, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    // Nothing can be connected yet, so this first Reemplazado reaches nobody: the first target is
    // fetched with lienzo().
    NuevoLienzo();
}

LienzoWidget::~LienzoWidget() = default;

void LienzoWidget::NuevoLienzo()
{
    // The old target was given the address of imagen_, so it goes before the image is replaced.
    // Pointers to it are invalid by the time Reemplazado is emitted.
    lienzo_.reset();
    // The lower limit of 16 keeps the image from being null, which nothing could be painted on.
    imagen_ = QImage(std::max(width(), 16), std::max(height(), 16), QImage::Format_RGB32);
    imagen_.fill(Qt::black);
    lienzo_ = std::make_unique<QtLienzo>(&imagen_);
    // The scale labels are read from the vehicle: larger and bolder than on paper.
    lienzo_->Fuente(QStringLiteral("Sans Serif"), 10, true);
    Q_EMIT Reemplazado(lienzo_.get());
}

double LienzoWidget::TwipsX(double px) const
{
    // With 9000 twips across 600 pixels, 10 pixels are 150 twips.
    return imagen_.width() > 0 ? px * lienzo_->Ancho() / imagen_.width() : 0;
}

double LienzoWidget::TwipsY(double py) const
{
    return imagen_.height() > 0 ? py * lienzo_->Alto() / imagen_.height() : 0;
}

void LienzoWidget::paintEvent(QPaintEvent *)
{
    // The core's painter is ended first, so the image shows everything drawn so far.
    lienzo_->Terminar();
    QPainter p(this);
    p.drawImage(0, 0, imagen_);
    if (imagen_.width() < width() || imagen_.height() < height()) {
        // Two strips that do not overlap: for an 800 x 600 widget and a 700 x 500 image, 100 x 600
        // on the right and 700 x 100 below.
        p.fillRect(imagen_.width(), 0, width() - imagen_.width(), height(), Qt::black);
        p.fillRect(0, imagen_.height(), imagen_.width(), height() - imagen_.height(), Qt::black);
    }
}

// Does not emit Redimensionado, so a caller that gets true has to see to the redrawing; a later
// resize event of the same size finds nothing to do.
bool LienzoWidget::AjustarTamano()
{
    if (imagen_.size() == size())
        return false;
    NuevoLienzo();
    return true;
}

void LienzoWidget::resizeEvent(QResizeEvent *)
{
    if (AjustarTamano())
        Q_EMIT Redimensionado();
}

void LienzoWidget::mouseMoveEvent(QMouseEvent *e)
{
    Q_EMIT Movimiento(TwipsX(e->position().x()), TwipsY(e->position().y()));
}

void LienzoWidget::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT Pulsado(TwipsX(e->position().x()), TwipsY(e->position().y()));
}

void LienzoWidget::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT DobleClic();
}

void LienzoWidget::dragEnterEvent(QDragEnterEvent *e)
{
    if (ArrastreDeEnsayo(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void LienzoWidget::dragMoveEvent(QDragMoveEvent *e)
{
    if (ArrastreDeEnsayo(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void LienzoWidget::dropEvent(QDropEvent *e)
{
    if (!ArrastreDeEnsayo(e->mimeData())) {
        e->ignore();
        return;
    }
    QStringList f;
    // Entries that are not local files are left out; the check above ensures that at least the
    // first remains.
    for (const QUrl &u : e->mimeData()->urls())
        if (u.isLocalFile())
            f << u.toLocalFile();
    e->acceptProposedAction();
    Q_EMIT FicherosSoltados(f);
}

} // namespace qx4
