// "Histograma": how often each gear ratio occurred while the roller accelerated in the current
// test, with the most frequent one marked.
#pragma once

#include "compute/histogram.h"

#include <QDialog>
#include <QImage>

namespace qx4 {

class Nucleo;

class frmHisto : public QDialog {
    Q_OBJECT
public:
    frmHisto(Nucleo &n, QWidget *parent = nullptr);

    const HistogramaRelacion &histograma() const { return h_; }
    // The computation and the drawing (Activate).
    void Actualizar();
    // What the picture shows, for a look and for tests.
    const QImage &imagen() const { return imagen_; }

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void Dibujar();
    Nucleo &n;
    HistogramaRelacion h_;
    QImage imagen_;
    QWidget *pic = nullptr;
};

} // namespace qx4
