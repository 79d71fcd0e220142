// The receiver's record: where the byte stream stands, plus what the frame decoder carries
// from one frame to the next.
#pragma once

#include <cstdint>

namespace qx4 {

struct Trama {
    // Receiver
    int16_t canal = 0;    // channel of the last selector byte
    int16_t fase = 0;     // 0 selector, 1 low byte, 2 high byte
    uint8_t byte_bajo = 0;
    bool canal_valido = true; // false for a selector beyond channel 40: its frame is dropped

    // Frame decoder
    int32_t periodo_bajo = 0;       // low 16 bits of the period count (channel 10)
    double pulsos = 0;              // pulses of the last period measurement
    double velocidad_anterior = 0;  // roller rpm at the end of the previous measurement
    double duracion_anterior = 0;   // s, length of the previous measurement (0: none since a zero frame)
    double resto_tiempo = 0;        // s, zero or negative: offset of the next output sample
    double tiempo_perdido = 0;      // s, of measurements lost before the one being decoded
    int16_t cuenta_media = 0;       // engine frames in the current average
    int16_t cuenta_gauge = 0;       // live screen refresh counter

    // Run control
    bool aviso_tipo = false; // the unidentified-unit warning was answered with Yes
};

} // namespace qx4
