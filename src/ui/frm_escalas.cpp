/*
 * Edits the eight scale fields and the Manual box, and passes them to the core's scale variables.
 * The constructor lays out fields 0 to 4 under X and 5 to 7 under Y, then calls Cargar to fill
 * them. Redibujar goes the other way: it collects the texts, applies them, has the curves redrawn
 * and loads the fields again. The dialog holds texts only; LeerEscalas and AplicarEscalas stand
 * between them and the core.
 */
#include "ui/frm_escalas.h"
#include "ui/rotulo.h"

#include "app/core.h"
#include "base/textos.h"
#include "compute/units.h"
#include "plot/manual_scales.h"
#include "plot/plot.h"
#include "ui/numeric_filter.h"
#include "ui/soltar_hijos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx4 {

frmEscalas::frmEscalas(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmEscalas"));
    setWindowTitle(QStringLiteral("Escalas"));
    setProperty("Tag", txt::kFrmEscalas);
    setModal(false);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    setFont(f);

    auto *datos = ConTag(new QGroupBox(QStringLiteral("Datos de la escala"), this), txt::kFraDatos);
    datos->setObjectName(QStringLiteral("fraDatos"));
    auto *escala_x = ConTag(new QGroupBox(QStringLiteral("Escala X"), datos), txt::kFraEscalaX);
    escala_x->setObjectName(QStringLiteral("fraEscalaX"));
    auto *escala_y = ConTag(new QGroupBox(QStringLiteral("Escala Y"), datos), txt::kFraEscalaY);
    escala_y->setObjectName(QStringLiteral("fraEscalaY"));
    auto *gx = new QGridLayout(escala_x);
    auto *gy = new QGridLayout(escala_y);
    for (int i = 0; i < kCamposEscala; ++i) {
        QGroupBox *marco = i < 5 ? escala_x : escala_y;
        QGridLayout *g = i < 5 ? gx : gy;
        // Rows start again at 0 in the second group: field 6 goes to row 1 of the Y group.
        const int fila = i < 5 ? i : i - 5;
        auto *etiqueta = new QLabel(QString::fromLatin1(kEtiquetasEscala[i]), marco);
        etiqueta->setObjectName(QStringLiteral("lblCampo%1").arg(i));
        // The power field is named by the power unit (set at load); the others by their text.
        static const int tags[kCamposEscala] = {txt::kHdrTime, txt::kLblCampo1, txt::kLblCampo2, txt::kLblCampo3,
                                                txt::kLblCampo4, 0, txt::kRptTorque, txt::kOptX2};
        // A zero means no text number: label 5 gets no Tag, since Cargar writes the power unit
        // into it.
        if (tags[i])
            etiqueta->setProperty("Tag", tags[i]);
        lblCampo[size_t(i)] = etiqueta;
        auto *caja = new QLineEdit(marco);
        caja->setObjectName(QStringLiteral("txtCampo%1").arg(i));
        caja->setProperty("Index", i);
        caja->setAlignment(Qt::AlignRight);
        caja->setMinimumWidth(120);
        etiqueta->setBuddy(caja);
        FiltroTeclaNumerica(caja);
        g->addWidget(etiqueta, fila, 0);
        g->addWidget(caja, fila, 1);
        txtCampo[size_t(i)] = caja;
        // textChanged fires for setText as well as for typing.
        connect(caja, &QLineEdit::textChanged, this, [this] { cambiado = true; });
        // Left, a field shows the plain number it reads as.
        connect(caja, &QLineEdit::editingFinished, this,
                [caja] { caja->setText(NormalizarCampoEscala(caja->text())); });
    }
    gy->setRowStretch(3, 1);
    auto *hd = new QHBoxLayout(datos);
    hd->addWidget(escala_x);
    hd->addWidget(escala_y);

    chkManual = ConTag(new QCheckBox(QStringLiteral("Manual"), this), txt::kChkManual);
    chkManual->setObjectName(QStringLiteral("chkManual"));
    cmdRedraw = ConTag(new QPushButton(QStringLiteral("Redibujar"), this), txt::kCmdRedibujar);
    cmdRedraw->setObjectName(QStringLiteral("cmdRedraw"));
    // Without this a push button in a dialog may take Enter pressed in a field as a click.
    cmdRedraw->setAutoDefault(false);
    cmdAceptar = ConTag(new QPushButton(QStringLiteral("&Aceptar"), this), txt::kCmdAceptar);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setAutoDefault(false);
    auto *botones = new QHBoxLayout;
    botones->addWidget(chkManual);
    botones->addStretch();
    botones->addWidget(cmdRedraw);
    botones->addWidget(cmdAceptar);
    auto *l = new QVBoxLayout(this);
    l->addWidget(datos);
    l->addLayout(botones);

    connect(cmdRedraw, &QPushButton::clicked, this, &frmEscalas::Redibujar);
    // The values are applied while the dialog is still open; accept() alone would store nothing.
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        Redibujar();
        accept();
    });

    // Texts first, then Cargar, so the power unit is written after the language has been applied.
    AplicarTextos(n.idioma, this);
    Cargar();
}

frmEscalas::~frmEscalas() { SoltarHijos(this); }

void frmEscalas::Cargar()
{
    // The box is the inverse of the core's flag: ticked means autoscale is off.
    chkManual->setChecked(!n.g.autoscale);
    if (!n.unidades->unidad_pot.isEmpty())
        lblCampo[5]->setText(n.unidades->unidad_pot);
    const CamposEscala c = LeerEscalas(n);
    for (int i = 0; i < kCamposEscala; ++i)
        txtCampo[size_t(i)]->setText(c[size_t(i)]);
}

void frmEscalas::Redibujar()
{
    // All eight texts are gathered before any is applied, because Cargar overwrites the boxes at
    // the end.
    CamposEscala c;
    for (int i = 0; i < kCamposEscala; ++i)
        c[size_t(i)] = txtCampo[size_t(i)]->text();
    // Comes before the test of cambiado, so the fields and the Manual box reach the core even when
    // no redraw follows.
    AplicarEscalas(n, c, chkManual->isChecked());
    if (!cambiado)
        return;
    // Either the receiver redraws or the dialog does, not both, which would draw the curves twice.
    if (isSignalConnected(QMetaMethod::fromSignal(&frmEscalas::Aplicado)))
        Q_EMIT Aplicado();
    else
        n.graficos->RedibujarTodo();
    Cargar();
}

} // namespace qx4
