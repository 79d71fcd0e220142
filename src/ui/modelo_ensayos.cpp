/*
 * Serves the test table to a Qt view without copying it: cells and titles are read from the table
 * at each request. Only the row count is held here, and it changes in Refrescar alone, so each
 * change of the table has to be followed by that call for the view to learn of it.
 */
#include "ui/modelo_ensayos.h"

#include "runs/test_table.h"
#include "ui/iconos.h"

#include <QColor>

namespace qx4 {

namespace {

QColor ColorClasico(int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

} // namespace

ModeloEnsayos::ModeloEnsayos(const TablaEnsayos &tabla, std::function<QString(int)> consejo, QObject *padre)
    : QAbstractTableModel(padre), t_(tabla), consejo_(std::move(consejo)), marca_(PicSeleccion(18))
{
    filas_ = t_.num_ensayos;
}

// A flat table: an index used as a parent has no children, as Qt expects of table models.
int ModeloEnsayos::rowCount(const QModelIndex &padre) const { return padre.isValid() ? 0 : filas_; }

int ModeloEnsayos::columnCount(const QModelIndex &padre) const { return padre.isValid() ? 0 : kNumColumnas; }

QVariant ModeloEnsayos::data(const QModelIndex &i, int rol) const
{
    const int r = i.row() + 1;
    const int c = i.column();
    // The row is also checked with the table itself, since the table may have shrunk while the
    // view still asks by the old count.
    if (!i.isValid() || !t_.EsFila(r) || c < 0 || c >= kNumColumnas)
        return {};
    const FilaEnsayo &fila = t_.filas[size_t(r)];
    const bool resultado = c == col_pot_max || c == col_par_max;
    switch (rol) {
    case Qt::DisplayRole:
        return c == col_sel ? QVariant() : QVariant(fila.celda[size_t(c)]);
    case Qt::DecorationRole:
        return c == col_sel && fila.seleccionado ? QVariant(marca_) : QVariant();
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!resultado)
            return {};
        const QColor fondo = ColorClasico(c == col_pot_max ? fila.color_pot : fila.color_par);
        if (rol == Qt::BackgroundRole)
            return fondo;
        // Keeps the text readable on the curve's colour: dark blue (0, 0, 128) has lightness 64
        // and gets white, full blue has 127 and gets black.
        return QColor(fondo.lightness() < 110 ? Qt::white : Qt::black);
    }
    case Qt::ToolTipRole:
        // An empty std::function throws when called, so it is tested first.
        return resultado && consejo_ ? QVariant(consejo_(r)) : QVariant();
    default:
        return {};
    }
}

QVariant ModeloEnsayos::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= kNumColumnas)
        return QAbstractTableModel::headerData(seccion, o, rol);
    return t_.Celda(0, seccion);
}

void ModeloEnsayos::Refrescar()
{
    const int ahora = t_.num_ensayos;
    if (ahora > filas_) {
        // The count must change between the begin and end calls, which name the first and last
        // row: from 3 to 5 tests inserts model rows 3 and 4.
        beginInsertRows({}, filas_, ahora - 1);
        filas_ = ahora;
        endInsertRows();
    } else if (ahora < filas_) {
        beginRemoveRows({}, ahora, filas_ - 1);
        filas_ = ahora;
        endRemoveRows();
    }
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kNumColumnas - 1);
    // Without rows there is no valid last index to report.
    if (filas_ > 0)
        Q_EMIT dataChanged(index(0, 0), index(filas_ - 1, kNumColumnas - 1));
}

} // namespace qx4
