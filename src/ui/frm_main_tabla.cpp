// The main window's test table `grd` and the detail panel `fraDetalle`.
#include "ui/frm_main.h"
#include "ui/rotulo.h"

#include "base/numbers.h"
#include "base/textos.h"
#include "compute/cero_retardo.h"
#include "compute/normas.h"
#include "compute/units.h"
#include "plot/plot.h"
#include "runs/resumen_fila.h"
#include "runs/test_file.h"
#include "runs/test_table.h"
#include "ui/frm_comment.h"
#include "ui/iconos.h"
#include "ui/modelo_ensayos.h"
#include "ui/numeric_filter.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace qx4 {

namespace {

// Twips of the table's layout to pixels of this screen's type size.
int AnchoPx(int twips) { return twips * 4 / 45; } // 1/15 px per twip, a third wider for the type

// The Delete key of the table deletes the current test's file (after asking).
class TeclasTabla : public QObject {
public:
    // The callback is handed in so that the filter knows nothing of the window. The parent given
    // here owns the filter and deletes it.
    TeclasTabla(QObject *padre, std::function<void()> borrar) : QObject(padre), borrar_(std::move(borrar)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
            borrar_();
            // Returning true swallows the key, so the table does not act on Delete as well; every
            // other event goes on to it.
            return true;
        }
        return false;
    }

private:
    std::function<void()> borrar_;
};

QString TextoNorma(const Nucleo &n)
{
    // An empty caption in the chosen language falls back to the English text, so the tooltips do
    // not start with a bare space.
    const QString t = n.idioma.Caption(txt::kLblNorma);
    return t.isEmpty() ? QStringLiteral("Correction standard:") : t;
}

// What corrected a row's power and torque, and which evaluation found its peaks.
QString ConsejoCorreccion(const Nucleo &n, int fila)
{
    // The row indexes filas directly and is not checked here, so callers must pass a row that
    // exists; MostrarDetalle asks EsFila first.
    QString t = TextoNorma(n) + u' ' + TextoCorreccion(CorreccionDeFila(n, fila)) + QStringLiteral("; ") +
                TextoEvaluacion(n, n.tabla->filas[size_t(fila)].resumen.cero_retardo);
    // What the evaluation left out or cannot give.
    const QString notas = NotasEnsayo(n, fila);
    // Notes go on a line of their own, and without any the tooltip stays at one line.
    if (!notas.isEmpty())
        t += u'\n' + notas;
    return t;
}

} // namespace

void frmMain::CrearTabla()
{
    // The model is given the table itself and a callback for the tooltip text, so n and this
    // window have to outlive it.
    modelo_ = new ModeloEnsayos(*n.tabla, [this](int fila) { return ConsejoCorreccion(n, fila); }, this);
    grd_ = new QTableView(this);
    grd_->setModel(modelo_);
    grd_->setObjectName(QStringLiteral("grd"));
    grd_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd_->setSelectionMode(QAbstractItemView::SingleSelection);
    grd_->verticalHeader()->setVisible(false);
    grd_->verticalHeader()->setDefaultSectionSize(28);
    grd_->horizontalHeader()->setHighlightSections(false);
    grd_->setContextMenuPolicy(Qt::CustomContextMenu);
    grd_->setTabKeyNavigation(false); // Tab and Enter move on to the next control
    grd_->setIconSize(QSize(18, 18));
    QFont f = grd_->font();
    f.setPointSizeF(f.pointSizeF() + 0.5);
    grd_->setFont(f);
    // The view counts rows from 0 while TablaEnsayos keeps its headings in row 0, so a click on
    // the top line is row 1. The same + 1 and - 1 appear wherever the two meet.
    connect(grd_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &i) { AlPulsarCelda(i.row() + 1, i.column()); });
    // The first click of a double click has already passed through AlPulsarCelda, which makes the
    // row current before the channels are opened.
    connect(grd_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) {
        TmrSave->stop();
        if (QAction *a = Accion(QStringLiteral("mnVerCanales")))
            a->trigger();
    });
    // The row under the pointer is made current before the menu opens, because Remove, Delete and
    // Properties act on ensayo_actual. Clicks below the last row open nothing.
    connect(grd_, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const QModelIndex i = grd_->indexAt(p);
        if (!i.isValid() || !n.tabla->EsFila(i.row() + 1))
            return;
        n.tabla->ensayo_actual = i.row() + 1;
        n.tabla->fila_actual = i.row() + 1;
        n.tabla->MostrarDetalle();
        ActualizarVista();
        // The point comes in the viewport's coordinates, which start below the column headings, so
        // the viewport has to do the mapping.
        PopupEnsayo(grd_->viewport()->mapToGlobal(p));
    });
    // The filter is a child of the table and goes with it.
    grd_->installEventFilter(new TeclasTabla(grd_, [this] { mnBorrar_Click(); }));
}

void frmMain::RefrescarTabla()
{
    const TablaEnsayos &t = *n.tabla;
    const QSignalBlocker b(grd_);
    // Painting is off until the end, so the refresh, the widths and the selection appear in one
    // step.
    grd_->setUpdatesEnabled(false);
    modelo_->Refrescar();
    // The layout's widths are applied when they change (start-up, configuration), so that a
    // column the operator widened stays as it is between refreshes.
    QStringList anchos;
    for (int w : t.anchos)
        anchos << QString::number(w);
    // The widths joined by commas are kept on the widget as a fingerprint. At the first call the
    // property is empty and differs, so the widths are applied; later calls skip the loop until
    // the layout changes.
    if (grd_->property("anchos").toString() != anchos.join(u',')) {
        grd_->setProperty("anchos", anchos.join(u','));
        for (int c = 0; c < kNumColumnas; ++c) {
            // A width of 0 hides the column. Otherwise 1500 twips give 1500 * 4 / 45 = 133 pixels,
            // and the selection column gets at least 26, so 200 twips become 26 there and not 17.
            const int w = t.anchos[size_t(c)];
            grd_->setColumnHidden(c, w == 0);
            if (w > 0)
                grd_->setColumnWidth(c, std::max(AnchoPx(w), c == col_sel ? 26 : 0));
        }
    }
    if (t.EsFila(t.fila_actual))
        grd_->selectRow(t.fila_actual - 1);
    else
        grd_->clearSelection();
    grd_->setUpdatesEnabled(true);
}

void frmMain::CrearDetalle()
{
    fraDetalle_ = ConTag(new QGroupBox(QStringLiteral("Detalle del ensayo"), this), txt::kFraDetalle);
    fraDetalle_->setObjectName(QStringLiteral("fraDetalle"));
    fraDetalle_->setVisible(false);
    auto *g = new QGridLayout(fraDetalle_);
    g->setContentsMargins(6, 6, 6, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    // Two columns of label and box; the name, the comment and the date span the width.
    int fila = 0, lado = 0;
    // Makes label and box number i and places them. A wide pair first closes a half-filled row so
    // that it does not overlap it; a narrow pair takes columns 0-1 or 2-3 and moves down after the
    // right one.
    auto poner = [&](int i, bool ancho) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblEnsayo%1").arg(i));
        auto *t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtEnsayo%1").arg(i));
        lblEnsayo_[size_t(i)] = l;
        txtEnsayo_[size_t(i)] = t;
        if (ancho) {
            if (lado)
                ++fila, lado = 0;
            g->addWidget(l, fila, 0);
            g->addWidget(t, fila, 1, 1, 3);
            ++fila;
            return;
        }
        g->addWidget(l, fila, lado * 2);
        g->addWidget(t, fila, lado * 2 + 1);
        if (++lado == 2)
            ++fila, lado = 0;
    };
    for (int i : {1, 2, 3})
        poner(i, true);
    // The order here is the order on screen and differs from the column numbers. Number 7 gets no
    // box, so its pointers stay null and the loops over 1 to 15 have to test for that.
    for (int i : {4, 5, 6, 8, 9, 15, 10, 11, 12})
        poner(i, false);
    // The nine narrow pairs fill rows 3 to 7 and leave row 7 half empty, so box 13 starts on row 8
    // and box 14 on row 9, and fila ends at 10.
    poner(13, true);
    poner(14, true);
    // These four labels get names of their own in place of the numbered ones; their captions come
    // from the units and not from the table's headings.
    lblEnsayo_[2]->setObjectName(QStringLiteral("lblPOT"));
    lblEnsayo_[3]->setObjectName(QStringLiteral("lblPAR"));
    lblEnsayo_[10]->setObjectName(QStringLiteral("lblTemp"));
    lblEnsayo_[12]->setObjectName(QStringLiteral("lblPresion"));

    // The comment opens in a larger editor; the ratio can be worked out from the test.
    auto *cmdComments = new QPushButton(QStringLiteral("..."), this);
    cmdComments->setObjectName(QStringLiteral("cmdComments"));
    cmdComments->setFixedWidth(36);
    // Both wide rows are already counted, so fila - 2 is 8, the row of box 13. Adding another row
    // before this line would move the button away from its box.
    g->addWidget(cmdComments, g->indexOf(txtEnsayo_[13]) >= 0 ? fila - 2 : fila, 4);
    connect(cmdComments, &QPushButton::clicked, this, &frmMain::cmdComments_Click);
    auto *cmdRatio = new QToolButton(this);
    cmdRatio->setObjectName(QStringLiteral("cmdRecalcularRatio"));
    cmdRatio->setText(QStringLiteral("\u21bb"));
    ConTag(cmdRatio, txt::kTipRatioFromTest)->setToolTip(QStringLiteral("Recalcular"));
    int rr, rc, rs, cs;
    // The grid is asked where the ratio box ended up, so its button follows if the order of the
    // boxes changes.
    g->getItemPosition(g->indexOf(txtEnsayo_[9]), &rr, &rc, &rs, &cs);
    g->addWidget(cmdRatio, rr, 4);
    connect(cmdRatio, &QToolButton::clicked, this, [this] {
        n.tabla->RatioAutomatico();
        NotarFicheros();
        ActualizarVista();
    });

    chkNorma_ = ConTag(new QCheckBox(QString::fromUtf8("Compensación temperatura"), this), txt::kChkNorma);
    chkNorma_->setObjectName(QStringLiteral("chkNorma"));
    chkCilindrada_ = ConTag(new QCheckBox(QString::fromUtf8("Compensación cilindrada"), this), txt::kChkCilindrada);
    chkCilindrada_->setObjectName(QStringLiteral("chkCilindrada"));
    g->addWidget(chkNorma_, fila, 0, 1, 2);
    g->addWidget(chkCilindrada_, fila, 2, 1, 3);
    // clicked comes from the user and not from setChecked, so ticking the box from code does not
    // start a redraw. The setting is stored first because AplicarCompensaciones reads it.
    connect(chkNorma_, &QCheckBox::clicked, this, [this](bool on) {
        n.g.chkNorma = on ? 1 : 0;
        AplicarCompensaciones();
        RedibujarTodo();
    });
    connect(chkCilindrada_, &QCheckBox::clicked, this, [this](bool on) {
        n.g.chkCilindrada = on ? 1 : 0;
        AplicarCompensaciones();
        RedibujarTodo();
    });

    for (int i = 1; i <= 15; ++i) {
        QLineEdit *t = txtEnsayo_[size_t(i)];
        if (!t)
            continue;
        if (TablaEnsayos::CajaSoloLectura(i))
            BloquearCampo(t, true);
        // Every box but the name, the comment and the date takes numbers only.
        if (i != col_nombre && i != col_comentarios && i != col_fecha)
            FiltroTeclaNumerica(t);
        // textEdited fires for typing but not for setText, so filling the boxes from the table
        // does not count as an edit.
        connect(t, &QLineEdit::textEdited, this, [this] { CambioDetalle(); });
        // editingFinished comes with Enter and again when the box loses focus. EditarCaja clears
        // the edited flag on the first, so the second stores nothing.
        connect(t, &QLineEdit::editingFinished, this, [this, i] { EditarCaja(i); });
    }
}

void frmMain::AplicarCompensaciones()
{
    // Unticked compensations lock the inputs they would use.
    const bool norma = n.g.chkNorma != 0, cil = n.g.chkCilindrada != 0;
    for (int i : {col_temp, col_humedad, col_presion})
        BloquearCampo(txtEnsayo_[size_t(i)], !norma);
    // The second condition keeps col_ieq locked in this loop whatever the tick says; the last
    // lines of the method may open it again.
    for (int i : {col_cc, col_ieq})
        BloquearCampo(txtEnsayo_[size_t(i)], !cil || (i == col_ieq));
    // This step adds locks and does not lift any, so boxes locked once stay as they are when the
    // flag is off.
    if (n.unidades->campos_vehiculo_bloqueados)
        for (int i : {col_ratio, col_max_vel, col_peso})
            BloquearCampo(txtEnsayo_[size_t(i)], true);
    // Has to come after the loop that locks this box, or its effect would be undone.
    if (cil && !TablaEnsayos::CajaSoloLectura(col_ieq))
        BloquearCampo(txtEnsayo_[col_ieq], false);
}

void frmMain::TomarDetalle()
{
    const TablaEnsayos &t = *n.tabla;
    // As long as the table has not shown a detail anew, the texts and the edited flag stay, so a
    // plain refresh does not lose what is being typed.
    if (t.detalle_mostrado == detalle_visto_)
        return;
    detalle_visto_ = t.detalle_mostrado;
    // A newly shown detail replaces the copied texts, and an edit begun on the former one no
    // longer counts.
    textos_detalle_ = t.TextosDetalle(t.fila_detalle);
    detalle_editado_ = false;
}

void frmMain::CambioDetalle()
{
    if (!n.g.ocupado)
        detalle_editado_ = true;
}

void frmMain::MostrarDetalle()
{
    const TablaEnsayos &t = *n.tabla;
    TomarDetalle();
    for (int i = 1; i <= 15; ++i) {
        QLineEdit *e = txtEnsayo_[size_t(i)];
        // The box with the focus is left alone, so a refresh cannot overwrite half-typed text.
        if (!e || e->hasFocus())
            continue;
        const QSignalBlocker b(e);
        if (e->text() != textos_detalle_[size_t(i)])
            e->setText(textos_detalle_[size_t(i)]);
        // Long texts are shown from their beginning and not from their end.
        e->setCursorPosition(0);
    }
    lblEnsayo_[1]->setText(t.Celda(0, col_nombre));
    lblEnsayo_[2]->setText(n.unidades->caption_lblPOT);
    lblEnsayo_[3]->setText(n.unidades->caption_lblPAR);
    for (int i : {4, 5, 6, 8, 9, 11, 13, 14, 15})
        lblEnsayo_[size_t(i)]->setText(t.Celda(0, i));
    lblEnsayo_[10]->setText(n.unidades->caption_lblTemp);
    lblEnsayo_[12]->setText(n.unidades->caption_lblPresion);
    const QString consejo = t.EsFila(t.fila_actual) ? ConsejoCorreccion(n, t.fila_actual) : QString();
    txtEnsayo_[col_pot_max]->setToolTip(consejo);
    txtEnsayo_[col_par_max]->setToolTip(consejo);
    chkNorma_->setToolTip(TextoNorma(n) + u' ' + NombreNorma(NormaDeAjuste(n.g.norma)));
}

void frmMain::EditarCaja(int caja)
{
    QLineEdit *e = txtEnsayo_[size_t(caja)];
    TablaEnsayos &t = *n.tabla;
    // Must come before the edited flag is tested. If the table has moved to another row since the
    // typing, this clears the flag and the old text is not stored in the new row.
    TomarDetalle();
    if (n.g.ocupado || !e || e->isReadOnly() || !detalle_editado_ || !t.EsFila(t.fila_actual))
        return;
    // Cleared before the edit is stored, so that a further editingFinished for the same text is
    // ignored.
    detalle_editado_ = false;
    // A ratio that reads as 0 takes the path that refreshes everything. It is worked out now
    // because the box gets the stored text further down.
    const bool ratio_auto = caja == col_ratio && Val(e->text()) == 0;
    // One edit can change other values too; the returned numbers name the boxes whose texts must
    // be read again.
    const std::vector<int> cajas = t.EditarDetalle(caja, e->text());
    TomarDetalle();
    if (!cajas.empty()) {
        const std::array<QString, 16> fila = t.TextosDetalle(t.fila_actual);
        for (int c : cajas)
            textos_detalle_[size_t(c)] = fila[size_t(c)];
    }
    {
        const QSignalBlocker b(e);
        // The box shows the text as the table holds it, which may differ from what was typed.
        e->setText(textos_detalle_[size_t(caja)]);
    }
    if (ratio_auto) {
        NotarFicheros();
        ActualizarVista();
        return;
    }
    if (t.guardado_pendiente)
        ArrancarTmrSave();
    RefrescarTabla();
}

void frmMain::ArrancarTmrSave()
{
    n.tabla->guardado_pendiente = true;
    // Starting a running timer begins its interval again, so a series of quick edits is saved
    // once, after the last of them.
    TmrSave->start();
}

void frmMain::NotarFicheros()
{
    // Rows with edits not yet saved keep the stamp of the file as it was read.
    const TablaEnsayos &t = *n.tabla;
    for (int r = 1; r <= t.num_ensayos; ++r) {
        const QString f = t.Celda(r, col_fichero);
        // A marked row keeps its older time on purpose: taking the current one would hide a change
        // another program made in the meantime. Keys are absolute paths, as in AlTmrSave.
        if (!f.isEmpty() && t.Celda(r, col_modificado).isEmpty())
            sellos_.insert(QFileInfo(f).absoluteFilePath(), QFileInfo(f).lastModified());
    }
}

void frmMain::AlTmrSave()
{
    TablaEnsayos &t = *n.tabla;
    // A save goes through the working matrix, which a recording run is filling: the edits keep
    // their marks and the timer tries again a second later, until the run has stopped.
    if (n.g.grabando) {
        ArrancarTmrSave();
        return;
    }
    // A file that went away since it was listed is written again from the copy in memory; one
    // that another program changed is only replaced when the user says so.
    QStringList idos;
    QList<int> retenidas;
    for (int r = 1; r <= t.num_ensayos; ++r) {
        const QString f = t.Celda(r, col_fichero);
        // Only rows with unsaved changes and a file of their own are looked at.
        if (t.Celda(r, col_modificado).isEmpty() || f.isEmpty())
            continue;
        const QFileInfo fi(f);
        if (!fi.exists()) {
            // A missing file is reported but not held back, so the save below writes it again.
            idos << f;
            continue;
        }
        // The question is put when a recorded time exists and differs from the one on disk. A file
        // without a recorded time is written without asking.
        const auto s = sellos_.constFind(fi.absoluteFilePath());
        if (s != sellos_.cend() && *s != fi.lastModified()
            && !n.avisos->Pregunta(f + QStringLiteral(" was changed on disk by another program since it was "
                                                      "opened. Replace it with the test as listed here?"),
                                   n.T(txt::kStWriting), Icono::Pregunta))
            retenidas << r;
    }
    if (!idos.isEmpty())
        n.avisos->Mensaje(QStringLiteral("These test files were deleted or moved since they were opened; "
                                         "they are written again from the tests in the list:\n")
                              + idos.join(u'\n'),
                          n.T(txt::kStWriting), Icono::Aviso);
    // A row kept back is not written now; it keeps its mark, so its edits are not lost.
    for (int r : std::as_const(retenidas))
        t.Celda(r, col_modificado).clear();
    // With rows 2 and 5 marked and the user refusing row 5, that mark is off during this call and
    // set again right after, so row 5 does not look modified to the save.
    t.TickGuardado();
    for (int r : std::as_const(retenidas))
        t.Celda(r, col_modificado) = QStringLiteral("*");
    // The marks must be back by now: a row held back is then skipped, keeps its old time, and the
    // user is asked again at the next save.
    NotarFicheros();
    ActualizarVista();
}

void frmMain::AlPulsarCelda(int fila, int col)
{
    if (n.g.ocupado)
        return;
    const bool marca = col == col_sel;
    // A click on the selection column stops a waiting save while the table handles it. If a save
    // is still pending afterwards, the timer starts again with its full interval.
    if (marca)
        TmrSave->stop();
    n.tabla->PulsarCelda(fila, col);
    if (marca && n.tabla->guardado_pendiente)
        ArrancarTmrSave();
    ActualizarVista();
}

void frmMain::cmdComments_Click()
{
    TablaEnsayos &t = *n.tabla;
    if (!t.EsFila(t.fila_actual))
        return;
    QLineEdit *caja = txtEnsayo_[col_comentarios];
    QString texto = caja->text();
    // The comment is kept on one line with '|' between its lines: "a|b" opens in the editor as two
    // lines and is joined again afterwards.
    texto.replace(u'|', QStringLiteral("\r\n"));
    n.g.ventana_abierta = -1;
    const bool ok = frmComment::Editar(n, this, texto);
    // Reset whether the user accepted or cancelled.
    n.g.ventana_abierta = 0;
    if (ok) {
        // The pair has to be replaced before the lone '\n'; the other way round each line would
        // keep a stray '\r' before its '|'.
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
        texto.replace(u'\n', u'|');
        if (texto != caja->text()) {
            caja->setText(texto);
            // setText does not emit textEdited, so the edit is marked by hand; without the mark
            // EditarCaja would return without storing it.
            CambioDetalle();
        }
    }
    // Stored as a detail edit, as Enter in the box would store it.
    EditarCaja(col_comentarios);
}

} // namespace qx4
