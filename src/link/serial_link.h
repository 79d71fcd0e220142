// The serial link to the acquisition unit: the port, the receiver, the unit's text messages,
// the poll cycle and every command sent to the unit.
#pragma once

namespace qx4 {

class Nucleo;

class Enlace {
public:
    explicit Enlace(Nucleo &n);

private:
    Nucleo &n;
};

} // namespace qx4
