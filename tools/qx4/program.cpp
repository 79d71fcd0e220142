/*
 * Sends a tooth count and a prescaler to the unit over the serial link and reports success only
 * when Terminado arrives with a good result. ComandoProgram opens the port, waits for the
 * connection, hands both texts to ProgramarEquipo and waits again. Signals and serial data are
 * handled while Esperar runs its event loop, so both waits must go through it.
 */
#include "program.h"

#include "tool_common.h"

#include "base/global_state.h"
#include "link/programacion.h"
#include "link/serial_link.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

using namespace qx4;

namespace {

constexpr int kEsperaMs = 5000;

// Runs the event loop until cond() holds or ms milliseconds have passed.
bool Esperar(const std::function<bool()> &cond, int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    // The condition is tested before the clock, so one that already holds returns at once, and one
    // met during the last 20 ms slice still counts as success.
    while (!cond()) {
        if (reloj.elapsed() > ms)
            return false;
        QEventLoop bucle;
        QTimer::singleShot(20, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    return true;
}

int Error(Herramienta &h, const QString &m)
{
    h.err << "qx4 program: " << m << '\n';
    h.err.flush();
    return kSalidaEntrada;
}

} // namespace

int ComandoProgram(Herramienta &h, const QStringList &argumentos)
{
    QStringList args = argumentos;
    QString dientes, prescalar;
    bool falta = false;
    TomarValor(args, QStringLiteral("--teeth"), &dientes, &falta);
    TomarValor(args, QStringLiteral("--prescaler"), &prescalar, &falta);
    if (falta || dientes.isEmpty() || prescalar.isEmpty() || !args.isEmpty() || h.puerto.isEmpty()) {
        h.err << "qx4 program: usage: qx4 --port DEVICE program --teeth N --prescaler P\n";
        h.err.flush();
        return kSalidaUso;
    }
    IniciarNucleo(h);
    Nucleo &n = *h.n;
    Enlace &e = *n.enlace;
    e.EstablecerDispositivo(h.puerto);
    e.AbrirPuerto(1);
    if (!n.g.puerto_abierto)
        return Error(h, QStringLiteral("cannot open %1").arg(h.puerto));
    e.Enviar("S");
    e.Enviar("E");
    e.ActivarTmrRun(true);
    // The unit must have identified itself: a command to nobody would be claimed as done.
    Esperar([&] { return e.conectado; }, kEsperaMs + Enlace::kIntervaloRunMs);
    bool terminado = false, ok = false;
    // Connected before ProgramarEquipo is called, so that an early result is not missed.
    QObject::connect(&e.programacion, &ProgramacionEquipo::Terminado, [&](bool bien) {
        terminado = true;
        ok = bien;
    });
    h.avisos.respuesta = true; // the command line is the confirmation
    // Emptied here so that registro.last() below can only be a message from this command.
    h.avisos.registro.clear();
    const auto r = ProgramarEquipo(n, dientes, prescalar);
    if (r != ProgramacionEquipo::Resultado::Enviando)
        return Error(h, h.avisos.registro.isEmpty() ? QStringLiteral("not sent") : h.avisos.registro.last());
    // Fails both when no result comes in time and when the unit's result is bad.
    if (!Esperar([&] { return terminado; }, kEsperaMs) || !ok)
        return Error(h, h.avisos.registro.isEmpty() ? QStringLiteral("not sent") : h.avisos.registro.last());
    e.AbrirPuerto(0);
    h.out << "programmed: teeth " << dientes.trimmed() << ", prescaler " << prescalar.trimmed() << '\n';
    h.out.flush();
    return kSalidaOk;
}
