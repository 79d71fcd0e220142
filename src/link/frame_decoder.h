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
    PisoEnlace &n;
    Trama &t();
    int32_t progreso_mostrado_ = -1;
};

} // namespace qx4
