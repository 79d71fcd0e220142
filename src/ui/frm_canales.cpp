/*
 * Shows the extra channels of the current test in a window of its own, with zoom, scroll, channel
 * choice and printing. Mouse, key and scroll events are turned into calls on vista_, which holds
 * the zoom, scroll and selection; the window then copies that state back into its scroll bar and
 * cursor line and repaints. Drawing goes through lienzo_ into imagen_, and a label shows a copy of
 * that picture. The view counts in twips and the widgets in pixels, so positions are converted at
 * each crossing. cargando_ stays true until the constructor has loaded the view, since the first
 * layout has to come before the load.
 */
#include "ui/frm_canales.h"
#include "ui/rotulo.h"

#include "app/core.h"
#include "base/language.h"
#include "base/numbers.h"
#include "base/textos.h"
#include "plot/qt_canvas.h"
#include "runs/test_table.h"
#include "ui/frm_impresora.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace qx4 {

namespace {

// The plot's pointers: a magnifying glass with "+" (zoom in) or "-" (zoom out).
QCursor Lupa(bool mas)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    for (int pasada = 0; pasada < 2; ++pasada) {
        // A dark outline under a white glass, visible on the black plot and on white.
        g.setPen(QPen(pasada == 0 ? Qt::black : Qt::white, pasada == 0 ? 5 : 2.5));
        g.drawEllipse(QPointF(12, 12), 8, 8);
        g.drawLine(QPointF(18, 18), QPointF(28, 28));
        g.drawLine(QPointF(8, 12), QPointF(16, 12));
        if (mas)
            g.drawLine(QPointF(12, 8), QPointF(12, 16));
    }
    // The painter has to let go of the pixmap before the cursor is made from it.
    g.end();
    // The hot spot (12, 12) is the centre of the glass, so a click counts at the middle of the
    // lens and not at the pixmap's corner.
    return QCursor(p, 12, 12);
}

} // namespace

frmCanales::frmCanales(Nucleo &nucleo, std::function<void()> configurar, QWidget *parent)
    : QWidget(parent, Qt::Window), n(nucleo), vista_(nucleo), configurar_(std::move(configurar))
{
    setObjectName(QStringLiteral("frmCanales"));
    setWindowTitle(QStringLiteral("Canales adicionales"));
    setProperty("Tag", txt::kFrmCanales);
    // The window deletes itself once closed, so whoever keeps a pointer to it has to drop it when
    // Cerrada arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    zoom_mas_ = Lupa(true);
    zoom_menos_ = Lupa(false);

    CrearGrafico();
    CrearLista();

    // Disponer restarts this single-shot timer at every size change, so dragging the window's edge
    // costs one redraw, 500 ms after the last change.
    tmrResize_ = new QTimer(this);
    tmrResize_->setObjectName(QStringLiteral("tmrResize"));
    tmrResize_->setInterval(kRetardoRedibujo);
    tmrResize_->setSingleShot(true);
    connect(tmrResize_, &QTimer::timeout, this, [this] {
        if (!cargando_)
            DibujarCanales();
    });

    // Zoom from the keyboard too, about the middle of the plot: "+" in, "-" out. Shortcuts, so
    // that the channel list's type-ahead does not take the keys.
    for (const bool mas : {true, false}) {
        auto *atajo = new QShortcut(QKeySequence(mas ? Qt::Key_Plus : Qt::Key_Minus), this);
        atajo->setObjectName(mas ? QStringLiteral("atajoZoomMas") : QStringLiteral("atajoZoomMenos"));
        connect(atajo, &QShortcut::activated, this, [this, mas] {
            // The zoom centre lies halfway between the left margin and the right end of the plot:
            // with margen 600 and fin_x 10600 it is 5600. The second argument means zoom out, as
            // Ctrl does for a click, hence !mas.
            vista_.PulsarRaton((vista_.margen + double(vista_.fin_x)) / 2, !mas);
            SeguirScroll();
            DibujarCanales();
        });
    }

    // The order matters. The texts come first because the column width in Disponer depends on the
    // captions. The first Disponer only gives vista_ its size, which Cargar needs; the second,
    // with cargando_ off, lets the view work out its geometry on the loaded data.
    AplicarTextos(n.idioma, this);
    resize(1100, 700);
    Disponer();
    vista_.Cargar(vista_.ancho, vista_.alto);
    ensayo_ = n.tabla->ensayo_actual;
    LlenarLista();
    cargando_ = false;
    Disponer();
    DibujarCanales();
}

// The plot with its cursor line, its read-out and its scroll bar.
void frmCanales::CrearGrafico()
{
    auto *pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("picCanales"));
    pic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without tracking, moves would arrive only while a button is held down, and the read-out
    // would not follow the pointer.
    pic->setMouseTracking(true);
    pic->setCursor(zoom_mas_);
    pic->installEventFilter(this);
    picCanales_ = pic;

    linea_ = new QFrame(picCanales_);
    linea_->setObjectName(QStringLiteral("linea"));
    linea_->setAutoFillBackground(true);
    QPalette verde = linea_->palette();
    verde.setColor(QPalette::Window, QColor(0, 255, 0)); // 65280
    linea_->setPalette(verde);
    // The line lies right under the pointer. Transparent to the mouse, it lets moves and clicks
    // through to the plot, where eventFilter takes them.
    linea_->setAttribute(Qt::WA_TransparentForMouseEvents);
    linea_->hide();
    // Every channel's value at the pointer's time, in the top corner of the plot.
    lblLectura_ = new QLabel(picCanales_);
    lblLectura_->setObjectName(QStringLiteral("lblLecturaCanales"));
    lblLectura_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblLectura_->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 215); border: 1px solid #008800;"
                                              " padding: 4px; font-weight: bold; }"));
    lblLectura_->hide();

    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(QStringLiteral("scroll"));
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->hide();
    // SeguirScroll blocks the bar's signals, so this runs for the user's moves and not when the
    // view itself moves the bar.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
        vista_.scroll.valor = v;
        DibujarCanales();
    });
}

// The list of channels and the buttons beside the plot.
void frmCanales::CrearLista()
{
    fraCanales_ = ConTag(new QGroupBox(QStringLiteral("Canales"), this), txt::kFraCanales);
    fraCanales_->setObjectName(QStringLiteral("fraCanales"));
    auto *col = new QVBoxLayout(fraCanales_);
    lstCanales_ = new QListWidget(fraCanales_);
    lstCanales_->setObjectName(QStringLiteral("lstCanales"));
    col->addWidget(lstCanales_, 1);
    cmdConfigurar_ = ConTag(new QPushButton(QStringLiteral("Configurar"), fraCanales_), txt::kCmdConfigurar);
    cmdConfigurar_->setObjectName(QStringLiteral("cmdConfigurar"));
    col->addWidget(cmdConfigurar_);
    static const char *const textos[2] = {"Vista previa F11", "Imprimir F12"};
    for (int i = 0; i < 2; ++i) {
        // The caption is the text without its last word, the key: "Vista previa F11" gives "Vista
        // previa". The tooltip keeps the whole text.
        cmdImpresora_[i] = new QPushButton(QString::fromLatin1(textos[i]).section(u' ', 0, -2), fraCanales_);
        cmdImpresora_[i]->setObjectName(QStringLiteral("cmdImpresora%1").arg(i));
        cmdImpresora_[i]->setToolTip(QString::fromLatin1(textos[i]));
        // The two captions must keep adjacent text numbers, as the second is reached by adding 1.
        cmdImpresora_[i]->setProperty("Tag", txt::kCmdImpresora0 + i);
        col->addWidget(cmdImpresora_[i]);
        connect(cmdImpresora_[i], &QPushButton::clicked, this, [this, i] { Imprimir(i == 0); });
    }
    connect(lstCanales_, &QListWidget::currentRowChanged, this, [this](int fila) {
        // Refilling the list changes the current row too, and clearing it gives row -1. Neither is
        // a choice by the user, so neither may reach the view.
        if (llenando_ || fila < 0)
            return;
        vista_.ElegirCanal(fila);
        DibujarCanales();
    });
    connect(cmdConfigurar_, &QPushButton::clicked, this, [this] {
        if (configurar_)
            configurar_();
        // The dialog may have changed the channels, so both list and plot are made again when it
        // returns.
        LlenarLista();
        DibujarCanales();
    });
}

frmCanales::~frmCanales()
{
    // Members are destroyed in reverse order, lienzo_ before vista_, so the view is made to forget
    // the canvas while both still exist.
    vista_.pantalla = vista_.lienzo = nullptr;
}

// An inch has 1440 twips: 96 dpi gives 15 twips per pixel, 120 dpi gives 12. A dpi of zero or less
// counts as 96, which also keeps the division valid.
double frmCanales::Twips() const
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return 1440.0 / dpi;
}

// Places the widgets and makes a new picture and canvas of the plot's size. It does not draw: the
// timer started at the end does.
void frmCanales::Disponer()
{
    if (isMinimized())
        return;
    const double t = Twips();
    // Never less than one pixel, so a tiny window still gives the picture a valid size.
    auto px = [t](double tw) { return std::max(1, int(std::lround(tw / t))); };
    const double W = width() * t, H = height() * t;
    // The channel column is 2000 twips, or wider when the longest channel name or button
    // caption of the language would not show whole in it.
    int columna = px(1800);
    columna = std::max(columna, static_cast<QAbstractItemView *>(lstCanales_)->sizeHintForColumn(0)
                                    + 2 * lstCanales_->frameWidth() + lstCanales_->verticalScrollBar()->sizeHint().width() + 24);
    for (QWidget *b : {static_cast<QWidget *>(cmdConfigurar_), static_cast<QWidget *>(cmdImpresora_[0]),
                       static_cast<QWidget *>(cmdImpresora_[1])})
        columna = std::max(columna, b->sizeHint().width() + 24);
    // The plot gets the smaller of two widths. At 96 dpi a window of 1100 pixels is 16500 twips,
    // so the first is 14500 / 15 = 967. With a column of 180 pixels the second is 1100 - 180 - 13
    // = 907, and that one is used.
    const int w = std::max(1, std::min(px(W - 2000), width() - columna - px(200))), h = px(H - 850);
    picCanales_->setGeometry(0, 0, w, h);
    scroll_->setGeometry(0, h + px(150), w, scroll_->sizeHint().height());
    fraCanales_->setGeometry(w + px(100), 0, std::max(1, width() - w - px(200)), h);

    imagen_ = QImage(w, h, QImage::Format_RGB32);
    imagen_.fill(Qt::black);
    // The next line destroys the old canvas, so the view's pointer is cleared first and set again
    // once the new canvas exists.
    vista_.pantalla = nullptr;
    lienzo_ = std::make_unique<QtLienzo>(&imagen_);
    vista_.pantalla = lienzo_.get();
    if (!cargando_)
        vista_.Geometria(lienzo_->Ancho(), lienzo_->Alto());
    else
        vista_.ancho = lienzo_->Ancho(), vista_.alto = lienzo_->Alto();
    SeguirScroll();
    tmrResize_->start();
}

void frmCanales::SeguirScroll()
{
    // setRange may clamp the old value and emit valueChanged, which would write that value into
    // the view and redraw halfway through the update. The range is set before the value, or the
    // value would be clamped to the old range.
    const QSignalBlocker b(scroll_);
    scroll_->setRange(0, vista_.scroll.max);
    scroll_->setPageStep(vista_.scroll.large);
    scroll_->setSingleStep(vista_.scroll.small);
    scroll_->setValue(vista_.scroll.valor);
    scroll_->setVisible(vista_.scroll.visible);
}

void frmCanales::LlenarLista()
{
    llenando_ = true;
    lstCanales_->clear();
    lstCanales_->addItems(vista_.Lista());
    // The view owns the selection; the list only shows it, so a refill leaves the chosen channel
    // as the view has it.
    lstCanales_->setCurrentRow(vista_.columna_sel);
    llenando_ = false;
}

void frmCanales::DibujarCanales()
{
    if (!lienzo_)
        return;
    vista_.DibujarCanales();
    lienzo_->Terminar();
    // The cast holds because CrearGrafico stores a QLabel in this QWidget pointer.
    static_cast<QLabel *>(picCanales_)->setPixmap(QPixmap::fromImage(imagen_));
    linea_->setVisible(vista_.linea.visible);
}

void frmCanales::Imprimir(bool vista_previa)
{
    // The page is drawn by the same vista_ that serves the screen, so the screen is drawn again
    // afterwards.
    ImprimirPagina(n, vista_previa, this, [this](Lienzo &L) { vista_.ImprimirCanales(L); });
    DibujarCanales();
}

void frmCanales::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Disponer();
}

void frmCanales::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Control:
        vista_.ctrl_pulsado = true;
        picCanales_->setCursor(zoom_menos_);
        return;
    case Qt::Key_F11:
        Imprimir(true);
        return;
    case Qt::Key_F12:
        Imprimir(false);
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void frmCanales::keyReleaseEvent(QKeyEvent *e)
{
    vista_.ctrl_pulsado = false;
    picCanales_->setCursor(zoom_mas_);
    QWidget::keyReleaseEvent(e);
}

void frmCanales::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Another test was made current in the main window meanwhile: the view loads it afresh.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !cargando_ && n.tabla->ensayo_actual != ensayo_) {
        // Noted before the load, so the next activation with the same test does not load it again
        // and the zoom is kept.
        ensayo_ = n.tabla->ensayo_actual;
        vista_.Cargar(vista_.ancho, vista_.alto);
        vista_.Geometria(vista_.ancho, vista_.alto);
        SeguirScroll();
        LlenarLista();
        DibujarCanales();
    }
}

void frmCanales::closeEvent(QCloseEvent *e)
{
    Q_EMIT Cerrada();
    QWidget::closeEvent(e);
}

// Mouse moves over the plot update the cursor line and the read-out; presses zoom. A move is
// passed on to the label, a press ends here.
bool frmCanales::eventFilter(QObject *o, QEvent *e)
{
    if (o != picCanales_)
        return QWidget::eventFilter(o, e);
    const double t = Twips();
    if (e->type() == QEvent::MouseMove) {
        auto *m = static_cast<QMouseEvent *>(e);
        const VistaCanales::Lectura r = vista_.MoverRaton(m->position().x() * t);
        if (r.valida) {
            picCanales_->setToolTip(r.tooltip);
            if (picCanales_->underMouse())
                QToolTip::showText(m->globalPosition().toPoint(), r.tooltip, picCanales_);
            const auto &l = vista_.linea;
            linea_->setGeometry(int(std::lround(l.x / t)), int(std::lround(l.y / t)), 2,
                                std::max(1, int(std::lround(l.alto / t))));
            linea_->setVisible(l.visible);
            // The selected channel in the labels' yellow, the others in the curves' red.
            QString html = QStringLiteral("<span style='color:#ffffff'>t: %1 s</span>")
                               .arg(TextoCorto(std::round(r.t * 100) / 100));
            // canales and valores run in parallel, one text per channel. The text is escaped, or a
            // "<" in it would be read as markup.
            for (size_t k = 0; k < r.canales.size(); ++k)
                html += QStringLiteral("<br><span style='color:%1'>%2</span>")
                            .arg(r.canales[k] == vista_.canal_sel ? QStringLiteral("#ffff00") : QStringLiteral("#ff6060"),
                                 r.valores[int(k)].toHtmlEscaped());
            lblLectura_->setText(html);
            // The width is read just below, so the box has to take the size of its new text first.
            lblLectura_->adjustSize();
            // Beside the line, on the side with room.
            int x = linea_->x() + 12;
            // In a plot 967 wide, with the line at 900 and a box of 150, 912 + 150 passes the
            // edge, so the box goes left to 900 - 12 - 150 = 738. It never starts left of 0.
            if (x + lblLectura_->width() > picCanales_->width())
                x = std::max(0, linea_->x() - 12 - lblLectura_->width());
            lblLectura_->move(x, 8);
            lblLectura_->show();
        }
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        // Either sign is enough: the click's own modifiers also cover a Ctrl pressed while another
        // window had the keyboard.
        const bool ctrl = (m->modifiers() & Qt::ControlModifier) || vista_.ctrl_pulsado;
        vista_.PulsarRaton(m->position().x() * t, ctrl);
        SeguirScroll();
        // The zoom changed even when the first sample shown did not: always redrawn.
        DibujarCanales();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

} // namespace qx4
