/*
 * Drives the modal message window of a run and the round light inside it. Mostrar chooses the text
 * and the visible widgets, and Pintar copies the light and the engine speed from the run control
 * that the Nucleo holds. Refrescar does not paint itself but asks the Repintado object, which was
 * given Pintar as its callback. Every close passes through closeEvent, which reports to the run
 * control at most once, and not at all when CerrarDesdeNucleo has set cerrado_ first.
 */
#include "ui/frm_mensaje.h"

#include "app/core.h"
#include "base/textos.h"
#include "link/run_control.h"
#include "ui/controles_ensayo.h"
#include "ui/rotulo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace qx4 {

Semaforo::Semaforo(QWidget *padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("semaforo"));
    setMinimumSize(150, 150);
}

void Semaforo::setVerde(bool v)
{
    // Repaints only on a change, so Pintar can pass the state in at every refresh.
    if (v != verde_) {
        verde_ = v;
        update();
    }
}

void Semaforo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 8 pixels leave room for the 6-pixel pen, which is centred on the outline and reaches 3
    // pixels outside it. At 150 x 150 the circle is 142 wide and starts at (4, 4).
    const int d = std::min(width(), height()) - 8;
    const QRect r((width() - d) / 2, (height() - d) / 2, d, d);
    p.setPen(QPen(Qt::black, 6));
    p.setBrush(verde_ ? QColor(0, 200, 40) : QColor(230, 20, 20));
    p.drawEllipse(r);
}

frmMensaje::frmMensaje(Nucleo &nucleo, QWidget *padre) : QDialog(padre), n(nucleo)
{
    setObjectName(QStringLiteral("frmMensaje"));
    setWindowTitle(QStringLiteral("Veltramox"));
    setWindowModality(Qt::ApplicationModal);
    // An accepted close also deletes the window, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    repintado_ = new Repintado(this, [this] { Pintar(); });

    auto *raiz = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    semaforo = new Semaforo(this);
    arriba->addWidget(semaforo);
    lblMensaje = new QLabel(this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setFont(FuenteGrande(34));
    lblMensaje->setWordWrap(true);
    lblMensaje->setMinimumWidth(760);
    arriba->addWidget(lblMensaje, 1);
    raiz->addLayout(arriba);
    auto *rpm = new QHBoxLayout;
    lblObjetivo = new QLabel(this);
    lblObjetivo->setObjectName(QStringLiteral("lblObjetivo"));
    lblObjetivo->setFont(FuenteGrande(28, false));
    txtActual = new QLineEdit(this);
    txtActual->setObjectName(QStringLiteral("txtActual"));
    txtActual->setReadOnly(true);
    txtActual->setFont(FuenteGrande(64));
    txtActual->setAlignment(Qt::AlignRight);
    txtActual->setFixedWidth(260);
    lblUnidad = new QLabel(QStringLiteral("RPM"), this);
    lblUnidad->setFont(FuenteGrande(28));
    rpm->addWidget(lblObjetivo, 1);
    rpm->addWidget(txtActual);
    rpm->addWidget(lblUnidad);
    raiz->addLayout(rpm);
    chkAutomatico = ConTag(new QCheckBox(QStringLiteral("Desactivar Inicio automatico"), this), txt::kChkAutomatico);
    chkAutomatico->setObjectName(QStringLiteral("chkAutomatico"));
    chkWarmup = ConTag(new QCheckBox(QStringLiteral("No volver a ver este mensaje"), this), txt::kChkWarmup);
    chkWarmup->setObjectName(QStringLiteral("chkWarmup"));
    auto *ayuda = ConTag(new QLabel(QStringLiteral("F5, Intro o el bot\u00f3n del equipo: seguir    Esc: volver"), this), txt::kLblMensajeKeys);
    ayuda->setWordWrap(true);
    ayuda->setFont(FuenteGrande(20, false));
    for (QWidget *w : {static_cast<QWidget *>(chkAutomatico), static_cast<QWidget *>(chkWarmup)}) {
        w->setFont(FuenteGrande(22, false));
        // Every key belongs to the window: it is the button.
        w->setFocusPolicy(Qt::NoFocus);
        raiz->addWidget(w);
    }
    raiz->addWidget(ayuda);
    setFocusPolicy(Qt::StrongFocus);

    // Ticking clears the setting at once, while the message is still up; unticking does not bring
    // the earlier value back.
    connect(chkAutomatico, &QCheckBox::toggled, this, [this](bool b) {
        if (b)
            n.g.automatico = 0;
    });
    connect(chkWarmup, &QCheckBox::toggled, this, [this](bool b) {
        if (b)
            n.g.warmup = 0;
    });
    Timer1.setSingleShot(true);
    Timer1.setInterval(kCierreMs);
    // The message number is checked again here, so a timeout can close only message 1 and not a
    // message 2 that has taken its place.
    connect(&Timer1, &QTimer::timeout, this, [this] {
        if (mensaje == 1)
            close();
    });
}

void frmMensaje::Mostrar(int m)
{
    mensaje = m;
    AplicarTextos(n.idioma, this);
    // Message 2 comes in two forms: with automatic start on it shows the light and the automatic
    // text, otherwise the below-speed text without the light. Both show the target and the current
    // speed.
    const bool automatico = m == 2 && n.g.automatico;
    if (m == 1) {
        lblMensaje->setText(n.T(txt::kMsgWarmup));
        // Starting a timer that already runs begins the full 5 s again.
        Timer1.start();
    } else {
        Timer1.stop();
        lblMensaje->setText(automatico ? n.T(txt::kMsgAutoStart) : n.T(txt::kMsgBelowRpm));
    }
    semaforo->setVisible(automatico);
    lblObjetivo->setVisible(m == 2);
    txtActual->setVisible(m == 2);
    lblUnidad->setVisible(m == 2);
    chkAutomatico->setVisible(m == 2);
    lblObjetivo->setText(n.T(txt::kLblObjetivo).arg(n.g.auto_rpm));
    // Values and visibility are settled before adjustSize, because hidden widgets take no room in
    // the layout and the window should fit what is really shown.
    Pintar();
    adjustSize();
    show();
    activateWindow();
    setFocus();
}

void frmMensaje::Refrescar() { repintado_->Pedir(); }

void frmMensaje::Pintar()
{
    const ControlEnsayo &c = *n.control;
    semaforo->setVerde(c.semaforo_verde);
    const QString t = QString::number(c.txtActual);
    if (txtActual->text() != t)
        txtActual->setText(t);
}

void frmMensaje::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // Set before close(), because closeEvent calls MensajeCerrado at once and the run control
        // must find the flag already there.
        n.control->cancelado = true;
        close();
        return;
    }
    // F5 is the run key of the program and of the live screen beneath; Enter answers the
    // message. Other keys (a space bar hit while reaching for the bike, a menu shortcut) start
    // nothing; repeats of a held key are no press either.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    // Key_Enter is the one on the keypad. The modifier mask above leaves out Qt's keypad modifier,
    // so that key counts too.
    const bool boton = e->key() == Qt::Key_F5 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (e->isAutoRepeat() || !boton || mods != Qt::NoModifier)
        return;
    n.control->BotonPulsado();
}

void frmMensaje::reject()
{
    // Marks the run as cancelled and goes through close(), so that a dismissal coming from QDialog
    // ends in closeEvent like the others.
    n.control->cancelado = true;
    close();
}

void frmMensaje::CerrarDesdeNucleo()
{
    // Must come before close(): it is what keeps closeEvent from calling back into the run control
    // that is closing the window.
    cerrado_ = true;
    close();
}

void frmMensaje::closeEvent(QCloseEvent *e)
{
    Timer1.stop();
    if (chkWarmup->isChecked())
        n.g.warmup = 0;
    if (!cerrado_) {
        // Set before the call, so that a second close arriving during MensajeCerrado is not
        // reported again.
        cerrado_ = true;
        n.control->MensajeCerrado();
    }
    // Accepted here without QDialog::closeEvent, which would call reject() and turn a plain close,
    // such as the timed one, into a cancelled run.
    e->accept();
}

} // namespace qx4
