// Print setup and the print preview window frmImpresora: the page in a viewport scrolled with
// the scroll bars, Page Up / Page Down, the mouse wheel, or by dragging the page; Ctrl+wheel
// and the zoom list scale it (the whole page, or full size).
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollBar;
class QWidget;

namespace qx4 {

class Nucleo;
class Lienzo;

class frmImpresora : public QDialog {
    Q_OBJECT
public:
    explicit frmImpresora(Nucleo &n, QWidget *parent = nullptr);

    // The page (pic1): white, ancho x alto twips at screen resolution; with hojas > 1 that
    // many sheets one below the other, a grey strip between them.
    void PrepararPagina(double ancho_twips, double alto_twips, int hojas = 1);
    // A blank sheet at the page's resolution, and the sheet k of the page set to it.
    QImage HojaEnBlanco() const;
    void PonerHoja(int k, const QImage &hoja);
    int Hojas() const { return hojas_; }

    // The report's page option: a difference page of the current test against another drawn
    // test (chkComparar, cmbReferencia). rehacer draws the pages again after a change.
    void OpcionComparacion(const std::function<void()> &rehacer);
    QImage &Pagina() { return pagina_; }
    // Shows the page as drawn.
    void MostrarPagina();
    // The layout step: viewport, scroll bars and their ranges from the window's size.
    void Disponer();

    // Twips per screen pixel of this window.
    double TwipsPorPixel() const;

    // The page's scale on screen: 1 is the page at full size (100 %). With the fit on, the
    // whole page fits the viewport and follows the window's size.
    double Escala() const { return escala_; }
    void EstablecerEscala(double escala);
    void AjustarPagina(bool ajustar);
    bool PaginaAjustada() const { return ajustada_; }
    static constexpr double kEscalaMin = 0.1, kEscalaMax = 4;

    static constexpr int kPaso = 1000;      // SmallChange of the scroll bars
    static constexpr int kPasoTecla = 2000; // Page Up / Page Down

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Nucleo &n;
    QWidget *pic0_;
    QLabel *pic1_;
    QScrollBar *hscr_, *vscr_;
    QImage pagina_;
    QComboBox *cmbZoom_;
    QCheckBox *chkComparar_ = nullptr;
    QComboBox *cmbReferencia_ = nullptr;
    std::function<void()> rehacer_;
    int hojas_ = 1, alto_hoja_px_ = 0;
    static constexpr int kSeparacion = 12; // pixels of grey between sheets
    double escala_ = 1;
    bool ajustada_ = false;
    // Page twips per pixel shown.
    double TwipsVistos() const { return TwipsPorPixel() / escala_; }
    void Desplazar();
    double ancho_ = 0, alto_ = 0; // the page in twips
    QPoint origen_;               // where the left button went down on the page
};

// The print setup. With vista_previa false: the system's printer dialog on printer, with the
// orientation of the settings (cancel: true, nothing else happens); the chosen orientation is
// kept. The page size comes from the printer when one is there; without any printer installed
// the user is told, and the dialog still prints to a PDF file. Returns true when cancelled.
bool PrepararImpresion(Nucleo &n, bool vista_previa, QPrinter *printer, QWidget *padre);

// One printed page: the print setup, then the logo and dibujar on the preview window's page
// (shown modal) or on the printer (the document is then sent). False when cancelled.
bool ImprimirPagina(Nucleo &n, bool vista_previa, QWidget *padre, const std::function<void(Lienzo &)> &dibujar);
// The same on a printer that is set up already (no dialog): the print path of the above.
void ImprimirEn(Nucleo &n, QPrinter &printer, const std::function<void(Lienzo &)> &dibujar);

// "&Imprimir" and "&Vista previa": the report page.
bool ImprimirInforme(Nucleo &n, bool vista_previa, QWidget *padre);

} // namespace qx4
