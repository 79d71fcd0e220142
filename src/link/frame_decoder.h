// Channel frames from the unit turned into roller samples and scaled channel values.
#pragma once

namespace qx4 {

class Nucleo;

class Decodificador {
public:
    explicit Decodificador(Nucleo &n);

private:
    Nucleo &n;
};

} // namespace qx4
