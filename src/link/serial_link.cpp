#include "link/serial_link.h"

#include "base/numbers.h"
#include "base/settings_store.h"
#include "base/textos.h"
#include "compute/units.h"
#include "compute/plausibilidad.h"
#include "link/frame_decoder.h"
#include "link/piso_enlace.h"
#include "link/run_control.h"
#include "link/serial_port.h"
#include "runs/test_table.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

namespace qx4 {

namespace {

// Bytes kept back while a modal window holds the button; beyond this the oldest are dropped.
constexpr size_t kMaxRetenido = 64 * 1024;

QString TextoLatin1(const QByteArray &b) { return QString::fromLatin1(b); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Programming command

ProgramacionEquipo::ProgramacionEquipo(PisoEnlace &nucleo) : n(nucleo)
{
    timer.setInterval(kIntervaloMs);
    connect(&timer, &QTimer::timeout, this, &ProgramacionEquipo::Tick);
}

ProgramacionEquipo::Resultado ProgramacionEquipo::Grabar(int dientes, int prescalar)
{
    if (!n.g.puerto_abierto) {
        n.Aviso(txt::kMsgPort, Icono::Aviso);
        return Resultado::SinPuerto;
    }
    // Each value travels as one byte, and 0 teeth would make every speed infinite.
    if (dientes < 1 || dientes > 255) {
        n.avisos->Mensaje(QStringLiteral("The number of teeth must be a whole number from 1 to 255."),
                          QStringLiteral("PROGRAM QX4"), Icono::Aviso);
        return Resultado::DientesNoValidos;
    }
    if (prescalar < 1 || prescalar > 255) {
        n.avisos->Mensaje(QStringLiteral("The prescaler must be a whole number from 1 to 255."),
                          QStringLiteral("PROGRAM QX4"), Icono::Aviso);
        return Resultado::PrescalarNoValido;
    }
    if (!n.Preguntar(txt::kMsgProgram, Icono::Aviso, QStringLiteral("PROGRAM QX4")))
        return Resultado::Cancelado;
    pendiente.clear();
    pendiente.append('X');
    pendiente.append(char(uint8_t(dientes)));
    pendiente.append(char(uint8_t(prescalar)));
    pendiente.append(char(1));
    if (QCoreApplication::instance())
        timer.start();
    return Resultado::Enviando;
}

void ProgramacionEquipo::Tick()
{
    if (pendiente.isEmpty()) {
        timer.stop();
        return;
    }
    // A port that closed half-way must not end in "programmed".
    if (!n.g.puerto_abierto) {
        timer.stop();
        pendiente.clear();
        n.Aviso(txt::kMsgPort, Icono::Aviso);
        Q_EMIT Terminado(false);
        return;
    }
    n.enlace->Enviar(pendiente.constData(), 1);
    pendiente.remove(0, 1);
    if (pendiente.isEmpty()) {
        timer.stop();
        n.Aviso(txt::kMsgProgrammed, Icono::Informacion);
        Q_EMIT Terminado(true);
    }
}

// ---------------------------------------------------------------------------------------------
// The link

Enlace::Enlace(PisoEnlace &nucleo)
    : programacion(nucleo), n(nucleo)
{
    tmrRun.setInterval(kIntervaloRunMs);
    connect(&tmrRun, &QTimer::timeout, this, &Enlace::TickRun);
    tmrReabrir.setInterval(kIntervaloRunMs);
    connect(&tmrReabrir, &QTimer::timeout, this, &Enlace::IntentarReabrir);
    texto_.reserve(kMaxTextoEquipo);
    entrada_.reserve(8192);
    UsarPuerto(std::make_unique<PuertoQt>());
    puertos[1].presente = true;
    puertos[1].nombre = QStringLiteral("COM1");
}

Enlace::~Enlace() = default;

void Enlace::UsarPuerto(std::unique_ptr<PuertoSerie> p)
{
    if (puerto_)
        puerto_->Cerrar();
    puerto_ = std::move(p);
    connect(puerto_.get(), &PuertoSerie::BytesRecibidos, this, &Enlace::AlRecibir);
    connect(puerto_.get(), &PuertoSerie::Perdido, this, &Enlace::AlPerderPuerto);
}

PuertoSerie &Enlace::puerto() { return *puerto_; }

QString Enlace::DispositivoDe(int port) const
{
    if (!dispositivo_forzado.isEmpty())
        return dispositivo_forzado;
    if (port < 1 || port > 9)
        return {};
#ifdef Q_OS_WIN
    return QStringLiteral("COM") + QString::number(port);
#else
    const QString clave = QStringLiteral("com") + QString::number(port);
    if (n.ajustes.Contiene(QStringLiteral("ports"), clave))
        return n.ajustes.GetSetting(QStringLiteral("ports"), clave);
    const QStringList lista = DispositivosSerie();
    return port <= lista.size() ? lista[port - 1] : QString();
#endif
}

void Enlace::EstablecerDispositivo(const QString &dispositivo)
{
    dispositivo_forzado = dispositivo;
#ifndef Q_OS_WIN
    const QFileInfo fi(dispositivo);
    if (!dispositivo.isEmpty() && fi.isRelative() && fi.exists() &&
        (dispositivo.contains(u'/') || !QFileInfo::exists(QStringLiteral("/dev/") + dispositivo)))
        dispositivo_forzado = fi.absoluteFilePath();
#endif
}

void Enlace::Enviar(const char *comando) { Enviar(comando, int(qstrlen(comando))); }

void Enlace::Enviar(const char *datos, int len)
{
    if (puerto_->Abierto() && len > 0)
        puerto_->Escribir(datos, len);
}

void Enlace::MostrarConexion(bool c)
{
    n.Estado(4, n.T(c ? txt::kStConnected : txt::kStDisconnected));
    if (c != conectado) {
        conectado = c;
        Q_EMIT ConexionCambiada(c);
    }
}

void Enlace::ReiniciarReceptor()
{
    trama.fase = 0;
    en_paso_ = kTramasEnPaso;
    ruido_ = 0;
    medidas_seguidas_ = 0;
    medida_buena_ = periodo_diferido_ = false;
    num_periodos_ = 0;
    velocidad_previa_ = 0;
    pulsos_perdidos_ = 0;
    perdidas_sin_pulsos_ = 0;
    tramas_motor_ = 0;
    rodillo_previo_ = 0;
    rodillos_seguidos_ = 0;
    modo_ = Modo::Selector;
    texto_.clear();
    resto_ampersand_ = 0;
    if (profundidad_ == 0) {
        entrada_.clear();
        pos_ = 0;
    } else {
        pos_ = entrada_.size();
    }
}

void Enlace::PuertosDesdeAjustes()
{
    for (int i = 1; i <= 9; ++i) {
        PuertoCom &p = puertos[size_t(i)];
        if (!p.presente) {
            p.presente = true;
            p.disponible = true;
        }
        p.nombre = QStringLiteral("COM") + QString::number(i);
        p.marcado = (i == n.g.commport);
    }
}

void Enlace::AbrirPuerto(int port)
{
    GlobalState &g = n.g;
    n.vivo_.equipo_responde = false;
    n.Estado(4, n.T(txt::kStDisconnected));
    if (conectado) {
        conectado = false;
        Q_EMIT ConexionCambiada(false);
    }
    if (g.commport >= 1 && g.commport <= 9)
        puertos[size_t(g.commport)].marcado = false;
    g.puerto_abierto = 0;
    // An explicit choice replaces any device we were waiting to come back.
    puerto_perdido = 0;
    tmrReabrir.stop();
    if (port == 0) {
        g.commport = 0;
        puerto_->Cerrar();
        dispositivo_abierto.clear();
        return;
    }
    if (puerto_->Abierto())
        puerto_->Cerrar();
    ReiniciarReceptor();
    lista_canales_recibida = false;
    bool error = port < 1 || port > 9;
    if (!error && puertos[size_t(port)].disponible) {
        const QString dispositivo = DispositivoDe(port);
        if (dispositivo.isEmpty() || !puerto_->Abrir(dispositivo)) {
            error = true;
        } else {
            dispositivo_abierto = dispositivo;
            Enviar("E");
            g.commport = int16_t(port);
        }
    }
    if (error) {
        n.Aviso(txt::kMsgPort, Icono::Informacion, QStringLiteral("COM") + QString::number(port));
        if (port >= 1 && port <= 9) {
            puertos[size_t(port)].disponible = false;
            puertos[size_t(port)].marcado = false;
        }
        return;
    }
    const bool abierto = puerto_->Abierto();
    g.puerto_abierto = abierto ? -1 : 0;
    puertos[size_t(port)].disponible = abierto;
    puertos[size_t(port)].marcado = abierto;
    if (abierto)
        ActivarTmrRun(true);
}

void Enlace::AlRecibir()
{
    for (;;) {
        const qint64 r = puerto_->Leer(lectura_.data(), qint64(lectura_.size()));
        if (r <= 0)
            break;
        Recibir(lectura_.data(), qsizetype(r));
    }
}

void Enlace::Recibir(const char *datos, qsizetype len)
{
    if (!n.g.puerto_abierto || len <= 0)
        return;
    entrada_.insert(entrada_.end(), datos, datos + len);
    if (entrada_.size() - pos_ > kMaxRetenido)
        pos_ = entrada_.size() - kMaxRetenido;
    ++profundidad_;
    Procesar();
    --profundidad_;
    if (profundidad_ == 0) {
        if (pos_ >= entrada_.size()) {
            entrada_.clear();
        } else if (pos_ > 0) {
            entrada_.erase(entrada_.begin(), entrada_.begin() + std::ptrdiff_t(pos_));
        }
        pos_ = 0;
    }
}

// Bytes are taken from the queue by a member position, so that a handler that opens a modal
// window (whose event loop receives more bytes) and the outer loop never read a byte twice.
void Enlace::Procesar()
{
    Trama &t = trama;
    while (pos_ < entrada_.size() && n.g.puerto_abierto) {
        const uint8_t b = uint8_t(entrada_[pos_++]);
        switch (modo_) {
        case Modo::Texto:
            if (ByteDeTexto(b))
                continue;
            break;
        case Modo::Ampersand:
            if (--resto_ampersand_ <= 0)
                modo_ = Modo::Selector;
            continue;
        case Modo::Selector:
            break;
        }
        if (t.fase == 0 && Ruidoso() && (b == '&' || b == '#' || b == '!' || b == '0' || b == '1' || b >= 65)) {
            const Lectura l = SelectorEnRuido(b);
            if (l == Lectura::Esperar)
                return;
            if (l == Lectura::Descartar)
                continue;
        }
        switch (t.fase) {
        case 0:
            if (!Selector(b))
                return;
            break;
        case 1:
            t.byte_bajo = b;
            t.fase = 2;
            break;
        default:
            FinTrama(b);
            break;
        }
    }
}

bool Enlace::ByteDeTexto(uint8_t b)
{
    if (b == '$' || b == '%') {
        // No message holds these: the one being collected was noise, a new one begins.
        ++textos_descartados;
        Basura();
        texto_.clear();
        texto_.append(char(b));
        return true;
    }
    if ((b != 13 && (b < 32 || b > 126)) ||
        (texto_.size() == 1 && texto_[0] == '%' && b != 'Q' && b != 'V' && Ruidoso())) {
        // The unit's messages are plain text: this one was noise, or was cut off and ran into
        // frames. On a noisy stream what followed its first byte is read again as frames;
        // otherwise the byte that ended it is taken as a selector.
        return DevolverTexto();
    }
    texto_.append(char(b));
    if (b == 13) {
        modo_ = Modo::Selector;
        const QByteArray texto = texto_;
        texto_.clear();
        MensajeTexto(texto);
    } else if (texto_.size() >= kMaxTextoEquipo) {
        ++textos_descartados;
        Basura();
        texto_.clear();
        modo_ = Modo::Selector;
    }
    return true;
}

Enlace::Lectura Enlace::SelectorEnRuido(uint8_t b)
{
    // On a noisy line a garbage byte that looks like a selector (or an "&") would swallow the
    // real frame after it, and a lost roller frame is lost time. Garbage is only ever put
    // between what the unit sends, so the frames behind a real start line up: this byte is
    // taken as garbage when they line up better from the next byte on (or as well, for a
    // selector of a channel the unit does not stream).
    const size_t p = pos_ - 1;
    bool boton_aqui = false, boton_despues = false;
    const int aqui = Alineado(b == '&' ? p + 4 : b == '#' ? p + 1 : p + 3, kPiezasAlineadas, &boton_aqui);
    const int despues = Alineado(p + 1, kPiezasAlineadas, &boton_despues);
    if (aqui < 0 || despues < 0) {
        --pos_; // decided once the bytes behind it are here
        return Lectura::Esperar;
    }
    // A lone "&" of garbage would swallow the frame behind it: a frame that lines up as well
    // from its first byte is a frame.
    const bool esperado = b != '&' && PuedeEmpezar(b);
    // The button comes once a run: of two ways to line up as well, the one that needs a "#"
    // among the frames is the one that took a data byte for it.
    if (despues > aqui || (despues == aqui && (!esperado || (boton_aqui && !boton_despues)))) {
        ++tramas_descartadas;
        Basura();
        return Lectura::Descartar;
    }
    // Out of step, a "#" is the button when the frames behind it line up (a data byte taken
    // for one has data behind it).
    if (b == '#' && en_paso_ < kTramasEnPaso && aqui >= kPiezasAlineadas)
        en_paso_ = kTramasEnPaso;
    // So it is, right after a whole frame, when one stray byte that starts nothing lies between
    // it and frames that line up.
    if (b == '#' && en_paso_ > 0 && en_paso_ < kTramasEnPaso && aqui == 0 && p + 1 < entrada_.size() &&
        !PuedeEmpezar(uint8_t(entrada_[p + 1]))) {
        const int tras = Alineado(p + 2, kPiezasAlineadas);
        if (tras < 0) {
            --pos_;
            return Lectura::Esperar;
        }
        if (tras >= kPiezasAlineadas)
            en_paso_ = kTramasEnPaso;
    }
    return Lectura::Seguir;
}

bool Enlace::Selector(uint8_t b)
{
    Trama &t = trama;
    if (b == '$' || b == '%') {
        modo_ = Modo::Texto;
        texto_.clear();
        texto_.append(char(b));
    } else if (b == '&') {
        modo_ = Modo::Ampersand;
        resto_ampersand_ = 3;
    } else if (b == '!') {
        t.canal = 40;
        t.canal_valido = true;
        t.fase = 1;
    } else if (b == '0' || b == '1') {
        t.canal = int16_t(b - '0');
        t.canal_valido = true;
        t.fase = 1;
    } else if (b >= 65) {
        const int canal = b - 65 + 4;
        // Out of step, a byte that names no channel the unit streams is a data byte: skipping
        // it alone finds the next frame, reading it as a frame would lose one.
        if (en_paso_ < kTramasEnPaso && Ruidoso() && !CanalEsperado(canal)) {
            ++tramas_descartadas;
            return true;
        }
        t.canal = int16_t(canal);
        t.canal_valido = t.canal <= 40;
        t.fase = 1;
    } else if (b == '#') {
        // Out of step, a "#" is as likely a data byte: taken only once frames line up.
        if (en_paso_ < kTramasEnPaso) {
            ++botones_descartados;
        } else if (n.g.prueba_relacion) {
            Q_EMIT BotonEnPruebaRelacion();
        } else if (n.g.ventana_modal) {
            // The rest waits for the next receive event.
            return false;
        } else if (boton_solo_para && !n.g.grabando) {
            ++botones_ignorados;
        } else {
            n.control->BotonPulsado();
        }
    } else {
        Basura(); // a byte that starts nothing: the line is noisy
    }
    return true;
}

void Enlace::FinTrama(uint8_t b)
{
    Trama &t = trama;
    t.fase = 0;
    if (!t.canal_valido) {
        ++tramas_descartadas;
        Basura();
    } else if (t.canal == 0 && n.vivo_.tipo_equipo < 3 && Ruidoso() && !RodilloPosibleTrama(t.byte_bajo, b)) {
        // No roller reaches this speed from the last one: the frame did not come whole from the
        // unit, its selector was garbage. Its two bytes are read again for what they start.
        ++tramas_descartadas;
        ++medidas_descartadas;
        Basura();
        const char dos[2] = {char(t.byte_bajo), char(b)};
        entrada_.insert(entrada_.begin() + std::ptrdiff_t(pos_), dos, dos + 2);
    } else {
        en_paso_ = std::min(en_paso_ + 1, kTramasEnPaso);
        if (ruido_ > 0)
            --ruido_;
        if (t.canal == 0 || t.canal == 1 || ((t.canal == 10 || t.canal == 11) && n.vivo_.tipo_equipo >= 3)) {
            if (!TramaRodillo(t.canal, t.byte_bajo, b)) {
                // A period measurement no roller gives with any period start waiting: its
                // closing frame's selector was garbage. Its two bytes are read again for what
                // they start.
                ++tramas_descartadas;
                const char dos[2] = {char(t.byte_bajo), char(b)};
                entrada_.insert(entrada_.begin() + std::ptrdiff_t(pos_), dos, dos + 2);
            }
        } else
            n.decodificador->DecodificarTrama(t.canal, t.byte_bajo, b);
    }
}

bool Enlace::TramaRodillo(int canal, uint8_t bajo, uint8_t alto)
{
    Decodificador &d = *n.decodificador;
    if (n.vivo_.tipo_equipo >= 3 && canal == 10)
        return InicioPeriodo(bajo, alto);
    if (n.vivo_.tipo_equipo >= 3 && canal == 11)
        return CierrePeriodo(bajo, alto);
    // Type 1 sends four engine frames to each roller frame: on a noisy line, six or more without
    // one mean a roller frame was lost; it comes back as the speed between its neighbours.
    if (n.vivo_.tipo_equipo == 1 && canal == 0) {
        const int raw = alto * 256 + bajo;
        const int antes = rodillo_alto_ * 256 + rodillo_bajo_;
        if (tramas_motor_ >= 6 && tramas_motor_ < 10 && medida_buena_ && Ruidoso() && raw > 0 && raw <= 65530 &&
            antes > 0 && antes <= 65530) {
            ++medidas_repuestas;
            const int medio = int(std::lround(2.0 * antes * raw / (antes + raw)));
            d.DecodificarTrama(0, uint8_t(medio & 0xFF), uint8_t(medio >> 8));
        }
        tramas_motor_ = 0;
        medida_buena_ = true;
        rodillo_bajo_ = bajo;
        rodillo_alto_ = alto;
    } else if (canal == 1) {
        ++tramas_motor_;
    }
    d.DecodificarTrama(canal, bajo, alto);
    return true;
}

bool Enlace::InicioPeriodo(uint8_t bajo, uint8_t alto)
{
    const int32_t raw = int32_t(alto) * 256 + bajo;
    if (!Ruidoso()) {
        periodos_[0] = raw;
        num_periodos_ = 1;
        periodo_diferido_ = false;
        n.decodificador->DecodificarTrama(10, bajo, alto);
        return true;
    }
    // On a noisy line a channel-10 frame may be garbage whose selector looked like one: it
    // waits for its channel 11, which tells the real one. The last two are kept.
    if (num_periodos_ >= 2)
        periodos_[0] = periodos_[1];
    periodos_[std::min(num_periodos_, 1)] = raw;
    num_periodos_ = std::min(num_periodos_ + 1, 2);
    periodo_diferido_ = true;
    return true;
}

bool Enlace::CierrePeriodo(uint8_t bajo, uint8_t alto)
{
    if (!Ruidoso() && !periodo_diferido_) {
        num_periodos_ = 0;
        Medida(bajo, alto);
        return true;
    }
    if (num_periodos_ == 0) {
        // Its channel-10 half was lost: no measurement is made of it. Its pulses at the speed
        // around it give the time it took, so that the samples after it keep their time.
        // Only one like the last measurement taken is a lost one's (the same high part of
        // the count, about its pulses); any other is garbage.
        if (!CierrePerdido(bajo, alto)) {
            ++medidas_descartadas;
            Basura();
            return false;
        }
        ++medidas_descartadas;
        pulsos_perdidos_ += alto;
        return true;
    }
    // The channel-10 frame that makes a measurement a roller gives; of two that both do,
    // the newer (the older then was real too, and its closing frame was lost), unless only
    // the older holds these pulses at about the last speed: the newer was garbage.
    int elegido = -1;
    for (int i = num_periodos_ - 1; i >= 0 && elegido < 0; --i)
        if (MedidaPosible(periodos_[size_t(i)], bajo, alto))
            elegido = i;
    // (After kMaxDescartadas refused in a row the speed itself may have moved: a new level.)
    const bool seguir_velocidad = medidas_seguidas_ < kMaxDescartadas;
    if (elegido == 1 && seguir_velocidad && DesajustePulsos(periodos_[1], bajo, alto) > 0.1 &&
        DesajustePulsos(periodos_[0], bajo, alto) <= 0.1 && MedidaPosible(periodos_[0], bajo, alto))
        elegido = 0;
    // Nor does a start that puts these pulses far from the speed the run is at: with a
    // closing frame like the last one's, its own start was lost.
    if (elegido >= 0 && seguir_velocidad && DesajustePulsos(periodos_[size_t(elegido)], bajo, alto) > 0.08 &&
        CierrePerdido(bajo, alto))
        elegido = -1;
    if (elegido < 0) {
        ++medidas_seguidas_;
        ++medidas_descartadas;
        Basura();
        if (CierrePerdido(bajo, alto)) {
            // A closing frame like the last measurement's, with none of the waiting starts
            // its own: they were garbage and its own start was lost. Its time passes.
            pulsos_perdidos_ += alto;
            num_periodos_ = 0;
            periodo_diferido_ = false;
            return true;
        }
        return false;
    }
    medidas_seguidas_ = 0;
    if (elegido == 1 && medida_buena_ && MedidaPosible(periodos_[0], bajo, alto, true))
        ++perdidas_sin_pulsos_;
    const int32_t p = periodos_[size_t(elegido)];
    num_periodos_ = 0;
    periodo_diferido_ = false;
    n.decodificador->DecodificarTrama(10, uint8_t(p & 0xFF), uint8_t(p >> 8));
    Medida(bajo, alto);
    return true;
}

void Enlace::Medida(uint8_t bajo, uint8_t alto)
{
    const GlobalState &g = n.g;
    const double gs = g.frecuencia_reloj > 0 ? (double(bajo) * 65536.0 + trama.periodo_bajo) / g.frecuencia_reloj : 0;
    if ((pulsos_perdidos_ > 0 || perdidas_sin_pulsos_ > 0) && medida_buena_ && gs > 0 && gs < 2 && alto > 0) {
        // Measurements lost between the last one taken and this one: no value is made of them,
        // but the time they took passes, so the samples between the two sound ones are spread
        // over it. A lost measurement whose pulses came took them at the speed between its
        // neighbours; one that left nothing took about as long as they did.
        const double dpp = g.prescalar != 0 ? double(g.dientes) / g.prescalar : 0;
        const double v = (trama.velocidad_anterior + alto / gs / dpp * 60) / 2;
        double perdido = perdidas_sin_pulsos_ * (medida_g_ + gs) / 2;
        if (v > 0 && dpp > 0)
            perdido += pulsos_perdidos_ / (v / 60 * dpp);
        if (perdido < 2) {
            trama.tiempo_perdido = perdido;
            medidas_repuestas += (pulsos_perdidos_ > 0) + perdidas_sin_pulsos_;
        }
    }
    pulsos_perdidos_ = 0;
    perdidas_sin_pulsos_ = 0;
    medida_buena_ = true;
    velocidad_previa_ = trama.velocidad_anterior;
    medida_g_ = gs;
    medida_cuenta_alta_ = bajo;
    medida_pulsos_ = alto;
    n.decodificador->DecodificarTrama(11, bajo, alto);
    trama.tiempo_perdido = 0;
}

double Enlace::DesajustePulsos(int32_t periodo, uint8_t bajo, uint8_t alto) const
{
    const GlobalState &g = n.g;
    const double dpp = g.prescalar != 0 ? double(g.dientes) / g.prescalar : 0;
    // At the speed the last two measurements lead to (the last one alone after a jump).
    const double v1 = trama.velocidad_anterior;
    const double cambio = v1 - velocidad_previa_;
    const double v0 = velocidad_previa_ > 0 && std::fabs(cambio) <= 0.02 * v1 ? v1 + cambio : v1;
    if (!(v0 > 0) || !(dpp > 0) || !(g.frecuencia_reloj > 0))
        return 0;
    const double pulso = 60 / (v0 * dpp);
    return std::fabs((double(bajo) * 65536.0 + periodo) / g.frecuencia_reloj / pulso - alto);
}

bool Enlace::CierrePerdido(uint8_t bajo, uint8_t alto) const
{
    return medida_buena_ && alto > 0 && std::abs(int(bajo) - int(medida_cuenta_alta_)) <= 1 &&
           std::abs(int(alto) - int(medida_pulsos_)) <= 1 + medida_pulsos_ / 8;
}

bool Enlace::TasaDeAcuerdo() const
{
    if (tipo_mensaje == 0)
        return true;
    return (tipo_mensaje == 4) == (n.g.muestras_por_segundo == 200);
}

bool Enlace::Ruidoso() const { return ruido_ > 0 && (n.g.grabando || n.g.pantalla_gauge); }

bool Enlace::CanalEsperado(int canal) const
{
    if (canal > 40)
        return false;
    if (canal == 40 || (n.vivo_.tipo_equipo >= 3 && (canal == 10 || canal == 11)))
        return true;
    return canal < kMaxCanales && n.canal.columna_canal[size_t(canal)] >= 0;
}

bool Enlace::PuedeEmpezar(uint8_t b) const
{
    if (b == '$' || b == '%' || b == '&' || b == '#' || b == '!' || b == '0' || b == '1')
        return true;
    return b >= 65 && CanalEsperado(b - 65 + 4);
}

int Enlace::Alineado(size_t p, int piezas, bool *boton) const
{
    for (int i = 0; i < piezas; ++i) {
        if (p >= entrada_.size())
            return -1;
        const uint8_t b = uint8_t(entrada_[p]);
        if (!PuedeEmpezar(b))
            return i;
        // Beyond a text the distance to the next frame is unknown.
        if (b == '$' || b == '%')
            return piezas;
        if (b == '#' && boton)
            *boton = true;
        p += b == '#' ? 1 : b == '&' ? 4 : 3;
    }
    return piezas;
}

bool Enlace::DevolverTexto()
{
    ++textos_descartados;
    Basura();
    modo_ = Modo::Selector;
    if (!Ruidoso()) {
        texto_.clear();
        return false;
    }
    --pos_;
    entrada_.insert(entrada_.begin() + std::ptrdiff_t(pos_), texto_.begin() + 1, texto_.end());
    texto_.clear();
    return true;
}

bool Enlace::RodilloPosibleTrama(uint8_t bajo, uint8_t alto)
{
    const int raw = alto * 256 + bajo;
    double v = raw;
    if (n.vivo_.tipo_equipo == 1)
        v = raw == 0 || raw > 65530 ? 0 : 2 * std::floor(double(n.unidades->constanteRPM) / raw);
    v *= n.canal.factor_canal[0];
    const GlobalState &g = n.g;
    const double dt = 1.0 / std::max<int>(g.muestras_por_segundo, 1);
    if (RodilloPosible(v, rodillo_previo_, n.canal.vmax_canal[0], g.inercia_banco, dt) ||
        (rodillos_seguidos_ >= kMaxDescartadas && v <= n.canal.vmax_canal[0])) {
        rodillo_previo_ = v;
        rodillos_seguidos_ = 0;
        return true;
    }
    ++rodillos_seguidos_;
    return false;
}

bool Enlace::MedidaPosible(int32_t periodo, uint8_t bajo, uint8_t alto, bool cierre)
{
    const GlobalState &g = n.g;
    const double gs = g.frecuencia_reloj > 0 ? (double(bajo) * 65536.0 + periodo) / g.frecuencia_reloj : 0;
    const double dientes_por_pulso = g.prescalar != 0 ? double(g.dientes) / g.prescalar : 0;
    // One the decoder would ignore is still no closing frame of a waiting start: taken, it
    // would leave the real one without its start.
    if (!(dientes_por_pulso > 0))
        return true;
    if (!(gs > 0 && gs < 2) || alto == 0)
        return false;
    const double rpm = alto / gs / dientes_por_pulso * 60;
    const int mps = std::max<int>(g.muestras_por_segundo, 1);
    if (cierre) {
        // A period start whose closing frame was lost: the unit closes a measurement at the
        // first pulse after a sample interval, so a real one lasted that interval and less than
        // a pulse more (its pulses are not known, only its count).
        const double v0 = trama.velocidad_anterior > 0 ? trama.velocidad_anterior : rpm;
        const double pulso = v0 > 0 ? 60 / (v0 * dientes_por_pulso) : 0;
        const double g0 = g.frecuencia_reloj > 0 ? double(periodo) / g.frecuencia_reloj : 0;
        // And it holds a whole number of pulses at about the last speed.
        const double en_pulsos = pulso > 0 ? g0 / pulso : 0;
        return pulso > 0 && g0 >= 1.0 / mps - 2 / g.frecuencia_reloj && g0 < 1.0 / mps + pulso * 1.1 &&
               std::fabs(en_pulsos - std::round(en_pulsos)) < 0.03;
    }
    // A measurement closes at the first pulse after a sample interval: far longer than the
    // last one, it was not measured.
    const double tope = medida_buena_ && medida_g_ > 0 ? 3 * medida_g_ + 2.0 / mps : 2;
    return (gs <= tope && RodilloPosible(rpm, trama.velocidad_anterior, n.canal.vmax_canal[0], g.inercia_banco, gs)) ||
        (medidas_seguidas_ >= kMaxDescartadas && rpm <= n.canal.vmax_canal[0]);
}

void Enlace::MensajeTexto(const QByteArray &texto)
{
    GlobalState &g = n.g;
    TablaCanales &c = n.canal;
    // A run is decoded to its end with the type and rates it started with (a message in the
    // middle of it, a unit reset or line noise, would change its speeds and its length): what
    // the unit says now applies to the next run.
    const bool diferir = g.grabando && (texto.startsWith("%QX-") || texto.startsWith("%V-"));
    int16_t &tipo_equipo = n.vivo_.tipo_equipo;
    int16_t &tipo = diferir ? (tipo_pendiente ? tipo_pendiente : (tipo_pendiente = tipo_equipo)) : tipo_equipo;
    if (texto.startsWith("%QX-")) {
        const QString quinto = TextoLatin1(texto.mid(4, 1));
        if (!n.vivo_.equipo_responde)
            tipo = CInt(Val(quinto));
        if (tipo == 0) {
            tipo = CInt(Val(quinto));
            if (tipo == 0)
                tipo = 1;
        }
        if (!diferir)
            c.factor_canal[0] = 0.5f;
        n.vivo_.equipo_responde = true;
        MostrarConexion(true);
        ReiniciarTmrRun();
    }
    if (texto.startsWith("%V-"))
        tipo = CInt(Val(TextoLatin1(texto.mid(3, 2))));
    if (texto.startsWith("%QX-") || texto.startsWith("%V-")) {
        // A type 4 unit samples at 200/s on its faster clock, whichever of its two messages
        // got through the line (noise may take either).
        tipo_mensaje = tipo;
        if (tipo == 4 && !diferir) {
            g.muestras_por_segundo = 200;
            g.frecuencia_reloj = 3686400;
        }
        version_pendiente = version_pendiente || (diferir && tipo == 4);
    }
    if (diferir)
        n.Estado(3, QStringLiteral("The unit reports type %1; the run goes on as it began, the next one uses it.")
                        .arg(tipo_pendiente));
    if (texto.startsWith('$')) {
        n.vivo_.equipo_responde = true;
        g.canales = QStringLiteral("01A");
        g.ocupado = -1;
        const int ultimo = std::min(c.num_canales - 1, kMaxCanales - 1);
        if (int(g.mnCanal.size()) < ultimo + 1)
            g.mnCanal.resize(size_t(std::max(ultimo + 1, 1)));
        QString informe = g.mnCanal[0].caption + u'\n';
        for (int i = 1; i <= ultimo; ++i) {
            g.mnCanal[size_t(i)].existe = false;
            g.mnCanal[size_t(i)].checked = false;
        }
        const QString codigos = TextoLatin1(texto.mid(1));
        for (int i = 1; i <= ultimo; ++i) {
            const QString &codigo = c.codigo_canal[size_t(i)];
            if (codigo.isEmpty() || !codigos.contains(codigo))
                continue;
            ItemMenu &m = g.mnCanal[size_t(i)];
            m.existe = true;
            m.enabled = true;
            m.caption = codigo + u'-' + c.nombre_canal[size_t(i)];
            m.checked = true;
            informe += m.caption + u'\n';
        }
        g.ocupado = 0;
        MapaDesdeMenu();
        // A run keeps the columns it started with: the list applies to the next run.
        if (g.grabando)
            MapaCanales(c, n.tabla->Celda(n.tabla->ensayo_actual, col_canales));
        lista_canales_recibida = true;
        // One such message at a time: a noisy line can make up a channel list every second.
        if (mostrar_canales && n.avisos->VentanaAbierta().isEmpty())
            n.avisos->Mensaje(informe, n.T(txt::kTtlUnitChannels), Icono::Informacion);
        mostrar_canales = true;
        Q_EMIT CanalesRecibidos(informe);
    }
}

void Enlace::AplicarTipoPendiente()
{
    if (tipo_pendiente == 0)
        return;
    GlobalState &g = n.g;
    n.vivo_.tipo_equipo = tipo_pendiente;
    tipo_mensaje = tipo_pendiente;
    n.canal.factor_canal[0] = 0.5f;
    if (version_pendiente && tipo_pendiente == 4) {
        g.muestras_por_segundo = 200;
        g.frecuencia_reloj = 3686400;
    }
    n.Estado(3, QStringLiteral("Unit type %1 from the next run on.").arg(tipo_pendiente));
    tipo_pendiente = 0;
    version_pendiente = false;
}

void Enlace::MapaDesdeMenu()
{
    GlobalState &g = n.g;
    TablaCanales &c = n.canal;
    g.canales.clear();
    int16_t columna = 0;
    const int ultimo = std::min(c.num_canales - 1, kMaxCanales - 1);
    for (int i = 0; i <= ultimo; ++i) {
        c.columna_canal[size_t(i)] = -1;
        if (size_t(i) < g.mnCanal.size() && g.mnCanal[size_t(i)].existe && g.mnCanal[size_t(i)].checked) {
            g.canales += c.codigo_canal[size_t(i)];
            c.columna_canal[size_t(i)] = columna++;
        }
    }
}

void Enlace::ActivarTmrRun(bool activo)
{
    tmrRun_activo = activo;
    if (!QCoreApplication::instance())
        return;
    if (!activo)
        tmrRun.stop();
    else if (!tmrRun.isActive())
        tmrRun.start();
}

void Enlace::ReiniciarTmrRun()
{
    tmrRun_activo = true;
    if (QCoreApplication::instance())
        tmrRun.start();
}

void Enlace::TickRun()
{
    GlobalState &g = n.g;
    if (!g.puerto_abierto)
        return;
    if (n.vivo_.equipo_responde) {
        if (!lista_canales_recibida) {
            mostrar_canales = false;
            Enviar("C");
            MostrarConexion(true);
        } else if (g.grabando && !conectado) {
            MostrarConexion(true); // the unit speaks again after a silence during the run
        }
    } else {
        if (g.grabando) {
            // A unit may send nothing for a while during a run (the roller standing on a
            // period-measuring unit): the run goes on, and only a lost device ends it.
            n.Estado(3, QStringLiteral("The dyno unit is silent; still recording, press the button to stop."));
            MostrarConexion(false);
        }
        if (g.pantalla_gauge) {
            n.vivo_.valor_rodillo = 0;
            n.vivo_.valor_rpm = 0;
            n.canal.valor_canal.fill(0);
            lista_canales_recibida = false;
            n.control->RefrescarPantallaGauge();
            MostrarConexion(false);
        }
    }
    if (g.grabando || g.pantalla_gauge || g.ventana_modal) {
        Enviar("R");
    } else {
        MostrarConexion(n.vivo_.equipo_responde);
        if (n.vivo_.equipo_responde)
            g.puerto_abierto = -1;
        Enviar("E");
    }
    n.vivo_.equipo_responde = false;
}

void Enlace::AlPerderPuerto()
{
    GlobalState &g = n.g;
    if (!g.puerto_abierto)
        return;
    puerto_perdido = g.commport;
    g.puerto_abierto = 0;
    n.vivo_.equipo_responde = false;
    lista_canales_recibida = false;
    puerto_->Cerrar();
    ReiniciarReceptor();
    MostrarConexion(false);
    if (QCoreApplication::instance())
        tmrReabrir.start();
    Q_EMIT PuertoPerdido();
    if (g.grabando) {
        n.control->InterrumpirEnsayo(QStringLiteral(
            "The serial port of the dyno unit was lost. The test was stopped and the samples "
            "recorded so far were kept; the link will come back when the port does."));
    } else if (g.pantalla_gauge) {
        n.vivo_.valor_rodillo = 0;
        n.vivo_.valor_rpm = 0;
        n.canal.valor_canal.fill(0);
        n.control->RefrescarPantallaGauge();
    }
}

void Enlace::IntentarReabrir()
{
    GlobalState &g = n.g;
    if (puerto_perdido == 0 || g.puerto_abierto) {
        tmrReabrir.stop();
        return;
    }
    // The same device as before: a listing may have shifted while it was away.
    const QString dispositivo = dispositivo_abierto.isEmpty() ? DispositivoDe(puerto_perdido) : dispositivo_abierto;
    if (dispositivo.isEmpty() || !puerto_->Abrir(dispositivo))
        return;
    const int port = puerto_perdido;
    puerto_perdido = 0;
    tmrReabrir.stop();
    ReiniciarReceptor();
    g.commport = int16_t(port);
    g.puerto_abierto = -1;
    puertos[size_t(port)].disponible = true;
    puertos[size_t(port)].marcado = true;
    Enviar("S");
    Enviar("E");
    ActivarTmrRun(true);
    Q_EMIT PuertoReabierto();
}

void Enlace::mnCom_Click(int index)
{
    GlobalState &g = n.g;
    if (g.ocupado || index < 1 || index > 9)
        return;
    PuertoCom &p = puertos[size_t(index)];
    p.marcado = !p.marcado;
    AbrirPuerto(p.marcado ? index : 0);
    for (int i = 1; i <= 9; ++i)
        puertos[size_t(i)].marcado = (i == g.commport);
}

void Enlace::mnCanal_Click(int index)
{
    GlobalState &g = n.g;
    if (g.ocupado || index < 0 || size_t(index) >= g.mnCanal.size())
        return;
    if (index == 0) {
        n.Aviso(txt::kMsgChannel0, Icono::Informacion);
        return;
    }
    g.mnCanal[size_t(index)].checked = !g.mnCanal[size_t(index)].checked;
    MapaDesdeMenu();
}

void Enlace::mnActualizar_Click()
{
    n.g.canales = QStringLiteral("0");
    if (n.g.puerto_abierto)
        Enviar("C");
}

QString ExtraerOpcionPuerto(QStringList &args, bool *error)
{
    if (error)
        *error = false;
    QString dispositivo;
    for (qsizetype i = 0; i < args.size();) {
        const QString &a = args[i];
        if (a == QLatin1String("--port")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                if (error)
                    *error = true;
                args.removeAt(i);
                continue;
            }
            dispositivo = args[i + 1];
            args.remove(i, 2);
        } else if (a.startsWith(QLatin1String("--port="))) {
            dispositivo = a.mid(7);
            if (dispositivo.isEmpty() && error)
                *error = true;
            args.removeAt(i);
        } else {
            ++i;
        }
    }
    return dispositivo;
}

} // namespace qx4
