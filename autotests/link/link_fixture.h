// A fresh core on a fake serial port, for the link's unit tests.
#pragma once

#include "app/core.h"
#include "base/settings_store.h"
#include "link/run_control.h"
#include "link/serial_link.h"
#include "link/serial_port.h"
#include "nucleo_fixture.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

namespace qx4test {

// Scripted open outcomes, a log of what was written, bytes handed out as the link reads them.
class PuertoFalso : public qx4::PuertoSerie {
public:
    // The result that the next Abrir gives; set it to false before opening to script a failure.
    bool abrir_ok = true;
    bool abierto = false;
    int aperturas = 0;
    QString dispositivo;
    QByteArray escrito;
    QByteArray entrada;
    qint64 max_lectura = 1 << 20; // bytes handed out per read

    bool Abrir(const QString &d) override
    {
        // Failed attempts count too, and they also record the device asked for.
        ++aperturas;
        dispositivo = d;
        abierto = abrir_ok;
        return abierto;
    }
    void Cerrar() override { abierto = false; }
    bool Abierto() const override { return abierto; }
    bool Escribir(const char *d, qint64 n) override
    {
        // A write to a closed port fails and leaves the log untouched.
        if (!abierto)
            return false;
        escrito.append(d, n);
        return true;
    }
    qint64 Leer(char *d, qint64 max) override
    {
        // The smallest of the three limits wins: with 10 bytes waiting and max_lectura 3, a read
        // of up to 4096 returns 3 and leaves 7 for later reads.
        const qint64 n = std::min({max, max_lectura, qint64(entrada.size())});
        std::memcpy(d, entrada.constData(), size_t(n));
        entrada.remove(0, n);
        return n;
    }
    void Llega(const QByteArray &b)
    {
        // The bytes are queued before the signal, so a slot that reads at once finds them.
        entrada += b;
        Q_EMIT BytesRecibidos();
    }
    void Perder()
    {
        // Closed before the signal, so slots already see a lost port.
        abierto = false;
        Q_EMIT Perdido();
    }
    // Returns what was written since the last call and empties the log, so consecutive calls do
    // not overlap.
    QByteArray Tomar() { return std::exchange(escrito, {}); }
};

// Windows that answer at once, as the command-line tool's do, with a log of the calls.
class VentanasFalsas : public qx4::VentanasEnsayo {
public:
    explicit VentanasFalsas(qx4::ControlEnsayo &c) : c_(c) {}
    QStringList llamadas;
    bool cancelar_pantalla = false; // the live screen is left with Escape
    bool visible = false;
    void MostrarPantallaGauge() override
    {
        llamadas << QStringLiteral("gauge");
        // Cancelling sets the control's flag and returns with the screen neither visible nor
        // activated.
        if (cancelar_pantalla) {
            c_.cancelado = true;
            return;
        }
        visible = true;
        c_.ActivarPantallaGauge();
    }
    bool PantallaGaugeVisible() const override { return visible; }
    void CerrarPantallaGauge() override
    {
        visible = false;
        llamadas << QStringLiteral("gauge-close");
    }
    // Counted instead of logged, so refreshes do not fill llamadas.
    void ActualizarPantallaGauge() override { ++refrescos; }
    int refrescos = 0;
    void MostrarVentanaEnsayo() override { llamadas << QStringLiteral("run"); }
    void CerrarVentanaEnsayo() override { llamadas << QStringLiteral("run-close"); }
    void MostrarMensaje(int m) override { llamadas << QStringLiteral("msg%1").arg(m); }
    void CerrarMensaje() override { llamadas << QStringLiteral("msg-close"); }

private:
    qx4::ControlEnsayo &c_;
};

// A test bench: the core with the fake port and windows put in, and a hand-moved clock. The clock
// lambda captures this, so a Banco must stay where it was built.
struct Banco : NucleoPrueba {
    std::unique_ptr<qx4::Nucleo> &n = nucleo;
    PuertoFalso *puerto = nullptr;
    std::unique_ptr<VentanasFalsas> ventanas;
    double ahora = 100; // the debounce clock, in seconds

    explicit Banco(const QByteArray &ini = QByteArray()) : NucleoPrueba(ini)
    {
        n->g.warmup = 0;
        auto p = std::make_unique<PuertoFalso>();
        // The link takes ownership below; this plain pointer only lets tests reach the port.
        puerto = p.get();
        n->enlace->UsarPuerto(std::move(p));
        n->enlace->EstablecerDispositivo(QStringLiteral("/dev/fake"));
        n->control->reloj = [this] { return ahora; };
        // With ahora starting at 100, the first press comes long after this one and is not taken
        // for a bounce.
        n->control->ultima_pulsacion = 0;
        ventanas = std::make_unique<VentanasFalsas>(*n->control);
        n->control->ventanas = ventanas.get();
    }
    // The windows are destroyed before the core in the base class, so the control must first let
    // go of them.
    ~Banco() { n->control->ventanas = &n->control->ventanas_por_defecto; }

    // Opens the link and leaves it with the unit identified as this type.
    void Abrir(int tipo = 0)
    {
        n->enlace->AbrirPuerto(1);
        if (tipo > 0) {
            // Type 3 is announced as "%QX-3" and a carriage return; type 0 sends nothing and
            // leaves the unit unidentified.
            Llega(QByteArray("%QX-") + QByteArray::number(tipo) + '\r');
            if (tipo == 4)
                Llega("%V-04\r");
        }
        // Discards what the link wrote while opening, so a test sees only later writes.
        puerto->Tomar();
    }
    // Goes straight to the link's receiver, bypassing the port's queue and its signal.
    void Llega(const QByteArray &b) { n->enlace->Recibir(b.constData(), b.size()); }
    // Builds a three-byte frame: selector, low byte, high byte. Channel 4 is 'A' and channel 10 is
    // 'G'; raw 1000 (0x03E8) travels as E8 03.
    void Trama(int canal, int raw)
    {
        char sel;
        if (canal == 0 || canal == 1)
            sel = char('0' + canal);
        else if (canal == 40)
            sel = '!';
        else
            sel = char(canal - 4 + 65);
        const char b[3] = {sel, char(raw & 0xff), char((raw >> 8) & 0xff)};
        n->enlace->Recibir(b, 3);
    }
    void Pulsar()
    {
        // Puts every press at least a second after the previous one.
        ahora += 1;
        n->control->BotonPulsado();
    }
};

} // namespace qx4test
