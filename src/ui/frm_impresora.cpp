/*
 * Prints pages, or shows them in a preview dialog with zoom, scrolling and dragging. Both ways
 * draw through the same canvas callbacks, with the page size in twips kept in the core's globals,
 * so that size must be read before a canvas is built. The preview stacks its sheets in one
 * full-size image; the label shows a scaled copy, so a drawn sheet appears only after
 * MostrarPagina. Scroll bars count twips of the page, not pixels. For the report, a reference test
 * kept in the globals adds a second page, and changing it redraws the preview through a callback.
 */
#include "ui/frm_impresora.h"

#include "app/core.h"
#include "base/language.h"
#include "base/textos.h"
#include "plot/qt_canvas.h"
#include "plot/legend.h"
#include "plot/report.h"
#include "runs/test_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPageLayout>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace qx4 {

namespace {

// A test by its file (its name while it has none): what the report's reference is kept by.
QString ClaveEnsayo(const Nucleo &n, int fila)
{
    // Rows start at 1; zero or less means no test and gives an empty key.
    if (fila <= 0)
        return {};
    const QString &f = n.tabla->Celda(fila, col_fichero);
    return f.isEmpty() ? n.tabla->Celda(fila, col_nombre) : f;
}

// The row of the report's reference: the test chosen, wherever removals have moved its row
// (none when it is no longer drawn, or is the current test).
int FilaReferencia(const Nucleo &n)
{
    const QString &clave = n.g.clave_comparacion_informe;
    // The kept row is good while its key still matches. If the test was chosen in row 5 and now
    // sits in row 4, the keys differ and the loop below finds it by its key.
    if (clave.isEmpty() || ClaveEnsayo(n, n.g.fila_comparacion_informe) == clave)
        return FilaComparacionInforme(n, n.g.fila_comparacion_informe);
    for (const int f : FilasDibujadas(n))
        if (ClaveEnsayo(n, f) == clave)
            return FilaComparacionInforme(n, f);
    return 0;
}

} // namespace

namespace {

// The page size of a printer, in twips. A PDF file takes the page to its edges; a real printer
// cannot print there, so the page is fitted into the area it prints (the logo at the corner and
// the right end of the text block would be cut off otherwise).
void LeerPagina(Nucleo &n, QPrinter &printer)
{
    printer.setFullPage(printer.outputFormat() == QPrinter::PdfFormat);
    // A point is 20 twips: a Letter page of 612 by 792 points gives 12240 by 15840. An empty page
    // leaves the previous size in the globals.
    const QRectF r = printer.pageLayout().fullRectPoints();
    if (r.width() > 0 && r.height() > 0) {
        n.g.ancho_pagina = int32_t(std::lround(r.width() * 20));
        n.g.alto_pagina = int32_t(std::lround(r.height() * 20));
    }
}

QPageLayout::Orientation Orientacion(const Nucleo &n)
{
    return n.g.apaisado ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

frmImpresora::frmImpresora(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmImpresora"));
    setWindowTitle(QStringLiteral("Vista previa"));
    setProperty("Tag", txt::kFrmImpresora);
    setFocusPolicy(Qt::StrongFocus);
    pic0_ = new QWidget(this);
    pic0_->setObjectName(QStringLiteral("pic0"));
    pic0_->setAutoFillBackground(true);
    QPalette pal = pic0_->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    pic0_->setPalette(pal);
    pic1_ = new QLabel(pic0_);
    pic1_->setObjectName(QStringLiteral("pic1"));
    pic1_->setCursor(Qt::OpenHandCursor); // the page can be dragged
    pic1_->installEventFilter(this);
    hscr_ = new QScrollBar(Qt::Horizontal, this);
    hscr_->setObjectName(QStringLiteral("hscr"));
    vscr_ = new QScrollBar(Qt::Vertical, this);
    vscr_->setObjectName(QStringLiteral("vscr"));
    for (QScrollBar *s : {hscr_, vscr_}) {
        s->setSingleStep(kPaso);
        s->setFocusPolicy(Qt::NoFocus); // Page Up / Page Down are the window's
    }
    // The bars hold twips of the page, so a value is divided by the twips one screen pixel shows
    // at the current zoom; the label moves the opposite way.
    connect(hscr_, &QScrollBar::valueChanged, this,
            [this](int v) { pic1_->move(-int(std::lround(v / TwipsVistos())), pic1_->y()); });
    connect(vscr_, &QScrollBar::valueChanged, this,
            [this](int v) { pic1_->move(pic1_->x(), -int(std::lround(v / TwipsVistos()))); });
    // Filtered as well as the page, so the wheel also works over the grey around it.
    pic0_->installEventFilter(this);
    // The whole page, or the page at full size; Ctrl+wheel scales it in between.
    cmbZoom_ = new QComboBox(this);
    cmbZoom_->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom_->addItems({n.T(txt::kCmbZoomFit), n.T(txt::kCmbZoomFull)});
    cmbZoom_->setCurrentIndex(1);
    cmbZoom_->setFocusPolicy(Qt::NoFocus);
    // This signal comes from the user's choice alone, so setting the index from code does not
    // change the scale.
    connect(cmbZoom_, &QComboBox::activated, this, [this](int i) {
        if (i == 0)
            AjustarPagina(true);
        else
            EstablecerEscala(1);
    });
    AplicarTextos(n.idioma, this);
    resize(900, 700);
}

// Twips in one screen pixel at full size: 1440 to the inch, so 15 at 96 dpi.
double frmImpresora::TwipsPorPixel() const
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return 1440.0 / dpi;
}

// Sizes the image for all the sheets, one below another with a gap of kSeparacion pixels, and
// leaves them blank. At 15 twips a pixel, two sheets of 11900 by 16840 twips are 793 by 1123
// pixels each, and the image is 2246 pixels high plus one gap. The zoom is kept, so a redraw does
// not disturb the view.
void frmImpresora::PrepararPagina(double ancho_twips, double alto_twips, int hojas)
{
    hojas_ = std::max(1, hojas);
    const double t = TwipsPorPixel();
    const int w = std::max(1, int(std::lround(ancho_twips / t)));
    alto_hoja_px_ = std::max(1, int(std::lround(alto_twips / t)));
    ancho_ = ancho_twips;
    // The gap is in pixels and is turned into twips here, because the scroll ranges are computed
    // from alto_.
    alto_ = alto_twips * hojas_ + (hojas_ - 1) * kSeparacion * t;
    pagina_ = QImage(w, alto_hoja_px_ * hojas_ + (hojas_ - 1) * kSeparacion, QImage::Format_RGB32);
    // The same grey as the viewport, so the gap looks like background between two sheets.
    pagina_.fill(QColor(128, 128, 128));
    for (int k = 0; k < hojas_; ++k)
        PonerHoja(k, HojaEnBlanco());
    MostrarPagina();
    Disponer();
}

QImage frmImpresora::HojaEnBlanco() const
{
    QImage h(pagina_.width(), alto_hoja_px_, QImage::Format_RGB32);
    h.fill(Qt::white);
    return h;
}

// Copies a finished sheet into its place in the stack; an index outside the prepared sheets is
// ignored. The screen does not change until MostrarPagina.
void frmImpresora::PonerHoja(int k, const QImage &hoja)
{
    if (k < 0 || k >= hojas_)
        return;
    QPainter p(&pagina_);
    p.drawImage(0, k * (alto_hoja_px_ + kSeparacion), hoja);
}

// Adds the comparison controls on the first call; each call replaces the callback and refills the
// list from the drawn tests. The callback is not run here, only when the user changes something.
void frmImpresora::OpcionComparacion(const std::function<void()> &rehacer)
{
    rehacer_ = rehacer;
    if (!chkComparar_) {
        chkComparar_ = new QCheckBox(n.T(txt::kChkCompare), this);
        chkComparar_->setObjectName(QStringLiteral("chkComparar"));
        chkComparar_->setProperty("Tag", txt::kChkCompare);
        chkComparar_->setFocusPolicy(Qt::NoFocus);
        cmbReferencia_ = new QComboBox(this);
        cmbReferencia_->setObjectName(QStringLiteral("cmbReferencia"));
        cmbReferencia_->setFocusPolicy(Qt::NoFocus);
        auto cambio = [this] {
            // The globals are written before the callback runs, because the redraw reads the
            // reference from them. With the box unchecked the row is 0 and the key empty. The
            // choice outlives the dialog and also applies when the report is printed.
            n.g.fila_comparacion_informe =
                chkComparar_->isChecked() ? cmbReferencia_->currentData().toInt() : 0;
            n.g.clave_comparacion_informe = ClaveEnsayo(n, n.g.fila_comparacion_informe);
            if (rehacer_)
                rehacer_();
        };
        connect(chkComparar_, &QCheckBox::toggled, this, cambio);
        connect(cmbReferencia_, &QComboBox::activated, this, cambio);
    }
    // The other drawn tests; the one asked before stays chosen while it is drawn.
    const QSignalBlocker b1(chkComparar_), b2(cmbReferencia_);
    cmbReferencia_->clear();
    const int actual = n.tabla->ensayo_actual;
    for (const int f : FilasDibujadas(n))
        if (f != actual)
            cmbReferencia_->addItem(n.tabla->Celda(f, col_nombre), f);
    const int pedida = FilaReferencia(n);
    const int i = cmbReferencia_->findData(pedida);
    // With no reference the first test is preselected while the box stays unchecked, so checking
    // it compares with that test at once.
    cmbReferencia_->setCurrentIndex(i >= 0 ? i : 0);
    chkComparar_->setChecked(pedida > 0);
    chkComparar_->setEnabled(cmbReferencia_->count() > 0);
    cmbReferencia_->setEnabled(cmbReferencia_->count() > 0);
    Disponer();
}

// Scales from the full-size image each time, so repeated zooming does not blur the page further.
// At exactly 1 the pixels are shown without resampling.
void frmImpresora::MostrarPagina()
{
    if (escala_ == 1) {
        pic1_->setPixmap(QPixmap::fromImage(pagina_));
    } else {
        const QSize s(std::max(1, int(std::lround(pagina_.width() * escala_))),
                      std::max(1, int(std::lround(pagina_.height() * escala_))));
        pic1_->setPixmap(QPixmap::fromImage(pagina_.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
    pic1_->resize(pic1_->pixmap().size());
}

void frmImpresora::EstablecerEscala(double escala)
{
    escala = std::clamp(escala, kEscalaMin, kEscalaMax);
    // A scale set here stops following the window's size; AjustarPagina turns that back on after
    // its own call.
    ajustada_ = false;
    {
        const QSignalBlocker b(cmbZoom_);
        // A scale in between matches neither entry, so the list shows none.
        cmbZoom_->setCurrentIndex(escala == 1 ? 1 : -1);
    }
    if (escala == escala_)
        return;
    // The part of the page in the middle of the viewport stays there.
    const double t = TwipsPorPixel();
    // The middle of the view in page twips. At 15 twips a pixel, an 800 pixel viewport at scale 1
    // scrolled to 3000 has its middle at 9000; at scale 2 half the view is 3000, so the bar goes
    // to 6000.
    const double cx = hscr_->value() + pic0_->width() * t / escala_ / 2;
    const double cy = vscr_->value() + pic0_->height() * t / escala_ / 2;
    escala_ = escala;
    MostrarPagina();
    // The new ranges must be in place before the values are set, or the bars would clamp them to
    // the old maximum.
    Disponer();
    hscr_->setValue(int(std::lround(cx - pic0_->width() * t / escala_ / 2)));
    vscr_->setValue(int(std::lround(cy - pic0_->height() * t / escala_ / 2)));
    // A bar whose value did not change sends no signal, yet the same value is another pixel offset
    // at the new scale, so the page is placed explicitly.
    Desplazar();
}

void frmImpresora::AjustarPagina(bool ajustar)
{
    if (!ajustar) {
        EstablecerEscala(1);
        return;
    }
    Disponer(); // the viewport's size
    const double t = TwipsPorPixel();
    if (ancho_ <= 0 || alto_ <= 0 || pic0_->width() <= 0 || pic0_->height() <= 0)
        return;
    // The tighter direction decides. A view of 12000 by 9000 twips over a page of 11900 by 16840
    // gives 1.008 and 0.534, so 0.534 is used, within the limits of EstablecerEscala.
    const double e = std::min(pic0_->width() * t / ancho_, pic0_->height() * t / alto_);
    EstablecerEscala(e);
    // Set after EstablecerEscala, which clears the flag and the list's choice.
    ajustada_ = true;
    const QSignalBlocker b(cmbZoom_);
    cmbZoom_->setCurrentIndex(0);
}

// Puts the page where the scroll bars say, dropping any offset left by dragging.
void frmImpresora::Desplazar()
{
    pic1_->move(-int(std::lround(hscr_->value() / TwipsVistos())), -int(std::lround(vscr_->value() / TwipsVistos())));
}

// Places the controls and recomputes the scroll ranges, so it must follow a change of window size,
// page size or zoom. Margins are in twips: at 96 dpi a window of 900 by 700 pixels gets a viewport
// of 873 by 650. Windows under 1000 twips either way are left as they are.
void frmImpresora::Disponer()
{
    const double t = TwipsPorPixel();
    const double tv = TwipsVistos();
    const double W = width() * t, H = height() * t;
    if (W < 1000 || H < 1000)
        return;
    auto px = [t](double tw) { return std::max(0, int(std::lround(tw / t))); };
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    pic0_->setGeometry(0, 0, px(W - 400), px(H - 750));
    vscr_->setGeometry(px(W - 350), 0, barra, pic0_->height());
    hscr_->setGeometry(0, px(H - 650), pic0_->width(), barra);
    cmbZoom_->move(0, hscr_->geometry().bottom() + 2);
    cmbZoom_->adjustSize();
    // These controls exist only after OpcionComparacion.
    if (chkComparar_) {
        chkComparar_->adjustSize();
        cmbReferencia_->adjustSize();
        const int y = cmbZoom_->y() + (cmbZoom_->height() - chkComparar_->height()) / 2;
        chkComparar_->move(cmbZoom_->geometry().right() + 16, y);
        cmbReferencia_->move(chkComparar_->geometry().right() + 6, cmbZoom_->y());
    }
    const double visto_w = pic0_->width() * tv, visto_h = pic0_->height() * tv;
    // What does not fit in the view is the range, so a page that fits gives 0. Lowering a maximum
    // below the current value also moves the page, through the bar's signal.
    vscr_->setMaximum(std::max(0, int(std::lround(alto_ - visto_h))));
    hscr_->setMaximum(std::max(0, int(std::lround(ancho_ - visto_w))));
    hscr_->setVisible(hscr_->maximum() > 0);
    vscr_->setPageStep(std::max(1, int(std::lround(visto_h))));
    hscr_->setPageStep(std::max(1, int(std::lround(visto_w))));
}

void frmImpresora::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // A fitted page is fitted again to the new size; a chosen scale is kept.
    if (ajustada_)
        AjustarPagina(true);
    else
        Disponer();
}

void frmImpresora::keyPressEvent(QKeyEvent *e)
{
    const int v = vscr_->value(), max = vscr_->maximum();
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_PageUp:
        vscr_->setValue(v < kPasoTecla ? 0 : v - kPasoTecla);
        return;
    case Qt::Key_PageDown:
        vscr_->setValue(v > max - (kPasoTecla + 1) ? max - 1 : v + kPasoTecla);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool frmImpresora::eventFilter(QObject *o, QEvent *e)
{
    if ((o == pic1_ || o == pic0_) && e->type() == QEvent::Wheel) {
        auto *w = static_cast<QWheelEvent *>(e);
        // A wheel notch is 120 units; finer wheels give fractions of a step.
        const double pasos = w->angleDelta().y() / 120.0;
        if (w->modifiers() & Qt::ControlModifier) {
            // Each notch multiplies the scale, so two notches up give 1.5625 times and two down
            // return to the start, unless a limit was met.
            EstablecerEscala(escala_ * std::pow(1.25, pasos));
        } else {
            // A notch scrolls one step of the scroll bar; with Shift across.
            QScrollBar *s = (w->modifiers() & Qt::ShiftModifier) || w->angleDelta().y() == 0 ? hscr_ : vscr_;
            const double d = w->angleDelta().y() != 0 ? pasos : w->angleDelta().x() / 120.0;
            s->setValue(s->value() - int(std::lround(d * kPaso)));
        }
        return true;
    }
    if (o == pic1_) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() == Qt::LeftButton) {
                origen_ = m->position().toPoint();
                pic1_->setCursor(Qt::ClosedHandCursor);
                return true;
            }
        } else if (e->type() == QEvent::MouseMove) {
            auto *m = static_cast<QMouseEvent *>(e);
            // The point that was grabbed stays under the pointer; the scroll bars stay put.
            if (m->buttons() & Qt::LeftButton) {
                // The position is relative to the label, which itself moves. With the label at
                // -100 and grabbed at 50, a pointer now at 60 moves it to -90, and the grabbed
                // point is under the pointer again.
                pic1_->move(pic1_->pos() + m->position().toPoint() - origen_);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonRelease) {
            pic1_->setCursor(Qt::OpenHandCursor);
        }
    }
    return QDialog::eventFilter(o, e);
}

// Returns true when the user cancels the print dialog, so callers stop on true. Otherwise the page
// size is in the globals: from the chosen printer, or for a preview from the default printer or
// else the first one. A preview with no printer keeps the size already there.
bool PrepararImpresion(Nucleo &n, bool vista_previa, QPrinter *printer, QWidget *padre)
{
    auto &g = n.g;
    const bool hay_impresoras = !QPrinterInfo::availablePrinters().isEmpty();
    if (!vista_previa && printer) {
        printer->setPageOrientation(Orientacion(n));
        if (!hay_impresoras)
            n.avisos->Mensaje(QStringLiteral("There is no printer installed. The report can still be printed to a "
                                             "PDF file from the print dialog."),
                              QStringLiteral("Veltramox"), Icono::Informacion);
        QPrintDialog dlg(printer, padre);
        dlg.setObjectName(QStringLiteral("dlgImpresora"));
        if (dlg.exec() != QDialog::Accepted)
            return true;
        // The orientation chosen in the dialog is kept for later prints and previews; -1 stands
        // for true.
        g.apaisado = printer->pageLayout().orientation() == QPageLayout::Landscape ? -1 : 0;
        LeerPagina(n, *printer);
    } else if (hay_impresoras) {
        QPrinter defecto(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().first()
                                                                 : QPrinterInfo::defaultPrinter());
        defecto.setPageOrientation(Orientacion(n));
        LeerPagina(n, defecto);
    }
    return false;
}

void ImprimirEn(Nucleo &n, QPrinter &printer, const std::function<void(Lienzo &)> &dibujar)
{
    // Read before the canvas is built, which takes its size in twips from these globals.
    LeerPagina(n, printer);
    QtLienzo L(&printer, n.g.ancho_pagina, n.g.alto_pagina);
    PrepararPagina(n, L); // may warn about the logo: before the hourglass
    n.avisos->Reloj(true);
    dibujar(L);
    L.Terminar(); // the document is sent
    n.avisos->Reloj(false);
}

// Prints or previews a single page drawn by the callback. False means the print dialog was
// cancelled; closing the preview gives true.
bool ImprimirPagina(Nucleo &n, bool vista_previa, QWidget *padre, const std::function<void(Lienzo &)> &dibujar)
{
    if (!vista_previa) {
        QPrinter printer(QPrinter::HighResolution);
        if (PrepararImpresion(n, false, &printer, padre))
            return false;
        ImprimirEn(n, printer, dibujar);
        return true;
    }
    if (PrepararImpresion(n, true, nullptr, padre))
        return false;
    frmImpresora f(n, padre);
    f.PrepararPagina(n.g.ancho_pagina, n.g.alto_pagina);
    {
        // Draws straight into the dialog's image; the block ends the canvas before MostrarPagina
        // copies that image to the screen.
        QtLienzo L(&f.Pagina(), n.g.ancho_pagina, n.g.alto_pagina);
        PrepararPagina(n, L); // may warn about the logo: before the hourglass
        n.avisos->Reloj(true);
        dibujar(L);
        n.avisos->Reloj(false);
    }
    f.MostrarPagina();
    f.setWindowState(f.windowState() | Qt::WindowMaximized);
    // The whole page in view at first; the zoom list gives the page at full size.
    f.AjustarPagina(true);
    f.exec();
    return true;
}

namespace {

// The report's pages: the report, and its difference page when that option is on.
std::vector<DibujoPagina> PaginasInforme(Nucleo &n)
{
    // One or two pages. This calls the overload that draws on a canvas, not the one below that
    // opens the dialogs. The row is captured by value, so the list must be built again after the
    // reference changes.
    std::vector<DibujoPagina> r{[&n](Lienzo &L) { ImprimirInforme(n, L); }};
    const int referencia = FilaReferencia(n);
    if (referencia > 0)
        r.push_back([&n, referencia](Lienzo &L) { ImprimirComparacion(n, L, referencia); });
    return r;
}

// The pages drawn on the preview's sheets.
void DibujarVista(Nucleo &n, frmImpresora &f, const std::vector<DibujoPagina> &paginas, bool avisar_logo)
{
    // Done on every redraw, since switching the comparison changes the number of sheets.
    f.PrepararPagina(n.g.ancho_pagina, n.g.alto_pagina, int(paginas.size()));
    for (size_t k = 0; k < paginas.size(); ++k) {
        QImage hoja = f.HojaEnBlanco();
        {
            QtLienzo L(&hoja, n.g.ancho_pagina, n.g.alto_pagina);
            // A missing logo is told once, not again on every redraw of the option.
            const Flag logo = n.g.logo;
            // With the logo flag off for a moment, PrepararPagina has nothing to warn about. Only
            // a logo that cannot be loaded is switched off, so a good one is still drawn, and the
            // user's setting is restored right after.
            if ((!avisar_logo || k > 0) && CargarLogo(n, nullptr).isNull())
                n.g.logo = 0;
            PrepararPagina(n, L); // may warn about the logo: before the hourglass
            n.g.logo = logo;
            n.avisos->Reloj(true);
            paginas[k](L);
            n.avisos->Reloj(false);
            L.Terminar();
        }
        f.PonerHoja(int(k), hoja);
    }
    f.MostrarPagina();
}

} // namespace

bool ImprimirInforme(Nucleo &n, bool vista_previa, QWidget *padre)
{
    if (!vista_previa) {
        QPrinter printer(QPrinter::HighResolution);
        if (PrepararImpresion(n, false, &printer, padre))
            return false;
        const std::vector<DibujoPagina> paginas = PaginasInforme(n);
        LeerPagina(n, printer);
        QtLienzo L(&printer, n.g.ancho_pagina, n.g.alto_pagina);
        for (size_t k = 0; k < paginas.size(); ++k) {
            // A new page only between pages, so the document does not begin with a blank sheet;
            // both go out as one print job.
            if (k > 0)
                L.NuevaPagina();
            PrepararPagina(n, L);
            n.avisos->Reloj(true);
            paginas[k](L);
            n.avisos->Reloj(false);
        }
        L.Terminar(); // the document is sent
        return true;
    }
    if (PrepararImpresion(n, true, nullptr, padre))
        return false;
    frmImpresora f(n, padre);
    DibujarVista(n, f, PaginasInforme(n), true);
    // The dialog holds this callback and the callback refers to the dialog, so neither is used
    // after exec returns and this function ends.
    f.OpcionComparacion([&n, &f] {
        DibujarVista(n, f, PaginasInforme(n), false);
        // A second sheet changes the total height, so a fitted view needs a new scale; a scale
        // chosen by the user stays.
        if (f.PaginaAjustada())
            f.AjustarPagina(true);
        else
            f.Disponer();
    });
    f.setWindowState(f.windowState() | Qt::WindowMaximized);
    // The whole page in view at first; the zoom list gives the page at full size.
    f.AjustarPagina(true);
    f.exec();
    return true;
}

} // namespace qx4
