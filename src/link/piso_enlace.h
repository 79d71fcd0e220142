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

class PisoEnlace : public PisoGraficos {
public:
    PisoEnlace(const QString &carpeta_programa, AlmacenAjustes &ajustes);

    // --- live values of the link, shared with the computation and the plots ---
    int32_t muestra_actual = 0;   // row of the current sample (all channels but the roller)
    int32_t muestra_rodillo = 0;  // next row for roller samples
    float valor_rodillo = 0;      // current roller rpm
    float valor_rpm = 0;          // current engine rpm
    float rpm_por_relacion = 0;   // engine rpm from the roller and the fixed ratio
    float temperatura_equipo = 0; // the unit's smoothed internal temperature, degrees C
    bool parada_armada = false;
    bool saltar_interpolacion = false;
    int32_t suma_rodillo = 0;
    int16_t tipo_equipo = 0;
    bool equipo_responde = false;

    std::unique_ptr<Enlace> enlace;
    std::unique_ptr<Decodificador> decodificador;
    std::unique_ptr<ControlEnsayo> control;

protected:
    ~PisoEnlace();
};

} // namespace qx4
