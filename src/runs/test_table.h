// The test table: one row per listed test (row 0 holds the headers), 30 text columns, the
// per-test sample store beside it, the typed edits and what the detail panel shows of a row.
#pragma once

#include "base/samples.h"
#include "compute/proceso.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace qx4 {

class PisoEnsayos;

enum Columna : int {
    col_sel = 0, col_nombre, col_pot_max, col_par_max, col_cc, col_ieq, col_max_vel, col_max_rpm,
    col_max_rpm_motor, col_ratio, col_temp, col_humedad, col_presion, col_comentarios, col_fecha,
    col_peso, col_hp_medio, col_17, col_canales, col_diametro, col_inercia, col_des, col_muestras,
    col_tiempo, col_min_rpm, col_max_rpm2, col_fichero, col_27, col_28, col_modificado,
    kNumColumnas
};

// "col_sel" ... "col_modificado", by column number.
extern const char *const kNombresColumnas[kNumColumnas];

// Column widths in twips; kAnchoDefecto leaves the grid's own width.
constexpr int kAnchoDefecto = -1;

struct FilaEnsayo {
    std::array<QString, kNumColumnas> celda;
    bool seleccionado = false;   // the marker picture of column 0: the test is drawn
    int32_t color_pot = 0;       // background colours of columns 2 and 3
    int32_t color_par = 0;
    int16_t muestras_por_segundo = 50; // the rate this test was recorded at ("f0" of its file)
    // The last evaluation's summary, in the units shown; the result cells hold its text
    // (FormatoResumen), and whoever needs a result reads it here.
    bool evaluado = false;
    ResumenEnsayo resumen;
    // Roller samples (column 0) that no roller gives, left out of the evaluation; the matrix
    // and the file keep them.
    int64_t rodillo_fuera = 0;
    // The sample count the file's header gave when the file held fewer (-1: it held them all).
    int64_t muestras_cabecera = -1;

    // The header values as numbers. The cells keep the text as the file or the user gave it:
    // that text is what the grid shows and what the file gets back.
    double Ratio() const;
    double Cilindrada() const;
    double Temperatura() const; // degrees C
    double Presion() const;     // mbar
    double Inercia() const;     // of the bench, kg m2
    double InerciaEquivalente() const;
    double Diametro() const;    // of the roller
    double Des() const;
    double Humedad() const;     // %
    double CuentaLeida() const;  // the samples count as given (it need not be whole)
    int64_t Cuenta() const;      // the same, whole (a broken header can make it negative)
    int64_t NumMuestras() const; // never below 0
};

class TablaEnsayos {
public:
    explicit TablaEnsayos(PisoEnsayos &n);

    std::vector<FilaEnsayo> filas;          // filas[0] is the header row
    std::vector<Muestras> MuestrasEnsayos;  // MuestrasEnsayos[k - 1] belongs to row k
    std::array<int, kNumColumnas> anchos{}; // column widths in twips, -1 for the default
    int num_ensayos = 0;
    int ensayo_actual = 0;
    int fila_actual = 0;                    // the grid's current row

    // The detail panel was shown afresh (from row fila_detalle) this many times: the window
    // takes the row's texts again when it changes.
    int detalle_mostrado = 0;
    int fila_detalle = 0;
    // Edits (or a marker click) wait to be saved and drawn: the window's save timer takes them
    // a second later.
    bool guardado_pendiente = false;
    bool ratio_editado = false;             // the pending save also redraws a second time

    QString &Celda(int fila, int col);
    const QString &Celda(int fila, int col) const;
    // The row exists and holds a test (1..num_ensayos).
    bool EsFila(int fila) const { return fila >= 1 && fila <= num_ensayos && fila < int(filas.size()); }
    // Detail boxes that only show results.
    static bool CajaSoloLectura(int caja);

    void DisponerTabla();
    // Headers of the power and torque columns: unit + "/" + the X unit.
    void CabecerasUnidades();
    void AnadirEnsayo(const QString &path);
    void ColorearFilas();
    void GuardarMuestras();
    // The stored matrix of a row copied into the working matrix; false when the row has none.
    bool CargarMuestras(int fila);
    // The detail panel shows the current row afresh.
    void MostrarDetalle();
    // What the detail boxes show of a row: box i column i (1..15 without 7), temperature and
    // pressure in the units shown, the peaks with the vehicle's losses.
    std::array<QString, 16> TextosDetalle(int fila) const;
    // A detail box lost the focus after a change: its text goes to the row by the edit rules.
    // Returns the boxes that show the row anew (the others keep their text).
    std::vector<int> EditarDetalle(int caja, const QString &texto);
    // The edits of a row, each by its rule; every one marks the row modified and asks for a save.
    // The name, in upper case; one that cannot be a file name is refused (false, with a message).
    bool PonerNombre(int fila, const QString &nombre);
    // The ratio as typed, at most 250; the save also redraws a second time.
    void PonerRatio(int fila, const QString &texto);
    // The displacement, at most 30000 cm3, with the engine inertia it gives.
    void PonerCilindrada(int fila, double cc);
    // Temperature and pressure in the units shown, kept in C and mbar.
    void PonerTemperatura(int fila, double mostrada);
    void PonerPresion(int fila, double mostrada);
    void PonerPeso(int fila, double kg);
    // Any other column, as typed.
    void PonerTexto(int fila, int col, const QString &texto);
    // The ratio from the ratio histogram of the current test, written, saved and redrawn.
    void RatioAutomatico();
    // The save timer fired: every marked row is saved, then the curves are redrawn.
    void TickGuardado();
    // A click on a grid cell (row 1.. and column): current test, detail or selection marker.
    void PulsarCelda(int fila, int col);
    // Remove all tests; remove the current test; delete the current test's file and remove it.
    void QuitarTodos();
    void QuitarActual();
    void BorrarActual();

private:
    PisoEnsayos &n;
};

// A test without a ratio has no engine speed: the values on the engine side (torque at
// the engine, positions on the engine-rpm axis) are not available.
bool SinRelacion(const PisoEnsayos &n, int fila);
// What a row's evaluation left out or could not give, in plain English, one note a line.
QString NotaMuestras(const PisoEnsayos &n, int fila);
// The same in the window's language, one note a line.
QString NotasEnsayo(const PisoEnsayos &n, int fila);

} // namespace qx4
