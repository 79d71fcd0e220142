#include "link/frame_decoder.h"

#include "base/numbers.h"
#include "base/textos.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "link/piso_enlace.h"
#include "link/run_control.h"
#include "link/serial_link.h"
#include "runs/test_table.h"

#include <cmath>

namespace qx4 {

Decodificador::Decodificador(PisoEnlace &nucleo) : n(nucleo) {}

Trama &Decodificador::t() { return n.enlace->trama; }

EstadoVivo &Decodificador::estado() { return n.vivo_; }

void Decodificador::DecodificarTrama(int canal, uint8_t bajo, uint8_t alto)
{
    if (canal < 0 || canal >= kMaxCanales)
        return;
    ++tramas;
    GlobalState &g = n.g;
    const TablaCanales &c = n.canal;
    const int32_t raw = int32_t(alto) * 256 + bajo;
    // The type the frame came under (a period measurement sets it on its way).
    const int16_t tipo = n.vivo_.tipo_equipo;

    MostrarProgreso(tipo);
    // The unit's own temperature, in half kelvin, averaged 5 to 1.
    if (tipo == 1 && canal == 40)
        TemperaturaEquipo(raw);
    // Period measurement: resampled to a regular series of roller samples.
    if (tipo >= 3 && canal == 10)
        t().periodo_bajo = raw;
    else if (tipo >= 3 && canal == 11)
        MedidaPeriodo(bajo, alto);
    if (canal == 0)
        Rodillo(raw, tipo);
    if (canal == 1)
        Motor(raw, tipo);
    if (canal >= 2 && canal < c.num_canales)
        CanalEscalado(canal, raw, tipo);
    LimitarCanales();
    if (g.grabando && g.parada)
        ParadaAutomatica();
    if (g.pantalla_gauge)
        ContarRefresco(tipo);

    if (!g.grabando)
        return;
    if (n.tabla->ensayo_actual < 1) {
        g.grabando = 0;
        return;
    }
    if (canal == 1)
        AbrirFila(tipo);
    // The run ends at maxensayo rows, or when the roller samples have filled the matrix (the
    // period measurement can run ahead of the engine frames that open rows).
    AsegurarFila(std::max(n.vivo_.muestra_actual, n.vivo_.muestra_rodillo));
    if (n.vivo_.muestra_actual > g.maxensayo || n.vivo_.muestra_rodillo >= n.muestras.filas()) {
        n.control->PararEnsayo();
        return;
    }
    GuardarCanal(canal, tipo);
}

void Decodificador::MostrarProgreso(int16_t tipo)
{
    const GlobalState &g = n.g;
    const int32_t fila = n.vivo_.muestra_actual;
    if (!g.grabando)
        progreso_mostrado_ = -1;
    // Progress, once per row that is a multiple of 20 (the text does not change in between).
    if (g.grabando && fila % 20 == 0 && fila != progreso_mostrado_) {
        progreso_mostrado_ = fila;
        n.Estado(3, QString::number(tipo) + u' ' + n.T(txt::kHdrSamples) + QStringLiteral("... ") + QString::number(fila));
    }
}

void Decodificador::TemperaturaEquipo(int32_t raw)
{
    EstadoVivo &v = n.vivo_;
    v.temperatura_equipo = float((double(v.temperatura_equipo) * 5 + (raw / 2.0 - 273)) / 6);
    if (v.temperatura_equipo < 0)
        v.temperatura_equipo = 0;
}

void Decodificador::MedidaPeriodo(uint8_t bajo, uint8_t alto)
{
    const GlobalState &g = n.g;
    Trama &tr = t();
    EstadoVivo &v = n.vivo_;
    tr.pulsos = alto;
    v.equipo_responde = true;
    v.tipo_equipo = 3;
    const double cuenta = double(bajo) * 65536.0 + tr.periodo_bajo;
    const double gs = g.frecuencia_reloj > 0 ? cuenta / g.frecuencia_reloj : 0;
    const double dientes_por_pulso = g.prescalar != 0 ? double(g.dientes) / g.prescalar : 0;
    const int mps = g.muestras_por_segundo;
    if (!(gs > 0 && gs < 2 && tr.pulsos > 0 && dientes_por_pulso > 0 && mps > 0))
        return;
    const double velocidad = tr.pulsos / gs / dientes_por_pulso * 60;
    // A measurement's mean speed belongs to its time centre, not its end: placed at the end,
    // each point would lag by half its own length, and the lag would jump wherever the number
    // of pulses per measurement changes. So the samples run from the previous centre to this
    // one, the carried offset counted from there. Measurements lost on the line before this one
    // add their time to the span, and the samples in it lie between the two sound measurements
    // around them.
    const double tramo = (tr.duracion_anterior + gs) / 2 + tr.tiempo_perdido;
    const double pendiente = (velocidad - tr.velocidad_anterior) / tramo;
    const double fin = tramo + tr.resto_tiempo;
    // t = k / mps rather than a running sum, so that exactly g seconds of samples come out of a
    // measurement of g seconds.
    int k = 0;
    double ts = 0;
    while (ts < fin) {
        v.valor_rodillo = float((ts - tr.resto_tiempo) * pendiente + tr.velocidad_anterior);
        if (!v.saltar_interpolacion)
            GuardarRodillo();
        ts = double(++k) / mps;
    }
    tr.velocidad_anterior = velocidad;
    tr.duracion_anterior = gs;
    tr.resto_tiempo = tr.resto_tiempo + tramo - ts;
    v.saltar_interpolacion = false;
}

void Decodificador::Rodillo(int32_t raw, int16_t tipo)
{
    TablaCanales &c = n.canal;
    Trama &tr = t();
    EstadoVivo &v = n.vivo_;
    v.equipo_responde = true;
    if (raw == 0) {
        // A zero frame brings the roller row back in step with the sample row.
        v.muestra_rodillo = v.muestra_actual;
        tr.resto_tiempo = 0;
        tr.duracion_anterior = 0;
        v.valor_rodillo = 0;
        GuardarRodillo();
    }
    if (tipo < 3) {
        double valor = raw;
        if (tipo == 1) {
            // The unit sends the period; the program turns it into a speed.
            if (raw > 65530)
                valor = 0;
            if (valor != 0)
                valor = 2 * std::floor(double(n.unidades->constanteRPM) / valor);
        }
        c.valor_canal[0] = float(c.factor_canal[0] * valor);
        v.valor_rodillo = c.valor_canal[0];
        GuardarRodillo();
    }
}

void Decodificador::Motor(int32_t raw, int16_t tipo)
{
    const GlobalState &g = n.g;
    TablaCanales &c = n.canal;
    EstadoVivo &v = n.vivo_;
    const int32_t e = CLng(double(g.mulrpm) * raw);
    double valor;
    if (g.simular && !g.grabando)
        valor = CLng(double(n.computo->factorRPM) * v.valor_rodillo);
    else
        valor = tipo == 1 ? double(e) * 10 : double(e);
    v.rpm_por_relacion = n.computo->factorRPM * v.valor_rodillo;
    c.valor_canal[1] = float(c.factor_canal[1] * valor);
}

void Decodificador::CanalEscalado(int canal, int32_t raw, int16_t tipo)
{
    // Scaled, the pair from code "A" smoothed.
    TablaCanales &c = n.canal;
    const size_t ci = size_t(canal);
    double valor = raw;
    if (tipo == 1 && canal == 2)
        valor = CLng(double(n.vivo_.temperatura_equipo) + raw * 10.0);
    if (c.factor_canal[ci] == 0)
        c.factor_canal[ci] = 0.1f;
    const double escalado = valor * c.factor_canal[ci];
    if (c.linea_canalA >= 0 && (canal == c.linea_canalA || canal == c.linea_canalA + 1))
        c.valor_canal[ci] = float((double(c.valor_canal[ci]) * 9 + escalado) / 10);
    else
        c.valor_canal[ci] = float(escalado);
}

void Decodificador::LimitarCanales()
{
    TablaCanales &c = n.canal;
    const int limite = std::min(c.num_canales - 1, kMaxCanales);
    for (int i = 0; i < limite; ++i)
        if (c.valor_canal[size_t(i)] > c.vmax_canal[size_t(i)])
            c.valor_canal[size_t(i)] = c.vmax_canal[size_t(i)];

    n.vivo_.valor_rodillo = c.valor_canal[0];
    n.vivo_.valor_rpm = c.valor_canal[1];
}

void Decodificador::ParadaAutomatica()
{
    // Armed above 1.5 times the threshold, fires when back below it.
    const GlobalState &g = n.g;
    EstadoVivo &v = n.vivo_;
    if (v.rpm_por_relacion > 1.5 * g.auto_rpm)
        v.parada_armada = true;
    if (v.rpm_por_relacion < g.auto_rpm && v.parada_armada) {
        v.parada_armada = false;
        n.control->BotonPulsado();
    }
}

void Decodificador::ContarRefresco(int16_t tipo)
{
    Trama &tr = t();
    tr.cuenta_gauge = int16_t(tr.cuenta_gauge + (tipo == 1 ? 1 : 5));
    if (tr.cuenta_gauge > 10) {
        tr.cuenta_gauge = 0;
        n.control->RefrescarPantallaGauge();
    }
}

void Decodificador::AbrirFila(int16_t tipo)
{
    Trama &tr = t();
    EstadoVivo &v = n.vivo_;
    v.suma_rodillo = CLng(double(v.valor_rodillo) + v.suma_rodillo);
    if (tr.cuenta_media > 3) {
        if (tipo == 1)
            v.valor_rodillo = float(double(v.suma_rodillo) / tr.cuenta_media);
        tr.cuenta_media = 0;
    }
    if (tr.cuenta_media == 0) {
        v.suma_rodillo = 0;
        ++v.muestra_actual;
    }
    if (tipo == 1)
        ++tr.cuenta_media;
}

void Decodificador::GuardarCanal(int canal, int16_t tipo)
{
    const TablaCanales &c = n.canal;
    if (canal >= c.num_canales || (canal == 0 && tipo >= 3))
        return;
    // The roller has its own row, where GuardarRodillo has just put it. On a noisy line an engine
    // frame lost or made up moves the sample row against it, and the roller value stored there
    // as well would put this sample over the previous one: a step in the speed.
    if (canal == 0 && n.enlace->LineaRuidosa())
        return;
    const size_t ci = size_t(canal);
    const int32_t fila = n.vivo_.muestra_actual;
    const int col = c.columna_canal[ci];
    if (col >= 0 && n.muestras.Dentro(fila, col)) {
        n.muestras(fila, col) = c.valor_canal[ci];
        n.control->diario.Anotar(fila, col, c.valor_canal[ci]);
    }
}

void Decodificador::AsegurarFila(int64_t fila)
{
    Muestras &m = n.muestras;
    if (fila < m.filas())
        return;
    // Doubling, up to the run's maximum length: a few steps, each a copy of what is held.
    const int64_t tope = int64_t(n.g.maxensayo) + 1;
    if (fila >= tope || m.filas() >= tope)
        return;
    m.Crecer(std::min(tope, std::max<int64_t>(fila + 1, int64_t(m.filas()) * 2)));
}

void Decodificador::GuardarRodillo()
{
    GlobalState &g = n.g;
    TablaCanales &c = n.canal;
    c.valor_canal[0] = std::min(n.vivo_.valor_rodillo, c.vmax_canal[0]);
    if (g.grabando) {
        AsegurarFila(n.vivo_.muestra_rodillo);
        if (n.muestras.Dentro(n.vivo_.muestra_rodillo, 0)) {
            n.muestras(n.vivo_.muestra_rodillo, 0) = n.vivo_.valor_rodillo;
            n.control->diario.Anotar(n.vivo_.muestra_rodillo, 0, n.vivo_.valor_rodillo);
        }
        ++n.vivo_.muestra_rodillo;
    }
    MuestraProceso s;
    s.fila = n.vivo_.muestra_actual;
    s.rodillo = n.vivo_.valor_rodillo;
    s.rpm_motor = n.vivo_.valor_rpm;
    s.canal_A = c.linea_canalA >= 0 && c.linea_canalA < kMaxCanales ? c.valor_canal[size_t(c.linea_canalA)] : 0.0f;
    s.canal_J = c.linea_canalJ >= 0 && c.linea_canalJ < kMaxCanales ? c.valor_canal[size_t(c.linea_canalJ)] : 0.0f;
    n.computo->Proceso(s, !dibujar || g.prueba_relacion || g.pantalla_gauge);
}

} // namespace qx4
