#include "ui/frm_impresora.h"

#include "app/core.h"
#include "base/language.h"
#include "plot/qt_canvas.h"
#include "plot/report.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace qx4 {

namespace {

// The page size of a printer, in twips. A PDF file takes the page to its edges; a real printer
// cannot print there, so the page is fitted into the area it prints (the logo at the corner and
// the right end of the text block would be cut off otherwise).
void LeerPagina(Nucleo &n, QPrinter &printer)
{
    printer.setFullPage(printer.outputFormat() == QPrinter::PdfFormat);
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
    setProperty("Tag", 120);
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
    connect(hscr_, &QScrollBar::valueChanged, this,
            [this](int v) { pic1_->move(-int(std::lround(v / TwipsPorPixel())), pic1_->y()); });
    connect(vscr_, &QScrollBar::valueChanged, this,
            [this](int v) { pic1_->move(pic1_->x(), -int(std::lround(v / TwipsPorPixel()))); });
    AplicarTextos(n.idioma, this);
    resize(900, 700);
}

double frmImpresora::TwipsPorPixel() const
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return 1440.0 / dpi;
}

void frmImpresora::PrepararPagina(double ancho_twips, double alto_twips)
{
    ancho_ = ancho_twips;
    alto_ = alto_twips;
    const double t = TwipsPorPixel();
    pagina_ = QImage(std::max(1, int(std::lround(ancho_twips / t))), std::max(1, int(std::lround(alto_twips / t))),
                     QImage::Format_RGB32);
    pagina_.fill(Qt::white);
    MostrarPagina();
    Disponer();
}

void frmImpresora::MostrarPagina()
{
    pic1_->setPixmap(QPixmap::fromImage(pagina_));
    pic1_->resize(pagina_.size());
}

void frmImpresora::Disponer()
{
    const double t = TwipsPorPixel();
    const double W = width() * t, H = height() * t;
    if (W < 1000 || H < 1000)
        return;
    auto px = [t](double tw) { return std::max(0, int(std::lround(tw / t))); };
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    pic0_->setGeometry(0, 0, px(W - 400), px(H - 750));
    vscr_->setGeometry(px(W - 350), 0, barra, pic0_->height());
    hscr_->setGeometry(0, px(H - 650), pic0_->width(), barra);
    const double visto_w = pic0_->width() * t, visto_h = pic0_->height() * t;
    vscr_->setMaximum(std::max(0, int(std::lround(alto_ - visto_h))));
    hscr_->setMaximum(std::max(0, int(std::lround(ancho_ - visto_w))));
    hscr_->setVisible(hscr_->maximum() > 0);
    vscr_->setPageStep(std::max(1, int(std::lround(visto_h))));
    hscr_->setPageStep(std::max(1, int(std::lround(visto_w))));
}

void frmImpresora::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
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
                pic1_->move(pic1_->pos() + m->position().toPoint() - origen_);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonRelease) {
            pic1_->setCursor(Qt::OpenHandCursor);
        }
    }
    return QDialog::eventFilter(o, e);
}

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
    LeerPagina(n, printer);
    QtLienzo L(&printer, n.g.ancho_pagina, n.g.alto_pagina);
    PrepararPagina(n, L); // may warn about the logo: before the hourglass
    n.avisos->Reloj(true);
    dibujar(L);
    L.Terminar(); // the document is sent
    n.avisos->Reloj(false);
}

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
        QtLienzo L(&f.Pagina(), n.g.ancho_pagina, n.g.alto_pagina);
        PrepararPagina(n, L); // may warn about the logo: before the hourglass
        n.avisos->Reloj(true);
        dibujar(L);
        n.avisos->Reloj(false);
    }
    f.MostrarPagina();
    f.setWindowState(f.windowState() | Qt::WindowMaximized);
    f.exec();
    return true;
}

bool ImprimirInforme(Nucleo &n, bool vista_previa, QWidget *padre)
{
    return ImprimirPagina(n, vista_previa, padre, [&n](Lienzo &L) { ImprimirInforme(n, L); });
}

} // namespace qx4
