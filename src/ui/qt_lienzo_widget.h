// The curve area on screen: a widget whose backing image is the drawing target of the core's
// charts (the same QtLienzo path as a PNG of the command-line tool), with the pointer, click,
// double click and dropped files passed on in twips.
#pragma once

#include "plot/qt_canvas.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QMimeData;

namespace qx4 {

class LienzoWidget : public QWidget {
    Q_OBJECT
public:
    explicit LienzoWidget(QWidget *parent = nullptr);
    ~LienzoWidget() override;

    // The target the core draws into; replaced on every resize (the image follows the size).
    QtLienzo *lienzo() const { return lienzo_.get(); }
    const QImage &imagen() const { return imagen_; }
    // A backing image of the widget's present size (its layout may have sized it before it is
    // shown); true when the target was replaced.
    bool AjustarTamano();
    // Pixels to twips of the backing image.
    double TwipsX(double px) const;
    double TwipsY(double py) const;

Q_SIGNALS:
    // lienzo() is a new target: whoever draws through the old one must take the new one.
    void Reemplazado(QtLienzo *nuevo);
    // The backing image has a new size and target: the chart must be drawn again.
    void Redimensionado();
    void Movimiento(double x_twips, double y_twips);
    void Pulsado(double x_twips, double y_twips);
    void DobleClic();
    // Files dropped on the area (only test files get this far).
    void FicherosSoltados(const QStringList &ficheros);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void NuevoLienzo();
    QImage imagen_;
    std::unique_ptr<QtLienzo> lienzo_;
};

// True when a drag carries files and the first one is a test file (".qx4").
bool ArrastreDeEnsayo(const QMimeData *datos);

} // namespace qx4
