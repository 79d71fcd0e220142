// Bounded access to the rows of the test table for the computation and the plots: a row that
// is not there reads as empty text and takes no writes.
#pragma once

#include "app/core.h"
#include "runs/test_table.h"

#include <QString>

namespace qx4 {

inline bool FilaValida(const Nucleo &n, int fila)
{
    return fila >= 1 && fila <= n.tabla->num_ensayos && fila < int(n.tabla->filas.size());
}

inline const QString &CeldaDe(const Nucleo &n, int fila, int col)
{
    static const QString vacio;
    if (fila < 0 || fila >= int(n.tabla->filas.size()) || col < 0 || col >= kNumColumnas)
        return vacio;
    return n.tabla->filas[size_t(fila)].celda[size_t(col)];
}

inline void EscribirCelda(Nucleo &n, int fila, int col, const QString &texto)
{
    if (fila >= 0 && fila < int(n.tabla->filas.size()) && col >= 0 && col < kNumColumnas)
        n.tabla->filas[size_t(fila)].celda[size_t(col)] = texto;
}

// The stored matrix of a row, or null when the store has none for it.
inline const Muestras *MatrizDe(const Nucleo &n, int fila)
{
    if (fila < 1 || fila > int(n.tabla->MuestrasEnsayos.size()))
        return nullptr;
    return &n.tabla->MuestrasEnsayos[size_t(fila - 1)];
}

} // namespace qx4
