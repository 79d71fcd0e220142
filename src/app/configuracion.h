// What the configuration dialog decides, without widgets: the bench list (one settings section
// "dyno" + number per bench), the checks of the boxes before "Aceptar", copying the dialog back
// into the settings, the colour table, the reset of the whole store and what follows the dialog.
#pragma once

#include "base/numero_valido.h"

#include <QString>
#include <QStringList>

namespace qx4 {

class Nucleo;
struct Colores;
struct TablaCanales;

// One bench as its section holds it; the texts as typed.
struct DatosBanco {
    QString nombre;
    QString dientes, diametro, inercia;
    int prescale = 2;   // list index of the prescaler ("1", "4", "16")
    int enginetype = 0; // 1 engines, 0 vehicles
    int parmotor = 1;   // 1 torque at the engine, 0 at the roller
    int loadcell = 1;
};

// The prescaler entries the unit knows, by list index.
const QStringList &PrescalaresEquipo();

class Bancos {
public:
    explicit Bancos(Nucleo &n);

    int num_bancos = 1; // main/number_dynos
    int banco_sel = 1;  // main/sel_dyno, 1-based

    // number_dynos and sel_dyno from the store (sel_dyno kept within the list).
    void Cargar();
    QStringList Nombres() const;
    // The bench's section, with the current settings as defaults.
    DatosBanco Leer(int banco) const;
    void Guardar(int banco, const DatosBanco &d);
    void GuardarNombre(int banco, const QString &nombre);
    // The bench chosen in the list (index + 1, 1 when nothing is chosen); saves sel_dyno.
    void Seleccionar(int banco);
    // A new, empty bench at the end, selected. Returns its number.
    int Anadir();
    // Removes bench b: the sections after it move down one, the last section goes. The bench
    // before it (or the first) is selected. False (nothing changed) with fewer than two benches
    // or a number outside the list.
    bool Eliminar(int banco);

private:
    static QString Seccion(int banco);
    Nucleo &n;
};

// The dialog's boxes as they stand when "Aceptar" is pressed.
struct EntradaConfiguracion {
    QString banco;
    QString dientes, diametro, inercia;
    QString filtrov, filtro;
    QString max_ensayo, rpm_ini;
    QString prescalar; // the text shown by cmbPrescalar, empty when nothing is chosen
    QString idioma;
    QString columna;   // text of cmbColumna
    int escalapot = 0;
    int rpm_step = 0;
    bool imperial = false;
    bool vehiculo = true;  // optVehiculo(1)
    bool par_motor = true; // optPar(1)
    bool loadcell = false, automatico = false, parada = false, warmup = false;
    bool logo = false, apaisado = false, colores = false;
    QString norma;             // settings text of the correction standard (ClaveNorma)
    bool cero_retardo = false; // zero-lag evaluation of stored tests
};

struct FalloEntrada {
    QString caja;    // object name of the box at fault; empty when all is well
    QString mensaje; // what to tell the operator
    bool ok() const { return caja.isEmpty(); }
};

// The boxes that the evaluation cannot do without: teeth a whole number 1..32767, diameter and
// inertia above 0, filters numeric, a prescaler the unit knows. The first box at fault.
FalloEntrada ValidarConfiguracion(const Nucleo &n, const EntradaConfiguracion &e);

// "Aceptar": the dialog copied back into the settings record (after ValidarConfiguracion).
void AplicarConfiguracion(Nucleo &n, const EntradaConfiguracion &e);

// The validation rules of the filter boxes: acceleration 0..50, speed 2..50.
QString LimitarFiltroA(const QString &texto);
QString LimitarFiltroV(const QString &texto);

// Languages offered: every "*.lan" of the program's folder, without its extension.
QStringList IdiomasDisponibles(const Nucleo &n);

// Items of cmbColumna: " Time", then code "-" name of every channel.
QStringList ItemsColumna(const Nucleo &n);

// Column headers of the colour grid: "TEST #" and the names of the power, torque, engine rpm,
// thermocouple and lambda channels.
QStringList CabecerasColores(const Nucleo &n);

// The colour table into section "color" (keys colorRRCC, rows 0..7, curves 0..4).
void GuardarColores(const Colores &c, Nucleo &n);

// "Reset ALL": a copy of the store is kept beside it, then the store is emptied and the
// settings, colours and channel table read again. Returns where the copy is; empty (and
// nothing deleted) when it could not be made.
QString ReiniciarAjustes(Nucleo &n);

// The channel dialog: a box left (campo 1 name, 2 unit, 3 maximum, 4 factor, 5 decimals)
// writes its value into the channel table at once. A factor of 0 is read as 0.1, as the file
// reader does; "|" and "," would cut the saved line, so a name or unit holds neither.
void EditarCampoCanal(TablaCanales &t, int canal, int campo, const QString &texto);
// The channel dialog's "Aceptar": channels.ini written again (the old file stays whole when
// that fails; the operator is told why) and the load cell's factor and maximum saved.
bool GuardarTablaCanales(Nucleo &n);

// The tools window's test inertia: written into column 20 of the table's current row.
void FijarInerciaEnsayo(Nucleo &n, const QString &texto);

// After the dialog: settings saved, channels and language read again, units refreshed.
void DespuesDeConfiguracion(Nucleo &n);

} // namespace qx4
