// The life of a test run: the one toggle that opens the live screen, starts and stops a run.
#pragma once

namespace qx4 {

class Nucleo;

class ControlEnsayo {
public:
    explicit ControlEnsayo(Nucleo &n);

private:
    Nucleo &n;
};

} // namespace qx4
