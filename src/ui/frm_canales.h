// The extra channels view frmCanales: every active channel of the current test against time,
// the channel list, zoom (click; Ctrl+click zooms out), scroll, the cursor read-out, the channel
// configuration and a one-page print. What it draws and reads is decided by VistaCanales.
#pragma once

#include "plot/canales.h"

#include <QCursor>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTimer;

namespace qx4 {

class Nucleo;
class QtLienzo;

class frmCanales : public QWidget {
    Q_OBJECT
public:
    // configurar: opens the channel configuration dialog (modal); may be empty.
    frmCanales(Nucleo &n, std::function<void()> configurar = {}, QWidget *parent = nullptr);
    ~frmCanales() override;

    VistaCanales &Vista() { return vista_; }
    // Full redraw of the plot.
    void DibujarCanales();
    // The channel list from the current test.
    void LlenarLista();
    // The plot's picture as last drawn.
    const QImage &Imagen() const { return imagen_; }
    // Print (vista_previa false) or preview of the view's page.
    void Imprimir(bool vista_previa);

    static constexpr int kRetardoRedibujo = 500; // ms after a resize

Q_SIGNALS:
    void Cerrada();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void CrearGrafico();
    void CrearLista();
    double Twips() const; // twips per pixel
    void Disponer();
    void SeguirScroll();  // the scroll bar follows the view's state
    Nucleo &n;
    VistaCanales vista_;
    std::function<void()> configurar_;
    QWidget *picCanales_;
    QFrame *linea_;
    QLabel *lblLectura_ = nullptr; // every channel at the pointer's time
    QScrollBar *scroll_;
    QGroupBox *fraCanales_;
    QListWidget *lstCanales_;
    QPushButton *cmdConfigurar_, *cmdImpresora_[2];
    QTimer *tmrResize_;
    QImage imagen_;
    std::unique_ptr<QtLienzo> lienzo_;
    QCursor zoom_mas_, zoom_menos_;
    bool cargando_ = true, llenando_ = false;
    int ensayo_ = -1; // the test the view was loaded with
};

} // namespace qx4
