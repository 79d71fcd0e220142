// qx4 record: one run from the acquisition unit without windows, through the same link, frame
// decoding and run lifecycle as the program, saved as a test in the test folder.
#include "record.h"

#include "tool_common.h"

#include "app/core.h"
#include "base/numbers.h"
#include "base/validacion_ajustes.h"
#include "compute/proceso.h"
#include "link/frame_decoder.h"
#include "link/run_control.h"
#include "link/serial_link.h"
#include "link/serial_port.h"
#include "runs/journal.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <functional>

using namespace qx4;

namespace {

const char *const kAyudaRecord = R"(Usage: qx4 [COMMON OPTIONS] record --port DEVICE [OPTIONS]

Records one run from the acquisition unit on DEVICE, as the program does: the link is opened
and the unit identified, its channel list is taken, the live screen is opened and the run
started at once (or, with automatic start on in the settings, when the engine passes the
start speed). The run ends on the unit's button, the automatic stop, the maximum length of a
run (setting maxensayo), --seconds, Ctrl+C, SIGTERM or SIGHUP; it is then evaluated, saved as a test in the
test folder under the next test name, and its row printed as "qx4 results" prints it.
While it records, the run is kept in a journal in the test folder (NAME.qx4-journal, synced
every second); a run that a crash or a kill cut off is saved as a test from its journal at
the next start of the program or of qx4 record.

Options:
  --port DEVICE    serial device of the unit (without it: the port of the settings)
  --name NAME      the test's name (default: the next free name after the settings' one)
  --dir DIR        test folder (default: the settings' one)
  --seconds N      stop after N seconds of recording
  --auto-stop      stop when the engine speed falls back below the start speed
  --json           print the row as JSON

Exit status: 0 the run was saved; 1 the unit did not answer, the run was empty or cut short
by the link, or it could not be saved (the message says which); 2 bad usage.
)";

// Applies to each wait on its own: identification and the channel list together may take about 10
// seconds.
constexpr int kEsperaEquipoMs = 5000;

// A signal handler may safely write little more than this type. The handler just sets the flag;
// the waiting loop in ComandoRecord polls it and does the stopping outside the handler.
volatile std::sig_atomic_t g_interrumpido = 0;
extern "C" void AlInterrumpir(int) { g_interrumpido = 1; }

// The core's messages go straight to standard error; questions are answered No.
class AvisosRecord : public Avisos {
public:
    explicit AvisosRecord(QTextStream &err) : err_(err) {}
    void Mensaje(const QString &texto, const QString &titulo, Icono icono) override
    {
        Avisos::Mensaje(texto, titulo, icono);
        QString t = texto;
        // Keeps each message on one line of standard error: "a\nb" is printed as "a; b".
        t.replace(u'\n', QStringLiteral("; "));
        err_ << "qx4 record: " << titulo << ": " << t << '\n';
        err_.flush();
    }
    bool Pregunta(const QString &texto, const QString &titulo, Icono icono) override
    {
        Avisos::Pregunta(texto, titulo, icono);
        err_ << "qx4 record: " << titulo << ": " << texto << " (answered No)\n";
        err_.flush();
        return false;
    }

private:
    QTextStream &err_;
};

// Windows that answer at once: the live screen is "open" as soon as it is shown.
class VentanasRecord : public VentanasEnsayo {
public:
    VentanasRecord(Nucleo &n, QTextStream &err) : n_(n), c_(*n.control), err_(err) {}
    void MostrarPantallaGauge() override
    {
        // Set before the call, so that code reached from ActivarPantallaGauge already finds the
        // screen visible.
        visible_ = true;
        c_.ActivarPantallaGauge();
    }
    bool PantallaGaugeVisible() const override { return visible_; }
    void CerrarPantallaGauge() override { visible_ = false; }
    void MostrarMensaje(int m) override
    {
        // Message 2 is the one printed; other numbers are dropped without a word. With auto_rpm at
        // 3000 the line asks for less than 2900 rpm.
        if (m == 2) {
            err_ << "qx4 record: automatic start is on: bring the engine below " << (n_.g.auto_rpm - 100)
                 << " rpm, then open the throttle fully\n";
            err_.flush();
        }
    }

private:
    Nucleo &n_;
    ControlEnsayo &c_;
    QTextStream &err_;
    bool visible_ = false;
};

// Runs the event loop until cond() holds or ms milliseconds have passed (ms < 0: no limit).
bool Esperar(const std::function<bool()> &cond, int ms)
{
    // A condition that already holds returns without running the event loop, so no pending event
    // is handled in that case.
    if (cond())
        return true;
    QElapsedTimer reloj;
    reloj.start();
    QEventLoop bucle;
    QTimer latido;
    latido.setInterval(20);
    bool ok = false;
    // The condition is polled every 20 ms, and between ticks the loop delivers serial data, timers
    // and signals. It is tested before the time limit, so one that becomes true by the last tick
    // still counts. It may also act, as the main wait of ComandoRecord does when it stops the run.
    QObject::connect(&latido, &QTimer::timeout, &bucle, [&] {
        if (cond()) {
            ok = true;
            bucle.quit();
        } else if (ms >= 0 && reloj.elapsed() > ms) {
            bucle.quit();
        }
    });
    latido.start();
    bucle.exec();
    return ok;
}

int Fallo(Herramienta &h, const QString &m)
{
    h.err << "qx4 record: " << m << '\n';
    h.err.flush();
    return kSalidaEntrada;
}

} // namespace

// Drives the core as a user at the window would: it opens the link, identifies the unit, takes its
// channel list, presses the button and waits for the run to end. Bad options and unusable settings
// return before the port is opened. Options are written straight into the shared state g, which
// the core then reads. Saving is left to the core; the end of this function only finds out what
// became of the run and turns it into a message and an exit status.
int ComandoRecord(Herramienta &h, const QStringList &argumentos)
{
    QStringList args = argumentos;
    // Taken first, so help is given even when the other options are wrong.
    if (TomarBandera(args, QStringLiteral("--help"))) {
        h.out << kAyudaRecord;
        h.out.flush();
        return kSalidaOk;
    }
    bool falta = false;
    QString nombre, carpeta, segundos_txt;
    const bool con_nombre = TomarValor(args, QStringLiteral("--name"), &nombre, &falta);
    const bool con_carpeta = TomarValor(args, QStringLiteral("--dir"), &carpeta, &falta);
    const bool con_segundos = TomarValor(args, QStringLiteral("--seconds"), &segundos_txt, &falta);
    const bool auto_stop = TomarBandera(args, QStringLiteral("--auto-stop"));
    const bool json = TomarBandera(args, QStringLiteral("--json"));
    if (falta)
        return Uso(h, QStringLiteral("--name, --dir and --seconds need a value"), "record");
    if (!args.isEmpty())
        return Uso(h, QStringLiteral("unexpected argument %1").arg(args.first()), "record");
    double segundos = 0;
    if (con_segundos) {
        bool ok = false;
        segundos = segundos_txt.toDouble(&ok);
        // Written as !(segundos > 0) because "nan" parses as a number and would pass a test for
        // segundos <= 0. The upper limit of 86400 seconds, 24 hours, also turns away "inf".
        if (!ok || !(segundos > 0) || segundos > 86400)
            return Uso(h, QStringLiteral("--seconds needs a number of seconds above 0"), "record");
    }
    if (con_nombre && !NombreNoValido(nombre).isEmpty())
        return Uso(h, QStringLiteral("--name must be a plain file name: %1").arg(nombre), "record");

    Nucleo &n = *h.n;
    GlobalState &g = n.g;
    // A run these settings cannot measure is not started (the messages were shown at start).
    const QStringList imposibles = AjustesImposibles(g);
    if (!imposibles.isEmpty())
        return Fallo(h, QStringLiteral("cannot record with these settings: ") + imposibles.join(u' '));
    if (con_carpeta) {
        const QFileInfo fi(carpeta);
        if (!QDir().mkpath(carpeta) || !QFileInfo(carpeta).isDir())
            return Fallo(h, QStringLiteral("cannot use the test folder %1").arg(carpeta));
        // Stored as an absolute path, so that it does not depend on the working directory later.
        g.path = fi.absoluteFilePath();
    }
    // Runs that an earlier session lost (a crash, a kill, a power cut) come back first, so
    // that their names are taken before this run picks one.
    for (const Recuperado &r : RecuperarDiarios(n, g.path)) {
        h.err << "qx4 record: " << TextoRecuperado(r) << '\n';
        h.err.flush();
    }
    if (con_nombre) {
        // Checked only now: a recovered run may have just taken the name.
        g.ensayo = nombre.toUpper();
        if (NombreOcupado(g.path, g.ensayo))
            return Fallo(h, QStringLiteral("a test named %1 exists already in %2").arg(g.ensayo, g.path));
        n.control->nombre_propuesto = g.ensayo;
    } else {
        // The settings are not written back, so the name there may be taken by an earlier run.
        n.control->ProponerNombre();
    }
    n.control->guardar_contador = false;
    if (auto_stop)
        g.parada = -1;
    g.warmup = 0; // nobody to read it

    AvisosRecord avisos(h.err);
    Avisos *avisos_antes = n.avisos;
    n.avisos = &avisos;
    VentanasRecord ventanas(n, h.err);
    n.control->ventanas = &ventanas;
    n.decodificador->dibujar = false;
    // Puts the message and window handlers back on every return from here on. The core holds plain
    // pointers to avisos and ventanas, which are locals; this object is declared after them and so
    // is destroyed first, before those pointers could dangle.
    struct Restaurar {
        Nucleo &n;
        Avisos *a;
        ~Restaurar()
        {
            n.control->ventanas = &n.control->ventanas_por_defecto;
            n.avisos = a;
        }
    } restaurar{n, avisos_antes};

    Enlace &e = *n.enlace;
    // With --port the number is just the slot that the device is tied to, so a setting outside 1
    // to 9 falls back to 1. Without --port the number itself chooses the port, and the same
    // setting is a usage error.
    int port = g.commport;
    if (!h.puerto.isEmpty()) {
        e.EstablecerDispositivo(h.puerto);
        if (port < 1 || port > 9)
            port = 1;
    } else if (port < 1 || port > 9) {
        return Uso(h, QStringLiteral("no port: give --port DEVICE"), "record");
    }
    e.puertos[size_t(port)].disponible = true;
    const QString dispositivo = e.DispositivoDe(port);
    // The window's box names a port number; the line below names the device instead.
    n.avisos = &h.avisos;
    e.AbrirPuerto(port);
    n.avisos = &avisos;
    h.avisos.registro.clear();
    // Success is read from the shared state, since the call's result is not used here.
    if (!g.puerto_abierto)
        return Fallo(h, QStringLiteral("cannot open %1: %2")
                            .arg(dispositivo.isEmpty() ? QStringLiteral("COM") + QString::number(port) : dispositivo,
                                 e.puerto().Error().isEmpty() ? QStringLiteral("no such device") : e.puerto().Error()));
    // A unit still streaming from an earlier session stops first.
    e.Enviar("S");

    // The type stays 0 until the unit has identified itself. The port is closed again if that does
    // not happen.
    if (!Esperar([&] { return n.vivo().tipo_equipo != 0; }, kEsperaEquipoMs)) {
        e.AbrirPuerto(0);
        return Fallo(h, QStringLiteral("the dyno unit on %1 does not answer").arg(dispositivo));
    }
    // The version message follows the identification; let it arrive before the list is asked.
    const QString canales_antes = g.canales;
    e.mnActualizar_Click();
    if (!Esperar([&] { return e.lista_canales_recibida; }, kEsperaEquipoMs)) {
        g.canales = canales_antes;
        h.err << "qx4 record: warning: the unit sent no channel list; recording " << g.canales << '\n';
        h.err.flush();
    }

    // The tool's own presses are not bounces.
    auto pulsar = [&] {
        // Dates the last press back by the whole bounce interval, so that two presses made one
        // right after the other both count.
        n.control->ultima_pulsacion = n.control->reloj() - ControlEnsayo::kRebote;
        n.control->BotonPulsado();
    };
    bool interrumpido_por_enlace = false;
    QString motivo;
    QObject::connect(n.control.get(), &ControlEnsayo::EnsayoInterrumpido, n.control.get(),
                     [&](const QString &m) {
                         interrumpido_por_enlace = true;
                         motivo = m;
                     });
    bool iniciado = false;
    QElapsedTimer desde_inicio;
    // Connected before the first press, because a press may start the run at once. The time for
    // --seconds counts from here, so waiting for an automatic start uses up none of it.
    QObject::connect(n.control.get(), &ControlEnsayo::EnsayoIniciado, n.control.get(), [&] {
        iniciado = true;
        desde_inicio.start();
    });

    // Cleared before the handlers go in; clearing it afterwards could erase a signal that had just
    // arrived.
    g_interrumpido = 0;
    // Ctrl+C, a kill, a closed terminal: the run stops and is saved all the same.
    auto anterior = std::signal(SIGINT, AlInterrumpir);
#ifdef SIGTERM
    auto anterior_term = std::signal(SIGTERM, AlInterrumpir);
#endif
#ifdef SIGHUP
    auto anterior_hup = std::signal(SIGHUP, AlInterrumpir);
#endif
    // Called on both ways out, when the run cannot start and when it has ended. After that a
    // second Ctrl+C does again what it did before the recording, so it can break off the closing
    // steps.
    auto restaurar_senales = [&] {
        std::signal(SIGINT, anterior);
#ifdef SIGTERM
        std::signal(SIGTERM, anterior_term);
#endif
#ifdef SIGHUP
        std::signal(SIGHUP, anterior_hup);
#endif
    };
    pulsar(); // the live screen
    // The second press makes sense only if the first one opened the screen; otherwise the check
    // below reports the failure.
    if (g.pantalla_gauge)
        pulsar(); // the run, or the automatic-start light
    // With automatic start the screen is open and nothing is being recorded yet, which is a good
    // start. Only when both flags are off have the presses had no effect.
    if (!g.pantalla_gauge && !g.grabando) {
        restaurar_senales();
        e.AbrirPuerto(0);
        return Fallo(h, QStringLiteral("the run could not be started"));
    }
    // An automatic start has no run yet at this point, so no file name is announced.
    if (g.grabando)
        h.err << "qx4 record: recording " << g.path << (g.path.isEmpty() ? "" : "/")
              << n.tabla->Celda(n.tabla->ensayo_actual, col_nombre) << ".qx4\n";
    h.err.flush();

    // Has no time limit: it ends on a signal, on --seconds or when a started run is no longer
    // recording. With --seconds 2.5 the run stops at the first tick at or after 2500 ms, so about
    // 20 ms late at most if the loop is not held up.
    Esperar([&] {
        if (g_interrumpido || (con_segundos && iniciado && desde_inicio.elapsed() >= qint64(segundos * 1000))) {
            if (g.grabando) {
                n.control->PararEnsayo();
            } else if (g.pantalla_gauge) {
                // Interrupted while still waiting for the automatic start: there is no run to
                // stop, so the screen is closed and iniciado stays false, which ends below in "no
                // run was recorded".
                n.control->DescargarPantallaGauge();
                ventanas.CerrarPantallaGauge();
            }
            return true;
        }
        // Stopped by the unit's button, the automatic stop, maxensayo, or the link.
        return iniciado && !g.grabando;
    }, -1);
    restaurar_senales();
    // If the link itself ended the run the port may be closed already, and then there is nobody to
    // tell.
    if (g.puerto_abierto) {
        e.Enviar("S");
        // Frames already on the line after "S" are still counted: read until it falls quiet.
        QElapsedTimer quieto;
        quieto.start();
        int64_t vistas = n.decodificador->tramas;
        // Each new frame seen restarts the 300 ms of quiet. If the last one is noticed at 100 ms,
        // the wait ends just after 400 ms; a unit that keeps sending is given up after 3 seconds.
        Esperar([&] {
            if (n.decodificador->tramas != vistas) {
                vistas = n.decodificador->tramas;
                quieto.restart();
            }
            return quieto.elapsed() > 300 || !g.puerto_abierto;
        }, 3000);
    }

    // Printed before the outcome is judged, so the counts are there for failed runs too.
    h.err << "qx4 record: " << n.decodificador->tramas << " frames decoded, " << e.tramas_descartadas
          << " frames of channels beyond 40 dropped, " << e.textos_descartados << " broken messages dropped, "
          << e.botones_descartados << " button bytes out of step ignored, " << e.medidas_descartadas
          << " impossible roller measurements dropped, " << e.medidas_repuestas << " lost ones bridged in time\n";
    h.err.flush();
    if (!iniciado)
        return Fallo(h, QStringLiteral("no run was recorded"));
    const int fila = n.tabla->ensayo_actual;
    // Separates a run with nothing to evaluate from one that could not be written. The journal is
    // mentioned only if its file is still on disk, so the message does not point to samples that
    // are gone.
    if (!n.control->ensayo_guardado) {
        if (n.computo->EnsayoVacio())
            return Fallo(h, QStringLiteral("the run holds no usable acceleration (%1 samples); it was not saved")
                                .arg(n.num_muestras));
        return Fallo(h, n.control->diario.ruta().isEmpty() || !QFileInfo::exists(n.control->diario.ruta())
                            ? QStringLiteral("the run could not be saved")
                            : QStringLiteral("the run could not be saved; its samples are kept in %1")
                                  .arg(QDir::toNativeSeparators(n.control->diario.ruta())));
    }
    // The test is saved by now, so its row is printed even if a check below still returns a
    // failure status.
    ImprimirFilas(h, {fila}, json);
    // Tested before the broken link, so a run with both troubles is reported as decoded at a
    // doubtful rate.
    if (n.control->tasa_dudosa)
        return Fallo(h, QStringLiteral("the unit reported type %1 but the run was decoded at %2 samples/s; %3 is "
                                       "not a sound test")
                            .arg(e.tipo_mensaje)
                            .arg(n.g.muestras_por_segundo)
                            .arg(n.control->fichero_guardado));
    // The shortened test stays saved; the failure status tells a calling script that the run is
    // not complete.
    if (interrumpido_por_enlace)
        return Fallo(h, QStringLiteral("the run was cut short by the link; %1 samples were kept in %2")
                            .arg(n.num_muestras)
                            .arg(n.control->fichero_guardado));
    return kSalidaOk;
}
