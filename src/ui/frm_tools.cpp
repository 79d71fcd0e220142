/*
 * Edits the two filters and the inertia of the current table row, and calls the redibujar hook
 * after each change. Every showing runs Cargar, which copies the settings and the row's inertia
 * into the widgets with cargando set, so that the signals this causes are not taken for edits.
 * After that the slider handlers write straight to the shared settings, while the inertia goes
 * through FijarInerciaEnsayo.
 */
#include "ui/frm_tools.h"

#include "app/configuracion.h"
#include "app/core.h"
#include "base/numbers.h"
#include "base/textos.h"
#include "runs/test_table.h"
#include "ui/numeric_filter.h"
#include "ui/soltar_hijos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace qx4 {

frmTools::frmTools(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmTools"));
    setProperty("Tag", txt::kFrmTools);
    setWindowTitle(QStringLiteral("Tools"));
    QFont f = font();
    // A fifth larger than the default but at least 11 points: 9 becomes 11, 10 becomes 12.
    f.setPointSizeF(std::max(11.0, f.pointSizeF() * 1.2));
    setFont(f);

    auto slider = [this](const char *nombre, int min) {
        auto *s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(QString::fromLatin1(nombre));
        // The configuration dialog accepts the acceleration filter from 0 and the speed
        // filter from 2, both up to 50.
        s->setRange(min, 50);
        s->setPageStep(5);
        s->setMinimumWidth(320);
        return s;
    };
    sFiltroa = slider("sFiltroa", 0);
    sfiltrov = slider("sfiltrov", 2);
    lblFiltroa = new QLabel(this);
    lblFiltroa->setObjectName(QStringLiteral("lblFiltroa"));
    lblFiltrov = new QLabel(this);
    lblFiltrov->setObjectName(QStringLiteral("lblFiltrov"));
    for (QLabel *l : {lblFiltroa, lblFiltrov}) {
        QFont g = l->font();
        g.setPointSizeF(g.pointSizeF() * 1.6);
        g.setBold(true);
        l->setFont(g);
        l->setMinimumWidth(60);
    }
    txtInertia = new QLineEdit(this);
    txtInertia->setObjectName(QStringLiteral("txtInertia"));
    cmdRedibujar = new QPushButton(QStringLiteral("Redibujar"), this);
    cmdRedibujar->setObjectName(QStringLiteral("cmdRedibujar"));
    cmdRedibujar->setProperty("Tag", txt::kCmdRedibujar);
    // Otherwise Enter in the inertia box would also click this button and redraw a second time.
    cmdRedibujar->setAutoDefault(false);

    auto *g = new QGridLayout(this);
    auto etiqueta = [this](const char *nombre, const char *texto, int tag) {
        auto *l = new QLabel(QString::fromUtf8(texto), this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setProperty("Tag", tag);
        return l;
    };
    g->addWidget(etiqueta("lblTFiltroa", "Filtro aceleración:", txt::kLblFiltroA), 0, 0);
    g->addWidget(sFiltroa, 0, 1);
    g->addWidget(lblFiltroa, 0, 2);
    g->addWidget(etiqueta("lblTFiltrov", "Filtro velocidad:", txt::kLblFiltroV), 1, 0);
    g->addWidget(sfiltrov, 1, 1);
    g->addWidget(lblFiltrov, 1, 2);
    g->addWidget(etiqueta("lblInertia", "Inertia of test:", txt::kLblInertia), 2, 0);
    g->addWidget(txtInertia, 2, 1);
    g->addWidget(cmdRedibujar, 3, 1, 1, 2, Qt::AlignRight);

    // Both events of a slider (a step and a drag) end in valueChanged.
    connect(sFiltroa, &QSlider::valueChanged, this, [this](int v) {
        // Cargar's setValue emits valueChanged as well. The visibility test alone would not stop
        // it, since Qt already counts the window as visible while showEvent runs.
        if (cargando || !isVisible())
            return;
        n.g.filtro = float(v);
        lblFiltroa->setText(QString::number(v));
        Redibujar();
    });
    connect(sfiltrov, &QSlider::valueChanged, this, [this](int v) {
        if (cargando || !isVisible())
            return;
        n.g.filtrov = float(v);
        lblFiltrov->setText(QString::number(v));
        Redibujar();
    });
    FiltroTeclaNumerica(txtInertia);
    connect(txtInertia, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and again when the box loses the focus. The modified
        // flag, set by typing and cleared by setText, lets only a real edit through.
        if (cargando || !txtInertia->isModified())
            return;
        // Cleared before the work below, so that a change of focus during the redraw does not
        // store the value again.
        txtInertia->setModified(false);
        FijarInerciaEnsayo(n, txtInertia->text());
        Redibujar();
    });
    connect(cmdRedibujar, &QPushButton::clicked, this, &frmTools::Redibujar);
}

frmTools::~frmTools() { SoltarHijos(this); }

void frmTools::Cargar()
{
    // Stays set until all widgets are filled; an early return added in between would leave the
    // controls without effect.
    cargando = true;
    AplicarTextos(n.idioma, this);
    if (n.T(txt::kFrmTools).isEmpty())
        setWindowTitle(QStringLiteral("Tools"));
    // The slider holds whole numbers within its range, the label shows the setting itself: a
    // filter of 7.4 puts the slider on 7, and a speed filter of 1 puts it on 2. Loading does not
    // alter the setting; only a later move of the slider stores a whole number.
    sFiltroa->setValue(int(std::lround(n.g.filtro)));
    lblFiltroa->setText(TextoCorto(n.g.filtro));
    sfiltrov->setValue(int(std::lround(n.g.filtrov)));
    lblFiltrov->setText(TextoCorto(n.g.filtrov));
    const TablaEnsayos &t = *n.tabla;
    // The row is checked before it is used as an index; without a current row the box stays empty.
    txtInertia->setText(t.EsFila(t.fila_actual) ? TextoCorto(t.filas[size_t(t.fila_actual)].Inercia()) : QString());
    txtInertia->setModified(false);
    cargando = false;
}

void frmTools::showEvent(QShowEvent *e)
{
    // Loaded at each showing, so a window opened again reflects settings changed elsewhere in the
    // meantime.
    Cargar();
    QDialog::showEvent(e);
}

void frmTools::Redibujar()
{
    // Calling an empty std::function throws, so without a hook the change is stored and nothing is
    // redrawn.
    if (redibujar)
        redibujar();
}

} // namespace qx4
