// Runs a simulated unit on a pseudo-terminal. The only platform-bound part of the simulator.
#pragma once

#include <string>
#include <vector>

namespace qx4sim {

class SimUnit;

struct LinkOptions {
    std::string link_path;      // a symlink to the device, when not empty
    double hangup_after = -1;   // s after streaming first starts; negative: never
    bool exit_with_parent = false; // exit when the process that started the unit ends
    std::vector<double> press_at; // button presses, s after the first byte from the program
    std::vector<double> press_on_stream; // button presses, s after streaming first starts
};

// Prints the device path as the first line of standard output, then serves the line and the
// control lines on standard input until "quit", a signal or a hang-up. Returns the exit code.
int RunOnPseudoTerminal(SimUnit &unit, const LinkOptions &options);

}  // namespace qx4sim
