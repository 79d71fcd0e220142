// The test table as the grid shows it: one model row per listed test (table row 1 is model
// row 0), the table's 30 columns, the header row as the column titles.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>

namespace qx4 {

class TablaEnsayos;

class ModeloEnsayos : public QAbstractTableModel {
public:
    // consejo gives the tip of a row's power and torque cells (table row 1..).
    ModeloEnsayos(const TablaEnsayos &tabla, std::function<QString(int)> consejo, QObject *padre = nullptr);

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;

    // The table changed: rows come and go at the end and every cell is read again. The view
    // keeps its column widths (a reset would give them back their defaults).
    void Refrescar();

private:
    const TablaEnsayos &t_;
    std::function<QString(int)> consejo_;
    int filas_ = 0; // the rows the view was last told of
    QIcon marca_;
};

} // namespace qx4
