/*
 * Edits the channel table kept in n.canal through a grid of rows and six boxes that show the
 * selected row. Cargar fills the grid, a change of row goes to SeleccionarFila, which copies that
 * channel into the boxes and remembers it in canal_, and leaving a box sends its text through
 * txtDatos_Validate straight into the table in memory. cmdAceptar_Click then writes the table out.
 * The box index doubles as the field number, so the order of the boxes, their captions and the
 * numbers given to EditarCampoCanal must stay in step.
 */
#include "ui/frm_conf_canales.h"

#include "app/configuracion.h"
#include "app/core.h"
#include "base/channel_table.h"
#include "base/numbers.h"
#include "base/textos.h"
#include "ui/numeric_filter.h"
#include "ui/soltar_hijos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qx4 {

namespace {
// The captions by box index; label i also gets the Tag kLblDatos0 + i, so a new order here needs
// the same order in those texts.
const char *const kEtiquetas[6] = {"Clave:", "Nombre:", "Unidades:", "V. max:", "Escala:", "Decimales:"};
} // namespace

frmConfCanales::frmConfCanales(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmConfCanales"));
    setProperty("Tag", txt::kFrmConfCanales);
    setWindowTitle(QStringLiteral("Configuración de canales"));
    QFont f = font();
    f.setPointSizeF(std::max(11.0, f.pointSizeF() * 1.2));
    setFont(f);

    grd = new QTableWidget(this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->setColumnCount(3);
    grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd->setSelectionMode(QAbstractItemView::SingleSelection);
    grd->verticalHeader()->hide();
    grd->horizontalHeader()->setStretchLastSection(true);
    grd->installEventFilter(this);

    auto *g = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtDatos%1").arg(i));
        txtDatos[size_t(i)] = e;
        auto *l = new QLabel(QString::fromUtf8(kEtiquetas[i]), this);
        l->setObjectName(QStringLiteral("lblDatos%1").arg(i));
        l->setProperty("Tag", txt::kLblDatos0 + i);
        l->setBuddy(e);
        g->addWidget(l, i, 0);
        g->addWidget(e, i, 1);
        e->installEventFilter(this);
        if (i >= 3)
            FiltroTeclaNumerica(e);
        if (i > 0)
            connect(e, &QLineEdit::editingFinished, this, [this, i] { txtDatos_Validate(i); });
    }
    txtDatos[0]->setReadOnly(true);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setProperty("Tag", txt::kCmdAceptar);
    cmdAceptar->setAutoDefault(false);
    g->addWidget(cmdAceptar, 6, 1, Qt::AlignRight);
    g->setRowStretch(7, 1);

    auto *h = new QHBoxLayout(this);
    h->addWidget(grd, 3);
    h->addLayout(g, 2);

    connect(grd, &QTableWidget::currentCellChanged, this, [this](int fila, int, int, int) { SeleccionarFila(fila); });
    connect(cmdAceptar, &QPushButton::clicked, this, &frmConfCanales::cmdAceptar_Click);
    resize(820, 560);
    Cargar();
}

// The body runs while the members still exist; QWidget's destructor would delete the child widgets
// after them.
frmConfCanales::~frmConfCanales() { SoltarHijos(this); }

void frmConfCanales::Cargar()
{
    AplicarTextos(n.idioma, this);
    if (n.T(txt::kFrmConfCanales).isEmpty())
        setWindowTitle(QStringLiteral("Configuración de canales"));
    const TablaCanales &t = n.canal;
    // num_canales is the last index, not a count: 5 gives 6 rows, 0 to 5. A value of -1 gives an
    // empty grid, and kMaxCanales caps the rows.
    const int filas = std::max(0, std::min(t.num_canales, kMaxCanales - 1) + 1);
    grd->setRowCount(filas);
    grd->setHorizontalHeaderLabels({QStringLiteral("#"), n.T(txt::kHdrActive), n.T(txt::kHdrName)});
    // Widths in twips: 250, 500 and 3500.
    grd->setColumnWidth(0, 40);
    grd->setColumnWidth(1, 70);
    for (int c = 0; c < filas; ++c) {
        auto put = [&](int col, const QString &s) {
            auto *it = new QTableWidgetItem(s);
            grd->setItem(c, col, it);
            return it;
        };
        put(0, t.codigo_canal[size_t(c)]);
        // The marker of the channels the unit records.
        put(1, !t.codigo_canal[size_t(c)].isEmpty() && n.g.canales.contains(t.codigo_canal[size_t(c)])
                   ? QStringLiteral("\u2714")
                   : QString())
            ->setTextAlignment(Qt::AlignCenter);
        put(2, t.nombre_canal[size_t(c)]);
    }
    if (filas > 0) {
        grd->setCurrentCell(0, 2);
        // On a reload the current cell may already be (0, 2), and then currentCellChanged does not
        // fire; the direct call refreshes the boxes in that case.
        SeleccionarFila(0);
    }
}

void frmConfCanales::SeleccionarFila(int fila)
{
    const TablaCanales &t = n.canal;
    // Row -1 comes when the grid loses its current cell; the boxes and canal_ then keep the
    // previous channel.
    if (fila < 0 || fila > t.num_canales || fila >= kMaxCanales)
        return;
    canal_ = fila;
    const size_t i = size_t(fila);
    txtDatos[0]->setText(t.codigo_canal[i]);
    txtDatos[1]->setText(t.nombre_canal[i]);
    txtDatos[2]->setText(t.unidad_canal[i]);
    txtDatos[3]->setText(TextoCorto(t.vmax_canal[i]));
    txtDatos[4]->setText(TextoCorto(t.factor_canal[i]));
    txtDatos[5]->setText(TextoCorto(t.opcion_canal[i]));
}

void frmConfCanales::txtDatos_Validate(int campo)
{
    if (canal_ < 0)
        return;
    EditarCampoCanal(n.canal, canal_, campo, txtDatos[size_t(campo)]->text());
    if (campo == 1) {
        // The name is read back from the table, so the grid and the box show what EditarCampoCanal
        // kept, which need not be the typed text.
        if (auto *it = grd->item(canal_, 2))
            it->setText(n.canal.nombre_canal[size_t(canal_)]);
        txtDatos[1]->setText(n.canal.nombre_canal[size_t(canal_)]);
    }
}

bool frmConfCanales::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (auto *le = qobject_cast<QLineEdit *>(o))
            QTimer::singleShot(0, le, &QLineEdit::selectAll); // after the click places the cursor
    } else if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter in the grid goes to the name box, the first that can be edited. Returning true
        // keeps the key from the grid and the dialog.
        if (enter && o == grd) {
            txtDatos[1]->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (enter && qobject_cast<QLineEdit *>(o)) {
            // Moving the focus makes the box emit editingFinished, so Enter stores the value by
            // way of txtDatos_Validate.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmConfCanales::cmdAceptar_Click()
{
    // The box being edited counts as left.
    for (int c = 1; c < 6; ++c)
        if (txtDatos[size_t(c)]->hasFocus())
            txtDatos_Validate(c);
    // On false the dialog stays open and the edits remain in n.canal.
    if (GuardarTablaCanales(n))
        accept();
}

} // namespace qx4
