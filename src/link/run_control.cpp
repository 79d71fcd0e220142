#include "link/run_control.h"

#include "base/numbers.h"
#include "base/settings_store.h"
#include "base/textos.h"
#include "compute/histogram.h"
#include "compute/plausibilidad.h"
#include "compute/proceso.h"
#include "link/piso_enlace.h"
#include "link/serial_link.h"
#include "plot/plot.h"
#include "runs/test_file.h"
#include "runs/resumen_fila.h"
#include "runs/test_table.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>

namespace qx4 {

namespace {

// The classic IsNumeric for the three last characters of a test name: blanks around, a sign,
// digits with at most one point, an optional exponent.
bool EsNumerico(QStringView s)
{
    s = s.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    bool digitos = false, punto = false;
    for (; i < s.size(); ++i) {
        if (s[i].isDigit()) {
            digitos = true;
        } else if (s[i] == u'.' && !punto) {
            punto = true;
        } else {
            break;
        }
    }
    if (!digitos)
        return false;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        bool exp = false;
        for (; i < s.size() && s[i].isDigit(); ++i)
            exp = true;
        if (!exp)
            return false;
    }
    return i == s.size();
}

double RelojMonotono()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

ControlEnsayo::ControlEnsayo(PisoEnlace &nucleo)
    : reloj(RelojMonotono), ventanas(&ventanas_por_defecto), n(nucleo)
{
    // Presses in the first second after start are start-up noise.
    ultima_pulsacion = reloj() + 1;
    // Told later, not from inside the receive handler that was writing the sample.
    connect(&diario, &Diario::Fallo, this, [this](const QString &e) {
        n.avisos->Mensaje(QStringLiteral("The run's journal cannot be written: %1. The run goes on; "
                                         "a crash now would lose it.").arg(e),
                          QStringLiteral("Veltramox"), Icono::Aviso);
    }, Qt::QueuedConnection);
}

QString ControlEnsayo::PrepararDestino()
{
    GlobalState &g = n.g;
    const QString motivo = NombreNoValido(g.ensayo);
    if (!motivo.isEmpty())
        return QStringLiteral("The run cannot start: %1.").arg(motivo);
    if (g.path.isEmpty())
        n.ficheros->CambiarCarpeta(QString());
    const QFileInfo carpeta(g.path);
    if (g.path.isEmpty() || !carpeta.isDir())
        return QStringLiteral("The run cannot start: the test folder %1 does not exist.")
            .arg(QDir::toNativeSeparators(g.path));
    // A run never replaces a test, nor the journal of a run that was not saved: a name the
    // program proposed moves on to a free one; a name the user typed is asked about first.
    if (NombreOcupado(g.path, g.ensayo)) {
        const QString libre = NombreLibre(g.path, g.ensayo);
        if (g.ensayo != nombre_propuesto &&
            !n.avisos->Pregunta(n.T(txt::kMsgNameTaken).arg(g.ensayo.toUpper(), QDir::toNativeSeparators(g.path), libre.toUpper()),
                                QStringLiteral("Veltramox"), Icono::Pregunta))
            return QStringLiteral("The run did not start: a test named %1 is already in %2.")
                .arg(g.ensayo.toUpper(), QDir::toNativeSeparators(g.path));
        g.ensayo = libre;
        nombre_propuesto = libre;
    }
    const QString ruta = Diario::Ruta(g.path, g.ensayo);
    QString e;
    if (!diario.Abrir(ruta, &e))
        return QStringLiteral("The run cannot start: its test could not be saved in %1: %2")
            .arg(QDir::toNativeSeparators(g.path), e);
    return QString();
}

void ControlEnsayo::BotonPulsado()
{
    // A monotonic clock: the time of day would jam the button for a day after midnight.
    const double ahora = reloj();
    if (ahora - ultima_pulsacion < kRebote)
        return;
    GlobalState &g = n.g;
    // A press never opens a window over one the user has still to answer (a dialog, a
    // question, a message): the status bar says why nothing happened. A run in progress
    // always stops.
    if (!g.grabando && !n.avisos->VentanaAbierta().isEmpty()) {
        n.Estado(3, n.T(txt::kStsWindowOpen));
        return;
    }
    ultima_pulsacion = ahora;
    Trama &tr = n.enlace->trama;
    if (n.vivo_.tipo_equipo == 0 && !tr.aviso_tipo) {
        if (!n.Preguntar(txt::kMsgNoUnit, Icono::Aviso))
            return;
        tr.aviso_tipo = true;
    }
    if (!g.pantalla_gauge && !g.grabando) {
        n.vivo_.saltar_interpolacion = true;
        n.computo->potencia_actual = 0;
        n.computo->par_actual = 0;
        MapaCanales(n.canal, g.canales);
        n.Estado(3, n.T(txt::kStLive));
        cancelado = false;
        g.pantalla_gauge = 0;
        if (!ventanas->PantallaGaugeVisible()) {
            // A freshly loaded live screen shows the warm-up message on its first activation.
            warmup_pendiente = g.warmup != 0;
            ventanas->MostrarPantallaGauge();
        }
        if (cancelado) {
            cancelado = false;
            n.Estado(3, n.T(txt::kStIdle));
        }
    } else if (g.pantalla_gauge && !g.grabando) {
        if (g.automatico && !mensaje_mostrado) {
            mensaje_mostrado = true;
            VerMensaje(2);
        } else {
            if (mensaje_actual != 0) {
                ventanas->CerrarMensaje();
                MensajeCerrado();
            }
            // The stream goes on into the run: a stop and restart here would bring frames
            // sent before the stop into the run, followed by the unit's zero frame of the
            // restart, a drop to standstill in the middle of the samples.
            DescargarPantallaGauge(false);
            ventanas->CerrarPantallaGauge();
            mensaje_mostrado = false;
            IniciarEnsayo();
        }
    } else {
        PararEnsayo();
    }
}

void ControlEnsayo::IniciarEnsayo()
{
    GlobalState &g = n.g;
    TablaEnsayos &tabla = *n.tabla;
    // A run that could not be saved is not started.
    motivo_no_iniciado = PrepararDestino();
    if (!motivo_no_iniciado.isEmpty()) {
        n.avisos->Mensaje(motivo_no_iniciado, QStringLiteral("Veltramox"), Icono::Aviso);
        n.Estado(3, n.T(txt::kStIdle));
        return;
    }
    if (g.monoensayo) {
        tabla.QuitarTodos();
        tabla.num_ensayos = 0;
        n.graficos->RedibujarTodo();
    }
    const QString fichero = g.ensayo + QStringLiteral(".qx4");
    tabla.AnadirEnsayo(g.path.isEmpty() ? fichero : QDir(g.path).filePath(fichero));
    // The run is evaluated at the rate the unit records it.
    if (tabla.ensayo_actual >= 1 && size_t(tabla.ensayo_actual) < tabla.filas.size())
        tabla.filas[size_t(tabla.ensayo_actual)].muestras_por_segundo = g.muestras_por_segundo;
    if (g.ratio == 0 && g.optX == 2) {
        g.optX = 1;
        n.graficos->RedibujarTodo();
    }
    n.vivo_.rpm_por_relacion = 0;
    n.vivo_.parada_armada = false;
    n.vivo_.muestra_actual = 0;
    n.vivo_.muestra_rodillo = 0;
    InicioProcesoFila(n);
    diario.Cabecera(n.ficheros->CabeceraEnsayo().toLatin1());
    SiguienteNombre();
    mensaje_mostrado = false;
    g.pantalla_gauge = 0;
    g.grabando = -1;
    n.vivo_.saltar_interpolacion = true;
    n.enlace->trama.cuenta_media = 0;
    n.vivo_.suma_rodillo = 0;
    ultima_pulsacion = reloj();
    n.Estado(3, n.T(txt::kFrmEnsayo));
    if (g.puerto_abierto) {
        n.enlace->Enviar("R");
        n.enlace->ActivarTmrRun(true);
    }
    Q_EMIT EnsayoIniciado();
    ventanas->MostrarVentanaEnsayo();
}

void ControlEnsayo::PararEnsayo()
{
    GlobalState &g = n.g;
    if (!g.grabando || parando_)
        return;
    parando_ = true;
    TablaEnsayos &tabla = *n.tabla;
    ventanas->CerrarVentanaEnsayo();
    if (g.puerto_abierto) {
        n.enlace->ActivarTmrRun(false);
        n.enlace->Enviar("S");
    }
    g.grabando = 0;
    n.Estado(3, n.T(txt::kStIdle));
    // Rows beyond the matrix were never stored.
    const int32_t cuenta = std::clamp(n.vivo_.muestra_rodillo, 0, n.muestras.filas());
    n.vivo_.muestra_actual = cuenta;
    n.num_muestras = cuenta;
    const int fila = tabla.ensayo_actual;
    if (fila >= 1 && fila <= tabla.num_ensayos) {
        tabla.filas[size_t(fila)].rodillo_fuera = ContarImposibles(n.muestras, cuenta, n.canal.vmax_canal[0]);
        tabla.Celda(fila, col_muestras) = QString::number(cuenta);
        if (g.ratio == 0) {
            auto h = std::make_unique<HistogramaRelacion>(n);
            CalcularHistograma(*h, n, n.muestras);
            tabla.Celda(fila, col_ratio) = h->TextoRatioEstimado();
        }
        ResultadosFila(n);
    }
    tabla.ensayo_actual = tabla.num_ensayos;
    ensayo_guardado = false;
    fichero_guardado.clear();
    bool diario_vacio = false;
    if (tabla.ensayo_actual >= 1) {
        const int mps = g.muestras_por_segundo > 0 ? g.muestras_por_segundo : 50;
        tabla.Celda(tabla.ensayo_actual, col_muestras) = QString::number(n.vivo_.muestra_actual);
        tabla.Celda(tabla.ensayo_actual, col_tiempo) = FormatoDecimal(double(n.vivo_.muestra_actual) / mps, 1);
        tabla.GuardarMuestras();
        if (!n.computo->EnsayoVacio()) {
            ensayo_guardado = n.ficheros->GuardarEnsayo();
            if (ensayo_guardado) {
                fichero_guardado = tabla.Celda(tabla.ensayo_actual, col_fichero);
                if (guardar_contador) {
                    n.ajustes.SaveSetting(QStringLiteral("main"), QStringLiteral("ensayo"), g.ensayo);
                    n.ajustes.Sincronizar();
                }
            }
        } else {
            diario_vacio = true;
        }
    }
    sin_guardar = false;
    if (ensayo_guardado || diario_vacio) {
        diario.Borrar();
    } else if (tabla.ensayo_actual >= 1) {
        // The test file could not be written. The run is in the table (its matrix in memory)
        // until it is saved somewhere; the journal is kept whatever it holds, and the message
        // says which of the two has all of it.
        sin_guardar = true;
        tabla.Celda(tabla.ensayo_actual, col_modificado) = QStringLiteral("*");
        const QString ruta = QDir::toNativeSeparators(diario.ruta());
        const bool habia_diario = diario.Abierto();
        diario.Volcar(true);
        const QString error_diario = diario.error;
        diario.Cerrar();
        const bool diario_entero = habia_diario && error_diario.isEmpty() && QFileInfo(diario.ruta()).isFile();
        const QString nombre = tabla.Celda(tabla.ensayo_actual, col_nombre);
        QString texto;
        if (diario_entero)
            texto = QStringLiteral("The run was not saved (%1). All its %2 samples are kept in the journal %3, which is "
                                   "saved as a test when the program starts again, and in memory as test %4 of the table: "
                                   "it can be saved into another folder now.")
                        .arg(n.ficheros->ultimo_error).arg(n.vivo_.muestra_actual).arg(ruta, nombre);
        else
            texto = QStringLiteral("The run was not saved (%1), and its journal %2 does not hold it (%3). All its %4 "
                                   "samples are kept in memory only, as test %5 of the table: save it into another "
                                   "folder before the program closes.")
                        .arg(n.ficheros->ultimo_error, ruta,
                             habia_diario ? (error_diario.isEmpty() ? QStringLiteral("it is gone") : error_diario)
                                          : QStringLiteral("there was none"))
                        .arg(n.vivo_.muestra_actual)
                        .arg(nombre);
        n.avisos->Mensaje(texto, QStringLiteral("Writing file"), Icono::Aviso);
    } else {
        diario.Cerrar();
    }
    // The unit named a type whose rate is not the one this run was decoded at: its times, and so
    // its speeds and power, are wrong. The samples are kept; the run is not passed as sound.
    tasa_dudosa = !n.enlace->TasaDeAcuerdo();
    if (tasa_dudosa)
        n.avisos->Mensaje(QStringLiteral("The unit reported type %1, but this run was decoded at %2 samples/s: its "
                                         "times, speeds and power are not right. Record it again.")
                              .arg(n.enlace->tipo_mensaje)
                              .arg(g.muestras_por_segundo),
                          QStringLiteral("Veltramox"), Icono::Aviso);
    n.graficos->RedibujarTodo();
    n.enlace->AplicarTipoPendiente();
    parando_ = false;
    Q_EMIT EnsayoParado(ensayo_guardado);
}

void ControlEnsayo::InterrumpirEnsayo(const QString &motivo)
{
    if (!n.g.grabando)
        return;
    PararEnsayo();
    Q_EMIT EnsayoInterrumpido(motivo);
    n.avisos->Mensaje(motivo, QStringLiteral("Veltramox"), Icono::Aviso);
}

void ControlEnsayo::SiguienteNombre()
{
    n.g.ensayo = NombreLibre(n.g.path, NombreSiguiente(n.g.ensayo));
    nombre_propuesto = n.g.ensayo;
}

void ControlEnsayo::ProponerNombre()
{
    n.g.ensayo = NombreLibre(n.g.path, n.g.ensayo);
    nombre_propuesto = n.g.ensayo;
}

bool NombreOcupado(const QString &carpeta, const QString &nombre)
{
    if (carpeta.isEmpty())
        return false;
    const QDir dir(carpeta);
    for (const QString &base : {nombre, nombre.toUpper()})
        for (const QString &ext : {QStringLiteral(".qx4"), Diario::Extension()}) {
            const QFileInfo fi(dir.filePath(base + ext));
            if (fi.exists() || fi.isSymLink())
                return true;
        }
    return false;
}

QString NombreLibre(const QString &carpeta, const QString &nombre)
{
    QString s = nombre;
    // Bounded: a folder that holds every name of the series keeps the last one tried, and the
    // run start refuses it rather than replacing it.
    for (int i = 0; i < 100000 && NombreOcupado(carpeta, s); ++i)
        s = NombreSiguiente(s);
    return s;
}

QString NombreSiguiente(const QString &nombre)
{
    QString s = nombre;
    while (s.size() < 3)
        s += u'0';
    const QString ultimos = s.right(3);
    if (EsNumerico(ultimos)) {
        QString numero = FormatoDecimal(Val(ultimos) + 1, 0);
        const bool negativo = numero.startsWith(u'-');
        if (negativo)
            numero.remove(0, 1);
        while (numero.size() < 3)
            numero.prepend(u'0');
        if (negativo)
            numero.prepend(u'-');
        s = s.left(s.size() - 3) + numero;
    } else {
        s += QStringLiteral("001");
    }
    return s;
}

void ControlEnsayo::CargarPantallaGauge() { n.vivo_.rpm_por_relacion = 0; }

void ControlEnsayo::ActivarPantallaGauge()
{
    GlobalState &g = n.g;
    RefrescarPantallaGauge();
    if (warmup_pendiente) {
        warmup_pendiente = false;
        VerMensaje(1);
    }
    g.pantalla_gauge = -1;
    if (g.puerto_abierto) {
        n.enlace->Enviar("R");
        n.enlace->ActivarTmrRun(true);
    }
}

void ControlEnsayo::DescargarPantallaGauge(bool parar_equipo)
{
    GlobalState &g = n.g;
    g.pantalla_gauge = 0;
    if (mensaje_actual != 0) {
        ventanas->CerrarMensaje();
        MensajeCerrado();
    }
    if (g.puerto_abierto && parar_equipo)
        n.enlace->Enviar("S");
    g.grabando = 0;
}

void ControlEnsayo::RefrescarPantallaGauge()
{
    ventanas->ActualizarPantallaGauge();
    if (mensaje_actual == 2)
        Actualizar();
}

void ControlEnsayo::VerMensaje(int mensaje)
{
    GlobalState &g = n.g;
    if (mensaje == 1) {
        if (!g.warmup)
            return;
    } else if (mensaje == 2) {
        arranque_armado = false;
        mensaje_mostrado = true;
        if (g.automatico) {
            semaforo_verde = false;
            if (g.auto_rpm == 0)
                g.auto_rpm = 6000;
        }
    } else {
        return;
    }
    mensaje_actual = mensaje;
    ventanas->MostrarMensaje(mensaje);
}

void ControlEnsayo::Actualizar()
{
    const double rpm = n.vivo_.rpm_por_relacion;
    txtActual = CLng(rpm);
    if (rpm < double(n.g.auto_rpm) - 100) {
        semaforo_verde = true;
        arranque_armado = true;
    }
    ventanas->RefrescarMensaje();
    if (rpm > double(n.g.auto_rpm) && arranque_armado)
        BotonPulsado();
}

void ControlEnsayo::MensajeCerrado() { mensaje_actual = 0; }

} // namespace qx4
