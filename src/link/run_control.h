// The life of a test run: the one toggle that opens the live screen, starts and stops a run.
#pragma once

#include "runs/journal.h"

#include <QObject>
#include <QString>
#include <functional>

namespace qx4 {

class Muestras;
class PisoEnlace;

// The name after this one: the last three characters counted up ("TEST_009" -> "TEST_010"),
// or "001" appended when they are not a number.
QString NombreSiguiente(const QString &nombre);

// The name is taken in the folder: a test file (as the run would save it, in upper case), a
// journal of a run, or anything else under one of those names (a folder, a dangling link).
bool NombreOcupado(const QString &carpeta, const QString &nombre);
// The name, or the first one after it that is not taken in the folder.
QString NombreLibre(const QString &carpeta, const QString &nombre);

// What the run needs of its windows. The program shows them modally (the calls return when the
// window closes, with the serial link still running inside); the command-line tool answers at
// once. A window that the core closes must not call back into the run control.
class VentanasEnsayo {
public:
    virtual ~VentanasEnsayo() = default;
    // The live test screen. Its activation calls ControlEnsayo::ActivarPantallaGauge and its
    // unload (when the user closes it) ControlEnsayo::DescargarPantallaGauge.
    virtual void MostrarPantallaGauge() {}
    virtual bool PantallaGaugeVisible() const { return false; }
    virtual void CerrarPantallaGauge() {}
    virtual void ActualizarPantallaGauge() {}
    // The running-test window; closing it by the user calls BotonPulsado.
    virtual void MostrarVentanaEnsayo() {}
    virtual void CerrarVentanaEnsayo() {}
    // The message window with message 1 (warm-up) or 2 (automatic start); its closing calls
    // ControlEnsayo::MensajeCerrado.
    virtual void MostrarMensaje(int /*mensaje*/) {}
    virtual void CerrarMensaje() {}
    // The automatic-start check changed the rpm box or the light.
    virtual void RefrescarMensaje() {}
};

class ControlEnsayo : public QObject {
    Q_OBJECT
public:
    static constexpr double kRebote = 0.4; // s between two accepted presses

    explicit ControlEnsayo(PisoEnlace &n);

    // The toggle of the menu, F5, the unit's button and the screens' buttons.
    void BotonPulsado();
    void IniciarEnsayo();
    void PararEnsayo();
    // Stops a run that the link lost (the unit fell silent or its port went away): what was
    // recorded is kept and saved like any run, and the user is told why it ended.
    void InterrumpirEnsayo(const QString &motivo);
    // The next name, past every name taken in the test folder.
    void SiguienteNombre();
    // The name the program proposes is a free one: g.ensayo moves past taken names.
    void ProponerNombre();
    // The run's test can be saved (a valid name, a folder that takes files): the journal is
    // opened. The reason when it cannot, empty when it can.
    QString PrepararDestino();

    // Live screen: loading, activation and unload. A freshly loaded screen's automatic start
    // begins from no engine speed.
    void CargarPantallaGauge();
    void ActivarPantallaGauge();
    // parar_equipo false: the run starts, the unit keeps streaming (no "S").
    void DescargarPantallaGauge(bool parar_equipo = true);
    // The frame decoder's and poll cycle's refresh of the live screen; also runs the
    // automatic-start check while that message shows.
    void RefrescarPantallaGauge();

    // Message window.
    void VerMensaje(int mensaje);
    // The automatic-start check (the message window's Actualizar).
    void Actualizar();
    void MensajeCerrado();

    // Seconds on a monotonic clock; tests set their own.
    std::function<double()> reloj;
    VentanasEnsayo *ventanas; // never null
    VentanasEnsayo ventanas_por_defecto;

    bool mensaje_mostrado = false;
    int mensaje_actual = 0;
    bool cancelado = false;
    double ultima_pulsacion = 0;
    // Message window state: the automatic start is armed (engine seen below the threshold),
    // the light is green, the rpm box's value.
    bool arranque_armado = false;
    bool semaforo_verde = false;
    int32_t txtActual = 0;
    bool warmup_pendiente = false;  // the live screen shows the warm-up message on activation
    bool ensayo_guardado = false;   // the last stopped run was written as a test file
    bool sin_guardar = false;       // it could not be: it is only in the table (and its journal)
    bool tasa_dudosa = false;       // it was decoded at a rate that is not its unit type's
    QString fichero_guardado;       // its path
    // The run's samples as they are recorded, in the test folder, until the run is saved.
    Diario diario;
    // Why the last run could not start (its test could not be saved there), empty when it did.
    QString motivo_no_iniciado;
    // The name the program proposed last; a different one in g.ensayo was typed by the user.
    QString nombre_propuesto;
    // The next name is written to the settings as soon as a run is saved, so that a crash
    // later does not propose a name that is in use (the command-line tool leaves them alone).
    bool guardar_contador = true;

Q_SIGNALS:
    void EnsayoIniciado();
    // A run stopped; guardado tells whether it was written as a test file.
    void EnsayoParado(bool guardado);
    void EnsayoInterrumpido(const QString &motivo);

private:
    PisoEnlace &n;
    bool parando_ = false;
};

} // namespace qx4
