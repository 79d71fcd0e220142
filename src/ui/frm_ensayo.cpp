/*
 * Shows a run while it is recorded: two dials, a recording indicator and a sample count, refreshed
 * from the core by a 100 ms timer. Escape, Enter, F5 and a rejected dialog all lead to closeEvent,
 * which presses the run control's button instead of closing directly if a run is still recording.
 * When the run stops, the run control closes the window through CerrarDesdeNucleo. The flag
 * cerrado_ separates the two directions, so a close ordered by the run control never presses the
 * button again.
 */
#include "ui/frm_ensayo.h"

#include "app/core.h"
#include "base/textos.h"
#include "compute/units.h"
#include "link/pantalla_gauge.h"
#include "link/run_control.h"
#include "ui/controles_ensayo.h"
#include "ui/rotulo.h"
#include "ui/indicador_grabacion.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace qx4 {

frmEnsayo::frmEnsayo(Nucleo &nucleo, QWidget *padre) : QDialog(padre), n(nucleo)
{
    setObjectName(QStringLiteral("frmEnsayo"));
    setWindowTitle(QStringLiteral("Ensayo en curso..."));
    setProperty("Tag", txt::kFrmEnsayo);
    setWindowModality(Qt::ApplicationModal);
    // An accepted close also destroys the window, so no pointer to it may be kept beyond that
    // point.
    setAttribute(Qt::WA_DeleteOnClose);
    // A red frame round the whole window while it records.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QDialog#frmEnsayo { border: 10px solid #e00000; }"));
    auto *raiz = new QVBoxLayout(this);
    grabando = new IndicadorGrabacion(n, this);
    raiz->addWidget(grabando);
    auto *diales = new QHBoxLayout;
    relKMH = BibliotecaGauge::Crear(n, "QXgauge.reloj", this, QStringLiteral("relKMH"));
    relRPM = BibliotecaGauge::Crear(n, "QXgauge.reloj", this, QStringLiteral("relRPM"));
    for (QWidget *w : {relKMH, relRPM}) {
        w->setMinimumSize(250, 230); // small enough to leave the curve area in view
        diales->addWidget(w);
    }
    raiz->addLayout(diales, 1);
    lblMuestras = NuevaLectura(this, QStringLiteral("lblMuestras"), 40);
    raiz->addWidget(lblMuestras);
    auto *ayuda = ConTag(new QLabel(QStringLiteral("F5, Intro, Esc o el bot\u00f3n del equipo: parar el ensayo"), this), txt::kLblEnsayoKeys);
    ayuda->setWordWrap(true);
    ayuda->setFont(FuenteGrande(18, false));
    ayuda->setAlignment(Qt::AlignCenter);
    raiz->addWidget(ayuda);

    AplicarTextos(n.idioma, this);
    RotularDiales(n, relKMH, relRPM);

    // Read from the vehicle: on a large screen the dials take a large part of it.
    if (const QScreen *s = padre && padre->screen() ? padre->screen() : QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        const QSize m = minimumSizeHint();
        // Width is three quarters of the screen, but at most one and a half times its height: 1920
        // x 1040 gives 1440 x 780, and 3440 x 1400 gives 2100 x 1050. The minimum size wins if it
        // is larger.
        resize(std::max(m.width(), std::min(a.width() * 3 / 4, a.height() * 3 / 2)),
               std::max(m.height(), a.height() * 3 / 4));
    }
    tmrRPM.setInterval(kIntervaloMs);
    connect(&tmrRPM, &QTimer::timeout, this, [this] { tmrRPM_Timer(); });
    tmrRPM.start();
    // Called once by hand so the dials have values at once, not after the first interval.
    tmrRPM_Timer();
}

void frmEnsayo::tmrRPM_Timer()
{
    ++refrescos;
    RefrescoGauge r(n);
    const LecturasGauge l = r.Lecturas();
    relKMH->setProperty("Value", l.kmh);
    relKMH->setProperty("Value1", l.kmh_texto);
    relRPM->setProperty("Value", l.rpm);
    if (l.ratio_nuevo)
        relRPM->setProperty("Value1", l.ratio_texto);
    // The fallback of 50 keeps the division below from meeting zero; at that rate 125 samples read
    // as 2.5 s.
    const int mps = n.g.muestras_por_segundo > 0 ? n.g.muestras_por_segundo : 50;
    grabando->Refrescar(refrescos);
    const int32_t muestras = n.vivo().muestra_rodillo;
    lblMuestras->setText(QStringLiteral("%1 s   %2 ").arg(double(muestras) / mps, 0, 'f', 1).arg(muestras)
                         + n.T(txt::kHdrSamples).toLower());
}

void frmEnsayo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ColocarSobreTabla(this, parentWidget());
}

void frmEnsayo::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        close();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// Sends QDialog's own rejection through close(), so it meets the same check in closeEvent.
void frmEnsayo::reject() { close(); }

void frmEnsayo::CerrarDesdeNucleo()
{
    // Set before close(): closeEvent then accepts at once, even if the core still counts as
    // recording.
    cerrado_ = true;
    tmrRPM.stop();
    close();
}

void frmEnsayo::closeEvent(QCloseEvent *e)
{
    if (!cerrado_ && n.g.grabando) {
        // The press stops the run, which closes this window through the run control. A press
        // the debounce swallowed leaves the run going: the window stays, so it can still be
        // stopped.
        n.control->BotonPulsado();
        if (n.g.grabando) {
            e->ignore();
            return;
        }
    }
    cerrado_ = true;
    tmrRPM.stop();
    e->accept();
}

} // namespace qx4
