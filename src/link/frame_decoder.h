// Channel frames from the unit turned into roller samples and scaled channel values.
#pragma once

#include <cstdint>

namespace qx4 {

struct EstadoVivo;
class PisoEnlace;
struct Trama;

class Decodificador {
public:
    explicit Decodificador(PisoEnlace &n);

    // One complete frame: channel 0..40, raw value alto * 256 + bajo.
    void DecodificarTrama(int canal, uint8_t bajo, uint8_t alto);
    // Stores the current roller value and runs one step of the power computation.
    void GuardarRodillo();
    // The working matrix holds row fila while a run records (it grows in steps up to maxensayo).
    void AsegurarFila(int64_t fila);

    // The live values, to write: the decoder's own state, which tests also set to put the link
    // in a given state. Everything else reads them through PisoEnlace::vivo().
    EstadoVivo &estado();

    // False where no curve area exists (the command-line tool, benchmarks): the power step
    // then never draws.
    bool dibujar = true;
    // Frames decoded since the program started.
    int64_t tramas = 0;

private:
    // The parts of one frame, in the order they are taken.
    void MostrarProgreso(int16_t tipo);
    void TemperaturaEquipo(int32_t raw);
    // Channel 11 with the channel-10 value before it: the roller samples since the last one.
    void MedidaPeriodo(uint8_t bajo, uint8_t alto);
    void Rodillo(int32_t raw, int16_t tipo);
    void Motor(int32_t raw, int16_t tipo);
    // Channels 2 and above.
    void CanalEscalado(int canal, int32_t raw, int16_t tipo);
    // Every channel value held to its maximum; the roller and engine values taken from them.
    void LimitarCanales();
    void ParadaAutomatica();
    // The live screen is refreshed every few frames.
    void ContarRefresco(int16_t tipo);
    // An engine frame while recording opens the next sample row (type 1: one frame in four,
    // the roller value then the mean of theirs).
    void AbrirFila(int16_t tipo);
    // The channel's value into the current row of the run.
    void GuardarCanal(int canal, int16_t tipo);

    PisoEnlace &n;
    Trama &t();
    int32_t progreso_mostrado_ = -1;
};

} // namespace qx4
