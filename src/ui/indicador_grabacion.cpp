/*
 * Builds a framed panel of large labels once and then rewrites their texts from the core's live
 * values at each refresh, so the panel holds no readings apart from what its labels show. The
 * refresh counter passed in drives only the blinking dot; the time comes from the recorded
 * samples. Separately, a free function places a window over the main window's left panel, working
 * in screen coordinates and keeping the result on the screen.
 */
#include "ui/indicador_grabacion.h"

#include "base/textos.h"
#include "runs/test_table.h"
#include "app/core.h"
#include "base/channel_table.h"
#include "base/numbers.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "ui/controles_ensayo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace qx4 {

IndicadorGrabacion::IndicadorGrabacion(Nucleo &nucleo, QWidget *padre) : QFrame(padre), n(nucleo)
{
    // The style sheet below selects by object name: with this name the border belongs to the frame
    // alone and is not repeated around each label.
    setObjectName(QStringLiteral("fraGrabando"));
    // Red on black: seen at a glance from the rider's seat.
    setStyleSheet(QStringLiteral("#fraGrabando { background: black; border: 6px solid #e00000; }"
                                 "#fraGrabando QLabel { color: white; background: transparent; }"
                                 "#fraGrabando QLabel#lblREC { color: #ff2020; }"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(16, 10, 16, 10);
    auto *fila = new QHBoxLayout;
    lblREC = new QLabel(QStringLiteral("\u25CF ") + n.T(txt::kLblRecording), this);
    lblREC->setObjectName(QStringLiteral("lblREC"));
    lblREC->setFont(FuenteGrande(72));
    lblTiempo = new QLabel(this);
    lblTiempo->setObjectName(QStringLiteral("lblTiempo"));
    lblTiempo->setFont(FuenteGrande(64));
    lblTiempo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fila->addWidget(lblREC);
    fila->addWidget(lblTiempo, 1);
    raiz->addLayout(fila);

    auto *valores = new QGridLayout;
    // Adds one row, caption left and value right, and returns the value label, which stays empty
    // until the first Refrescar.
    auto lectura = [&](int r, int texto, const QString &nombre) {
        auto *rotulo = new QLabel(n.T(texto), this);
        rotulo->setFont(FuenteGrande(28, false));
        auto *v = new QLabel(this);
        v->setObjectName(nombre);
        v->setFont(FuenteGrande(56));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valores->addWidget(rotulo, r, 0);
        valores->addWidget(v, r, 1);
        return v;
    };
    lblPOT = lectura(0, 168, QStringLiteral("lblPOT"));
    lblPAR = lectura(1, 169, QStringLiteral("lblPAR"));
    lblRPMmotor = lectura(2, 109, QStringLiteral("lblRPMmotor"));
    valores->setColumnStretch(1, 1);
    raiz->addLayout(valores);
}

void IndicadorGrabacion::Refrescar(int64_t refresco)
{
    // A rate of zero or less cannot divide the sample count, so 50 takes its place. With 50 per
    // second, 3750 samples are 75 s.
    const int mps = n.g.muestras_por_segundo > 0 ? n.g.muestras_por_segundo : 50;
    const double s = double(n.vivo().muestra_rodillo) / mps;
    // The dot blinks; the letters stay, so "REC" is never off the screen.
    const bool punto = (refresco / 5) % 2 == 0;
    // The dot changes every five calls: filled for refresco 0 to 4, hollow for 5 to 9.
    lblREC->setText((punto ? QStringLiteral("\u25CF ") : QStringLiteral("\u25CB ")) + n.T(txt::kLblRecording));
    const int minutos = int(s / 60);
    // 75 s gives "1:15.0"; the seconds are padded to four characters, so 65.2 s gives "1:05.2".
    // Minutes are not carried into hours: 3700 s shows as "61:40.0".
    lblTiempo->setText(QStringLiteral("%1:%2").arg(minutos).arg(s - 60.0 * minutos, 4, 'f', 1, QLatin1Char('0')));
    const Computo &c = *n.computo;
    lblPOT->setText(FormatoDecimal(c.potencia_actual, n.canal.Decimales(n.canal.linea_canal2)) + u' '
                    + n.unidades->unidad_pot);
    // Torque at the engine needs the ratio, which a run without one only gets at its stop.
    if (n.g.parmotor && SinRelacion(n, n.tabla->ensayo_actual))
        lblPAR->setText(n.T(txt::kWordNoRatio));
    else
        lblPAR->setText(FormatoDecimal(c.par_actual, n.canal.Decimales(n.canal.linea_canal3)) + u' '
                        + n.unidades->unidad_par);
    lblRPMmotor->setText(QString::number(qRound(n.vivo().valor_rpm)) + QStringLiteral(" RPM"));
}

void ColocarSobreTabla(QWidget *ventana, QWidget *principal)
{
    if (!ventana || !principal)
        return;
    QWidget *panel = principal->findChild<QWidget *>(QStringLiteral("fraIzquierda"));
    // Without a visible panel the zone has no width and lies at the main window's left edge; the
    // zero width is the mark tested below.
    QRect zona = panel && panel->isVisible() ? QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size())
                                             : QRect(principal->mapToGlobal(QPoint(0, 0)), QSize(0, principal->height()));
    // The size hint is used because a window not yet shown may not have its final size.
    const QSize tam = ventana->sizeHint().expandedTo(ventana->minimumSize());
    // Over the panel, top-aligned; it may stand out to the right, never into the middle of the
    // curve area when the panel is wide enough.
    QPoint p = zona.topLeft();
    // Puts the window's right edge at the main window's left edge: with that edge at 800 and a
    // width of 500, x becomes 300.
    if (zona.width() == 0)
        p.rx() -= tam.width();
    if (QScreen *pantalla = principal->screen()) {
        const QRect g = pantalla->availableGeometry();
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow; a window wider than the screen then starts at its left edge. On a screen
        // from 0 to 1919, a width of 500 limits x to 1419.
        p.setX(std::clamp(p.x(), g.left(), std::max(g.left(), g.right() - tam.width())));
        p.setY(std::clamp(p.y(), g.top(), std::max(g.top(), g.bottom() - tam.height())));
    }
    ventana->move(p);
}

} // namespace qx4
