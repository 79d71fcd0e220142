// The live floor: the drawing floor plus the serial link, the frame decoder and the run's
// lifecycle. What lives on this floor includes anything below app/.
#pragma once

#include "plot/piso_graficos.h"

#include <cstdint>
#include <memory>

namespace qx4 {

class Enlace;
class Decodificador;
class ControlEnsayo;

// What the link has made of the unit's stream so far: the current sample, the rows it goes to
// and what the unit said of itself. Only the link writes it (the decoder, the receiver and the
// run control); the windows, the tools and the tests read it.
struct EstadoVivo {
    int32_t muestra_actual = 0;   // row of the current sample (all channels but the roller)
    int32_t muestra_rodillo = 0;  // next row for roller samples
    float valor_rodillo = 0;      // current roller rpm
    float valor_rpm = 0;          // current engine rpm
    float rpm_por_relacion = 0;   // engine rpm from the roller and the fixed ratio
    float temperatura_equipo = 0; // the unit's smoothed internal temperature, degrees C
    bool parada_armada = false;   // the automatic stop has seen the engine above its threshold
    bool saltar_interpolacion = false; // the next period measurement only sets the start speed
    int32_t suma_rodillo = 0;     // roller values summed over the current sample (type 1)
    int16_t tipo_equipo = 0;      // the unit's type, 0 while it has not said
    bool equipo_responde = false; // the unit has sent something since the last poll
};

class PisoEnlace : public PisoGraficos {
public:
    PisoEnlace(const QString &carpeta_programa, AlmacenAjustes &ajustes);

    const EstadoVivo &vivo() const { return vivo_; }

    std::unique_ptr<Enlace> enlace;
    std::unique_ptr<Decodificador> decodificador;
    std::unique_ptr<ControlEnsayo> control;

protected:
    ~PisoEnlace();

private:
    friend class Enlace;
    friend class Decodificador;
    friend class ControlEnsayo;
    EstadoVivo vivo_;
};

} // namespace qx4
