/*
 * Measures the ratio of engine speed to road speed in a modal window. Cargar starts it: it marks
 * the test in the shared GlobalState, starts Timer1 and, if the port is open, sends "R";
 * closeEvent undoes this and sends "S". In between, each tick passes the typed engine speed to
 * LeerRelacion and shows the result. The button, F5 and the unit's signal all end in
 * cmdTerminar_Click, which stores the ratio, closes the window and then hands over to the run
 * control. The calculator panel is separate and only fills its own label.
 */
#include "ui/frm_ratio.h"

#include "app/core.h"
#include "base/numbers.h"
#include "base/textos.h"
#include "compute/units.h"
#include "link/pantalla_gauge.h"
#include "link/run_control.h"
#include "link/serial_link.h"
#include "ui/controles_ensayo.h"
#include "ui/numeric_filter.h"
#include "ui/rotulo.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qx4 {

namespace {

// Twips to pixels of the screen the window is on.
int Pixeles(const QWidget *w, int twips)
{
    // Without a screen 96 dpi is assumed. There the 4725 twips of the window without calculator
    // give 315 pixels, and the 6300 with it give 420; adding 0.5 rounds to the nearest pixel.
    const QScreen *s = w->screen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96;
    return int(twips / 1440.0 * dpi + 0.5);
}

QLineEdit *Caja(QWidget *padre, const QString &nombre, const QString &texto)
{
    auto *t = new QLineEdit(texto, padre);
    t->setObjectName(nombre);
    t->setFont(FuenteGrande(30));
    t->setAlignment(Qt::AlignRight);
    // Room for a five-digit engine speed in the box's own type, whatever the screen.
    t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 24);
    FiltroTeclaNumerica(t);
    return t;
}

QLabel *Texto(QWidget *padre, const QString &t, int px = 22)
{
    auto *l = new QLabel(t, padre);
    l->setFont(FuenteGrande(px, false));
    return l;
}

} // namespace

frmRatio::frmRatio(Nucleo &nucleo, QWidget *padre) : QDialog(padre), n(nucleo)
{
    setObjectName(QStringLiteral("frmRatio"));
    setWindowTitle(QStringLiteral("RELACION"));
    setProperty("Tag", txt::kMnRatio);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *raiz = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    relKMH = BibliotecaGauge::Crear(n, "QXgauge.reloj", this, QStringLiteral("relKMH"));
    relKMH->setMinimumSize(330, 300);
    arriba->addWidget(relKMH);
    auto *der = new QGridLayout;
    txtRPM = Caja(this, QStringLiteral("txtRPM"), QStringLiteral("6000"));
    der->addWidget(ConTag(Texto(this, QStringLiteral("RPM mantenidas")), txt::kLblRpmHeld), 0, 0);
    der->addWidget(txtRPM, 0, 1);
    der->addWidget(Texto(this, QStringLiteral("RPM")), 0, 2);
    lblRatio = NuevaLectura(this, QStringLiteral("lblRatio"), 72);
    // The widest ratio it shows ("250.00") stays whole.
    lblRatio->setMinimumWidth(lblRatio->fontMetrics().horizontalAdvance(QStringLiteral("000.00")) + 32);
    der->addWidget(ConTag(Texto(this, QStringLiteral("Relaci\u00f3n")), txt::kLblRatio), 1, 0);
    der->addWidget(lblRatio, 1, 1, 1, 2);
    cmdTerminar = ConTag(new QPushButton(QStringLiteral("&Continuar   (F5)"), this), txt::kCmdTerminar);
    cmdTerminar->setObjectName(QStringLiteral("cmdTerminar"));
    cmdTerminar->setFont(FuenteGrande(30));
    cmdTerminar->setMinimumHeight(80);
    der->addWidget(cmdTerminar, 2, 0, 1, 2);
    cmdMostrar = new QPushButton(QStringLiteral("..."), this);
    cmdMostrar->setObjectName(QStringLiteral("cmdMostrar"));
    cmdMostrar->setFont(FuenteGrande(30));
    cmdMostrar->setMinimumHeight(80);
    der->addWidget(cmdMostrar, 2, 2);
    arriba->addLayout(der, 1);
    raiz->addLayout(arriba);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto *calc = new QGridLayout(Frame2);
    txtNum = Caja(Frame2, QStringLiteral("txtNum"), QStringLiteral("6.1"));
    txtLongitud = Caja(Frame2, QStringLiteral("txtLongitud"), QStringLiteral("2.0"));
    lblRatio2 = NuevaLectura(Frame2, QStringLiteral("lblRatio2"), 48);
    lblRatio2->setMinimumWidth(lblRatio2->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) + 32);
    calc->addWidget(ConTag(Texto(Frame2, QStringLiteral("Vueltas del motor por vuelta de rueda")), txt::kLblTurns), 0, 0);
    calc->addWidget(txtNum, 0, 1);
    calc->addWidget(ConTag(Texto(Frame2, QStringLiteral("Per\u00edmetro de la rueda (m)")), txt::kLblCircumference), 1, 0);
    calc->addWidget(txtLongitud, 1, 1);
    calc->addWidget(ConTag(Texto(Frame2, QStringLiteral("Relaci\u00f3n")), txt::kLblRatio), 2, 0);
    calc->addWidget(lblRatio2, 2, 1);
    raiz->addWidget(Frame2);
    Frame2->hide();
    auto *ayuda = ConTag(Texto(this, QStringLiteral("F5 o el bot\u00f3n del equipo: tomar la relaci\u00f3n    Esc: salir"), 20), txt::kLblRatioKeys);
    ayuda->setWordWrap(true);
    ayuda->setAlignment(Qt::AlignCenter);
    raiz->addWidget(ayuda);
    for (QPushButton *b : {cmdTerminar, cmdMostrar}) {
        // A focused button with autoDefault would take Enter as a click. With it off the key
        // reaches keyPressEvent, which moves the focus on instead.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(cmdTerminar, &QPushButton::clicked, this, [this] { cmdTerminar_Click(); });
    connect(cmdMostrar, &QPushButton::clicked, this, [this] { cmdMostrar_Click(); });
    // Bound to textChanged, so the result follows each keystroke and not just a finished entry.
    connect(txtNum, &QLineEdit::textChanged, this, [this] { Calculadora(); });
    connect(txtLongitud, &QLineEdit::textChanged, this, [this] { Calculadora(); });
    Timer1.setInterval(kIntervaloMs);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // The unit's button while the test runs.
    connect(n.enlace.get(), &Enlace::BotonEnPruebaRelacion, this, [this] {
        // Not inside the receive handler: continuing opens the live screen.
        QTimer::singleShot(0, this, [this] { cmdTerminar_Click(); });
    });
    resize(width(), Pixeles(this, kAltoSinCalculadora));
}

void frmRatio::Cargar()
{
    GlobalState &g = n.g;
    g.ventana_modal = -1;
    AplicarTextos(n.idioma, this);
    // The box must hold the stored speed before Timer1_Timer first runs, since that method writes
    // the box back into ratio_rpm; otherwise the 6000 from the constructor would replace the
    // setting.
    txtRPM->setText(QString::number(g.ratio_rpm));
    // The dial is held as a plain QWidget and driven through properties by name, so the compiler
    // does not catch a misspelt name.
    relKMH->setProperty("Texto1", n.unidades->unidad_velocidad);
    relKMH->setProperty("Caption", n.T(txt::kDialSpeed));
    // Marked before "R" goes out, so the test already counts as running when the first data
    // arrives. In these flags -1 is set and 0 is clear.
    g.prueba_relacion = -1;
    Timer1.start();
    if (g.puerto_abierto) {
        n.enlace->Enviar("R");
        n.enlace->ActivarTmrRun(true);
    }
    // Both readings are filled now instead of waiting for an edit or for the first tick.
    Calculadora();
    Timer1_Timer();
}

void frmRatio::Timer1_Timer()
{
    // The typed speed is stored at each tick, so it is kept even when the window is left with Esc.
    // Decimals are cut off, not rounded: 6000.7 counts as 6000.
    n.g.ratio_rpm = CLng(std::floor(Val(txtRPM->text())));
    const LecturaRelacion l = LeerRelacion(n, n.g.ratio_rpm);
    relKMH->setProperty("Value", l.rodillo);
    relKMH->setProperty("Value1", l.velocidad);
    // With a tick every 40 ms, the comparison spares the label needless updates while the ratio
    // stands still.
    if (lblRatio->text() != l.ratio)
        lblRatio->setText(l.ratio);
}

void frmRatio::Calculadora() { lblRatio2->setText(CalculadoraRelacion(txtNum->text(), txtLongitud->text())); }

void frmRatio::cmdMostrar_Click()
{
    const bool mostrar = !Frame2->isVisible();
    Frame2->setVisible(mostrar);
    // The panel is shown or hidden first, because minimumSizeHint counts only visible widgets. The
    // fixed heights are a lower bound: if the large type needs more room than they give, the
    // layout's minimum wins.
    resize(width(), std::max(Pixeles(this, mostrar ? kAltoConCalculadora : kAltoSinCalculadora), minimumSizeHint().height()));
}

void frmRatio::cmdTerminar_Click()
{
    // A press on the unit is queued, so a second call can arrive after the first has closed the
    // window. It must not store the ratio or press the run button again.
    if (cerrado_)
        return;
    GlobalState &g = n.g;
    // Takes one last reading, so the stored ratio is not up to 40 ms old.
    Timer1_Timer();
    g.ventana_modal = 0;
    g.useclamp = 0;
    // Read back from the label, so the ratio stored is the one the operator sees, with the same
    // rounding.
    g.ratio = RatioMedido(lblRatio->text());
    close();
    // The live screen, as a press would open it, once this window has gone.
    Nucleo *pn = &n;
    // The window deletes itself after closing, so the lambda keeps the Nucleo pointer instead of
    // this and has the run control as its context. Bound to the window, the call could vanish
    // along with it.
    QTimer::singleShot(0, n.control.get(), [pn] { pn->control->BotonPulsado(); });
}

void frmRatio::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_F5) {
        cmdTerminar_Click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Sends QDialog's own way of dismissing through close(), so the clean-up in closeEvent takes
// place.
void frmRatio::reject() { close(); }

void frmRatio::closeEvent(QCloseEvent *e)
{
    // The clean-up runs once even if another close event comes in before the deferred deletion, so
    // "S" is not sent twice.
    if (!cerrado_) {
        cerrado_ = true;
        Timer1.stop();
        GlobalState &g = n.g;
        if (g.puerto_abierto)
            n.enlace->Enviar("S");
        g.prueba_relacion = 0;
        g.ventana_modal = 0;
    }
    e->accept();
}

} // namespace qx4
