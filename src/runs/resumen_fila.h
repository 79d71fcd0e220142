// The evaluation and the test table: what the computation reads of a row (DatosEnsayo), the
// summary it gathers written into the row's cells, and bounded access to the rows: a row that is
// not there reads as empty text and takes no writes.
#pragma once

#include "compute/normas.h"
#include "compute/proceso.h"
#include "runs/piso_ensayos.h"
#include "runs/test_table.h"

#include <QString>

namespace qx4 {

class HistogramaRelacion;

inline bool FilaValida(const PisoEnsayos &n, int fila)
{
    return fila >= 1 && fila <= n.tabla->num_ensayos && fila < int(n.tabla->filas.size());
}

inline const QString &CeldaDe(const PisoEnsayos &n, int fila, int col)
{
    static const QString vacio;
    if (fila < 0 || fila >= int(n.tabla->filas.size()) || col < 0 || col >= kNumColumnas)
        return vacio;
    return n.tabla->filas[size_t(fila)].celda[size_t(col)];
}

// Row fila, or an empty row (every value 0) when it is not there.
inline const FilaEnsayo &FilaDe(const PisoEnsayos &n, int fila)
{
    static const FilaEnsayo vacia;
    return fila >= 0 && fila < int(n.tabla->filas.size()) ? n.tabla->filas[size_t(fila)] : vacia;
}

inline void EscribirCelda(PisoEnsayos &n, int fila, int col, const QString &texto)
{
    if (fila >= 0 && fila < int(n.tabla->filas.size()) && col >= 0 && col < kNumColumnas)
        n.tabla->filas[size_t(fila)].celda[size_t(col)] = texto;
}

// The stored matrix of a row, or null when the store has none for it.
inline const Muestras *MatrizDe(const PisoEnsayos &n, int fila)
{
    if (fila < 1 || fila > int(n.tabla->MuestrasEnsayos.size()))
        return nullptr;
    return &n.tabla->MuestrasEnsayos[size_t(fila - 1)];
}

// What the evaluation reads of row fila (a row that is not there gives empty values).
DatosEnsayo DatosDeFila(const PisoEnsayos &n, int fila);
// InicioProceso of the current test (row ensayo_actual).
void InicioProcesoFila(PisoEnsayos &n);

// What corrected the values of row fila (see CorreccionDe).
CorreccionAtmosferica CorreccionDeFila(const PisoEnsayos &n, int fila);

// A summary as the table shows it. A peak and its x are apart; the cell joins them (Celda).
// Where the row has no ratio, what stands on the engine side says it is not available.
struct TextosResumen {
    QString pot, x_pot, par, x_par;
    QString pot_perdidas, par_perdidas; // the peaks with the vehicle's losses
    QString vel, rpm_motor;             // maxima, whole
    QString aceleracion;                // empty without energy
    // "value / x", or the value alone when it has no x.
    static QString Celda(const QString &valor, const QString &x)
    {
        return x.isEmpty() ? valor : valor + QStringLiteral(" / ") + x;
    }
};
// The texts of summary r of row fila, with the decimals, X axis and language of now.
TextosResumen FormatoResumen(const PisoEnsayos &n, int fila, const ResumenEnsayo &r);
// The texts of row fila's last evaluation; all empty for a row not evaluated.
TextosResumen TextosDeFila(const PisoEnsayos &n, int fila);

// The summary of a test kept in row fila and written into its cells (peaks with their x,
// losses, the acceleration value, maxima); nothing for a row that holds no test.
void EscribirResumen(PisoEnsayos &n, int fila, const ResumenEnsayo &r);
// ResultadosEnsayo of the current test, written into its row.
void ResultadosFila(PisoEnsayos &n);

// The ratio histogram of the current test (row ensayo_actual) from the per-test store, or over
// a given matrix (the working matrix at the end of a run, before it is stored).
void CalcularHistograma(HistogramaRelacion &h, const PisoEnsayos &n);
void CalcularHistograma(HistogramaRelacion &h, const PisoEnsayos &n, const Muestras &m);

} // namespace qx4
