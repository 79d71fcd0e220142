// The serial link to the acquisition unit: the port, the receiver, the unit's text messages,
// the poll cycle and every command sent to the unit.
#pragma once

#include "link/trama.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

namespace qx4 {

class PisoEnlace;
class PuertoSerie;

// Longest text message the receiver collects; a "$" or "%" without a carriage return within
// this many bytes is noise and is dropped.
constexpr int kMaxTextoEquipo = 256;

// Writes the unit's programming command (teeth, prescaler) one byte per 50 ms tick.
class ProgramacionEquipo : public QObject {
    Q_OBJECT
public:
    enum class Resultado { Enviando, SinPuerto, DientesNoValidos, PrescalarNoValido, Cancelado };
    static constexpr int kIntervaloMs = 50;

    explicit ProgramacionEquipo(PisoEnlace &n);
    // The dialog's "write" button: checks, asks, and starts sending.
    Resultado Grabar(int dientes, int prescalar);
    // One timer tick: the next byte goes out; after the last one the end is reported.
    void Tick();
    bool Activo() const { return !pendiente.isEmpty(); }

    QByteArray pendiente; // the part of the command not yet sent
    QTimer timer;

Q_SIGNALS:
    void Terminado(bool ok);

private:
    PisoEnlace &n;
};

// A port the link offers (COM1 to COM9); the window's Options menu shows them.
struct PuertoCom {
    QString nombre;
    bool presente = false;
    bool marcado = false;    // the port in use
    bool disponible = true;  // false once it failed to open: not tried again until a restart
};

class Enlace : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervaloRunMs = 1200;

    explicit Enlace(PisoEnlace &n);
    ~Enlace() override;

    // --- the port ---
    // Replaces the port (tests give a fake); the link takes ownership.
    void UsarPuerto(std::unique_ptr<PuertoSerie> p);
    PuertoSerie &puerto();
    // One device for every port number (the command line's --port); empty to map as usual.
    // A relative path to a device that exists (a pseudo-terminal's link in the current folder)
    // is taken from the current folder, not as a name under /dev.
    void EstablecerDispositivo(const QString &dispositivo);
    // The device that port number 1..9 stands for: the forced one; "COMn" on Windows; elsewhere
    // the setting ports/com<n>, else the n-th serial device the system lists. Empty when none.
    QString DispositivoDe(int port) const;

    // Ports 1..9 (0 unused).
    std::array<PuertoCom, 10> puertos;
    // After the settings are loaded: COM1..COM9, the configured port (g.commport) checked. A
    // port keeps whether it can be opened.
    void PuertosDesdeAjustes();

    // Opens the link on port 1..9, or drops it with 0.
    void AbrirPuerto(int port);
    // Sends a command to the unit; nothing when the port is not open.
    void Enviar(const char *comando);
    void Enviar(const char *datos, int n);
    void MostrarConexion(bool conectado);

    // --- receiving ---
    // Everything that has arrived on the port, fed to the receiver.
    void AlRecibir();
    // The receiver: bytes from the unit, handled one by one.
    void Recibir(const char *datos, qsizetype n);
    void MensajeTexto(const QByteArray &texto);
    void MapaDesdeMenu();
    // The type (and rates) a unit reported while a run recorded, applied once it stopped.
    void AplicarTipoPendiente();

    // --- poll cycle (tmrRun) ---
    void TickRun();
    void ActivarTmrRun(bool activo);
    // Disabled and enabled again: the next tick comes a full interval later.
    void ReiniciarTmrRun();

    // --- menus ---
    void mnCom_Click(int index);
    void mnCanal_Click(int index);
    void mnActualizar_Click();

    Trama trama;
    int16_t tipo_pendiente = 0;     // type reported during a run, for the next one; 0 none
    int16_t tipo_mensaje = 0;       // the type the unit's last identification or version gave
    // The sampling rate in use is the one of the type the unit gave (200/s for type 4, else 50).
    bool TasaDeAcuerdo() const;
    bool version_pendiente = false; // it came with a version message (rates)
    bool lista_canales_recibida = false;
    bool mostrar_canales = false;
    bool conectado = false;       // what the connection panel shows
    bool tmrRun_activo = false;   // the poll timer is enabled
    QString dispositivo_forzado;
    QString dispositivo_abierto;  // the device behind commport while the link is up
    int puerto_perdido = 0;       // port number to reopen when its device comes back, 0 none
    int64_t tramas_descartadas = 0; // complete frames of a channel above 40
    int64_t textos_descartados = 0; // text messages dropped for want of a carriage return
    bool LineaRuidosa() const { return Ruidoso(); }
    // Line noise: "#" bytes taken for data while the receiver was out of step, and period
    // measurements no roller could give.
    int64_t botones_descartados = 0;
    // A unit that presses its button only to end the pull it was asked for (the simulated
    // unit): its button stops a recording and, between runs, is left alone.
    bool boton_solo_para = false;
    int64_t botones_ignorados = 0;
    int64_t medidas_descartadas = 0;
    // Roller measurements that noise took away: no value is made of them; their time passes
    // between the sound ones around them (type 1: a lost roller frame put back between its
    // neighbours).
    int64_t medidas_repuestas = 0;
    // Complete frames with valid selectors in a row needed after garbage before a "#" is
    // the unit's button again.
    static constexpr int kTramasEnPaso = 3;
    static constexpr int kPiezasAlineadas = 4;
    QTimer tmrRun;
    QTimer tmrReabrir;            // tries to reopen a lost device
    ProgramacionEquipo programacion;

Q_SIGNALS:
    void ConexionCambiada(bool conectado);
    void CanalesRecibidos(const QString &informe);
    // The port's device went away; the link will reopen it when it comes back.
    void PuertoPerdido();
    void PuertoReabierto();
    // The unit's button while the ratio test runs: the ratio screen's continue command.
    void BotonEnPruebaRelacion();

private:
    void AlPerderPuerto();
    void IntentarReabrir();
    void Procesar();
    // One byte of a text message being collected; false when it is to be read as a selector.
    bool ByteDeTexto(uint8_t b);
    // What a byte that may start a frame is on a noisy line: not decided until more bytes are
    // here, garbage, or the start it looks like.
    enum class Lectura { Esperar, Descartar, Seguir };
    Lectura SelectorEnRuido(uint8_t b);
    // A byte where a frame or message may start; false when the rest waits for the next
    // receive event (the button while a modal window is open).
    bool Selector(uint8_t b);
    // The third byte of a frame: the frame is taken, or its bytes read again.
    void FinTrama(uint8_t b);
    void ReiniciarReceptor();
    // A period measurement (channel 11 with this channel-10 value) that a roller can give; with
    // cierre, whether the channel-10 value alone can be the start of a measurement the unit
    // closed.
    bool MedidaPosible(int32_t periodo, uint8_t bajo, uint8_t alto, bool cierre = false);
    // How far from these pulses at the last speed a measurement with this channel-10 value
    // lies, in pulses (0 while there is no last speed).
    double DesajustePulsos(int32_t periodo, uint8_t bajo, uint8_t alto) const;
    // A channel-11 frame that can close a measurement whose start was lost: like the last one
    // taken (the same high part of the count, about its pulses).
    bool CierrePerdido(uint8_t bajo, uint8_t alto) const;
    // A sound period measurement handed to the decoder, with the time of those lost before it.
    void Medida(uint8_t bajo, uint8_t alto);
    // A roller frame of a unit below type 3 whose speed a roller can reach from the last one
    // taken (after kMaxDescartadas refused in a row, any speed up to the maximum: a new level).
    bool RodilloPosibleTrama(uint8_t bajo, uint8_t alto);
    // Roller frames (channel 0, and the period pair 10/11 from type 3 on) with what noise took
    // away put back before them.
    // False for a closing frame that no waiting period start makes a measurement of.
    bool TramaRodillo(int canal, uint8_t bajo, uint8_t alto);
    // The two halves of a period measurement: the start (channel 10) and the closing frame
    // (channel 11, with the pulses), false for a closing frame that is garbage.
    bool InicioPeriodo(uint8_t bajo, uint8_t alto);
    bool CierrePeriodo(uint8_t bajo, uint8_t alto);
    // A text message that turned out to be noise is dropped. On a noisy stream the bytes after
    // its "$" or "%" and the one that ended it go back to the receiver (true).
    bool DevolverTexto();
    // The unit streams (a run or the live screen) and the line has shown garbage lately: the
    // receiver then drops what no roller can do and finds frames again sooner.
    bool Ruidoso() const;
    // A channel the unit streams now (its column is set, or a fixed role of the unit type).
    bool CanalEsperado(int canal) const;
    // Whether what the unit sends can begin with this byte: a frame of a channel it streams, a
    // message or the button.
    bool PuedeEmpezar(uint8_t b) const;
    // How many of the next `piezas` things the unit sends line up from byte position p (frames
    // three bytes apart, the button one, an "&" message four; a text ends the count as a
    // success), or -1 while the bytes are not all received.
    // boton, when given, is set when a "#" is among them.
    int Alineado(size_t p, int piezas, bool *boton = nullptr) const;
    void Basura()
    {
        en_paso_ = 0;
        ruido_ = kTramasRuido;
    }

    PisoEnlace &n;
    std::unique_ptr<PuertoSerie> puerto_;
    // Receiver state beyond the frame phase: a text or "&" message being collected.
    enum class Modo { Selector, Texto, Ampersand };
    Modo modo_ = Modo::Selector;
    QByteArray texto_;
    int resto_ampersand_ = 0;
    // Bytes received and not yet handled: the rest of a read while a handler runs, or what
    // waits after a "#" that arrived while a modal window was open.
    std::vector<char> entrada_;
    size_t pos_ = 0;
    int profundidad_ = 0; // nesting of the receiver (a modal window opened by a handler)
    int en_paso_ = kTramasEnPaso; // valid frames since the last garbage
    static constexpr int kTramasRuido = 2000; // frames after garbage that the line counts as noisy
    int ruido_ = 0;
    int medidas_seguidas_ = 0;    // period measurements dropped in a row
    // Channel-10 values waiting for their channel 11 (on a noisy line the last two: one may be
    // garbage), and whether they have not yet gone to the decoder.
    std::array<int32_t, 2> periodos_{};
    int num_periodos_ = 0;
    bool periodo_diferido_ = false;
    bool medida_buena_ = false;       // a measurement was taken since the receiver started
    double medida_g_ = 0;             // its length, s
    double velocidad_previa_ = 0;     // roller rpm before it
    uint8_t medida_cuenta_alta_ = 0;  // its channel-11 bytes: high part of the count, pulses
    uint8_t medida_pulsos_ = 0;
    // Measurements lost since the last one taken: pulses of those whose closing frame came,
    // and the number of those of which only a period start came.
    int pulsos_perdidos_ = 0;
    int perdidas_sin_pulsos_ = 0;
    int tramas_motor_ = 0;            // engine frames since the last roller frame (type 1)
    double rodillo_previo_ = 0;       // roller speed of the last roller frame taken (below type 3)
    int rodillos_seguidos_ = 0;       // roller frames refused in a row
    uint8_t rodillo_bajo_ = 0, rodillo_alto_ = 0;
    std::array<char, 4096> lectura_{};
};

// Takes "--port DEVICE" (or "--port=DEVICE") out of a program's arguments. Returns the
// device, empty when the option is absent; *error is set when it is given without a value.
QString ExtraerOpcionPuerto(QStringList &args, bool *error = nullptr);

} // namespace qx4
