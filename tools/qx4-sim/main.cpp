// qx4-sim: a simulated acquisition unit on a pseudo-terminal.
#include "pty_link.h"
#include "sim_unit.h"
#include "qx4_version.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace qx4sim;

namespace {

bool ParseDouble(const char *s, double &out)
{
    const char *end = s + std::strlen(s);
    double v;
    auto r = std::from_chars(s, end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseInt(const char *s, long long &out)
{
    const char *end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end;
}

struct Option {
    const char *name;
    const char *arg;  // nullptr for a flag
    std::string help;
    std::function<bool(const char *)> set;
};

const char kAbout[] =
    "Usage: qx4-sim [options]\n"
    "\n"
    "A simulated Veltramox QX-4 acquisition unit on a pseudo-terminal (115200 baud 8N1; the output\n"
    "is paced to at most 11520 bytes/s). Its first line of output is the device path. It answers\n"
    "\"E\" with \"%QX-\" and its type (type 4 adds \"%V-04\"), \"C\" with \"$\" and its channel codes,\n"
    "streams channel frames from \"R\" until \"S\", takes the programming command \"X\", teeth,\n"
    "prescaler, 1 (and from then on times its pulse train with them), and sends \"#\" for its button.\n"
    "\n"
    "The frames come from a model of a vehicle on the roller: an engine with a full-throttle torque\n"
    "curve, a fixed ratio with a drivetrain efficiency, the engine's inertia reflected to the roller,\n"
    "and constant plus quadratic losses on the roller. A pull opens the throttle at idle, runs up to\n"
    "the limiter, declutches for the run-down, presses the button and brakes back to idle in gear.\n"
    "\n"
    "Device types:\n"
    "  1  50 roller frames/s with the period of 16 teeth in counts of 921600 Hz (65535 when the\n"
    "     roller is too slow), 4 engine frames (tens of rpm) per roller frame, the unit's\n"
    "     temperature (\"!\", half kelvin) once a second.\n"
    "  3  period measurements on G and H at 921600 Hz: the counts of whole prescaled pulses over\n"
    "     at least 1/50 s; engine frames (rpm) at 50/s; a zero roller frame when streaming starts\n"
    "     and, while the roller stands, one per sample.\n"
    "  4  as 3 with 3686400 Hz and 200 samples/s.\n"
    "\n"
    "Control lines on standard input:\n"
    "  press    the button: sends \"#\"\n"
    "  pull     a pull from idle (after the one under way, if any)\n"
    "  status   prints a JSON line with the counts and the live state\n"
    "  hangup   closes the line, so the device vanishes, and exits\n"
    "  quit     exits\n"
    "SIGINT, SIGTERM and SIGHUP exit too; the end of standard input does not (see\n"
    "--exit-with-parent).\n"
    "\n"
    "On exit the last line of output is one JSON object: peak_power_w, peak_power_rpm,\n"
    "peak_torque_nm, peak_torque_rpm (what an ideal evaluation of the roller sees: power\n"
    "I_roller x alpha x omega at its peak, torque I_roller x alpha referred to the engine through\n"
    "the ratio, each with the engine rpm where it peaked), device_type, teeth, prescaler, rate,\n"
    "pulls, stream_seconds, frames_sent (per channel number), bytes_sent, noise_bytes, texts_sent,\n"
    "buttons_sent, frames_dropped (frames a congested or stopped line never carried),\n"
    "engine_inertia_at_roller (kg m2: the engine's inertia times the square of the gear, the\n"
    "engine inertia a test needs for the displacement compensation to count the engine as the\n"
    "model does), truth_curve (the last pull every 50 engine rpm: objects with rpm, power_w and\n"
    "torque_nm as above) and truth_curve_engine_inertia (the same with the engine's inertia\n"
    "added to the roller's: what a test with that engine inertia and the compensation on reads).\n"
    "\n"
    "Extra channels, by code, with the factor of the shipped channels.ini (raw = value / factor;\n"
    "--scale changes it):\n"
    "  A B T U   exhaust temperatures, C (1)       C D E V  water, oil, intake, head temp., C (1)\n"
    "  W Q       fuel and ambient temp., C (0.1)   R S      barometer mbar, humidity % (0.1)\n"
    "  J Z       lambda (0.001)                    I        load cell N m (0.1): 0, no brake\n"
    "  K P N O   boost (0), manifold, oil and fuel pressure, mbar (1)\n"
    "  L         battery V (0.01)                  M        throttle % (0.1)\n"
    "  X         ignition advance, deg (0.1)       Y        injection time ms (0.01)\n"
    "  F [ \\ ] ^ _ ` a  analogue inputs V (0.001), b c d frequency inputs Hz (1), G H (type 1): 0\n"
    "Extras go once per sample row. Without code 1 the engine frames still clock the rows, with 0.\n"
    "\n"
    "Options:\n";

}  // namespace

int main(int argc, char **argv)
{
    UnitConfig cfg;
    VehicleParams vp;
    LinkOptions link;
    bool verbose = false;
    bool help = false;
    bool version = false;
    std::string error;

    auto num = [&error](double &target, const char *what) {
        return [&target, &error, what](const char *s) {
            if (!ParseDouble(s, target)) {
                error = std::string(what) + ": not a number: " + s;
                return false;
            }
            return true;
        };
    };
    auto whole = [&error](int &target, const char *what) {
        return [&target, &error, what](const char *s) {
            long long v;
            if (!ParseInt(s, v) || v < -1000000 || v > 1000000) {
                error = std::string(what) + ": not a whole number: " + s;
                return false;
            }
            target = int(v);
            return true;
        };
    };
    auto dflt = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return std::string(" (default ") + b + ")";
    };

    const std::vector<Option> options = {
        {"--type", "N", "device type 1, 3 or 4 (default 1)", whole(cfg.type, "--type")},
        {"--link", "PATH", "also make PATH a symlink to the device", [&](const char *s) { link.link_path = s; return true; }},
        {"--channels", "CODES", "channel codes answered to C (default 01ABJ)", [&](const char *s) { cfg.channels = s; return true; }},
        {"--scale", "CODE=FACTOR", "the program's factor for an extra channel; repeatable",
         [&](const char *s) {
             double f;
             if (std::strlen(s) < 3 || s[1] != '=' || !ParseDouble(s + 2, f)) {
                 error = std::string("--scale: expected CODE=FACTOR: ") + s;
                 return false;
             }
             cfg.factors[s[0]] = f;
             return true;
         }},
        {"--rate", "normal|full", "full fills the link (3840 frames/s) with padding frames (default normal)",
         [&](const char *s) {
             if (std::strcmp(s, "full") == 0) cfg.full_rate = true;
             else if (std::strcmp(s, "normal") == 0) cfg.full_rate = false;
             else {
                 error = std::string("--rate: normal or full: ") + s;
                 return false;
             }
             return true;
         }},
        {"--pad-channel", "N", "channel of the padding frames, one the unit does not list (default 39, code d)",
         whole(cfg.pad_channel, "--pad-channel")},
        {"--script", nullptr, "run a pull each time streaming starts", [&](const char *) { cfg.script = true; return true; }},
        {"--idle-time", "S", "seconds of idling before a scripted pull" + dflt(cfg.idle_time), num(cfg.idle_time, "--idle-time")},
        {"--rundown", "S", "seconds of run-down before the button" + dflt(vp.rundown_time), num(vp.rundown_time, "--rundown")},
        {"--noise", "FRACTION", "fraction of the bytes sent that are garbage: stray bytes, invalid selectors, cut \"$\" \"%\" \"&\" messages, frames of channels above 40; never \"#\" (default 0)",
         num(cfg.noise, "--noise")},
        {"--seed", "N", "seed of the garbage and the sensor jitter (default 1)",
         [&](const char *s) {
             long long v;
             if (!ParseInt(s, v)) {
                 error = std::string("--seed: not a whole number: ") + s;
                 return false;
             }
             cfg.seed = std::uint64_t(v);
             return true;
         }},
        {"--hangup-after", "S", "close the line this many seconds after streaming first starts, then exit",
         num(link.hangup_after, "--hangup-after")},
        {"--inertia", "KGM2", "roller inertia" + dflt(vp.roller_inertia), num(vp.roller_inertia, "--inertia")},
        {"--diameter", "MM", "roller diameter" + dflt(vp.roller_diameter), num(vp.roller_diameter, "--diameter")},
        {"--teeth", "N", "teeth of the roller's sensor wheel (default 110)", whole(cfg.teeth, "--teeth")},
        {"--prescaler", "N", "pulse prescaler of the unit (default 16)", whole(cfg.prescaler, "--prescaler")},
        {"--ratio", "R", "engine rpm per km/h of roller surface" + dflt(vp.ratio), num(vp.ratio, "--ratio")},
        {"--efficiency", "E", "drivetrain efficiency" + dflt(vp.efficiency), num(vp.efficiency, "--efficiency")},
        {"--engine-inertia", "KGM2", "engine and gearbox inertia at the crank" + dflt(vp.engine_inertia),
         num(vp.engine_inertia, "--engine-inertia")},
        {"--peak-torque", "NM", "full-throttle torque at its peak" + dflt(vp.peak_torque), num(vp.peak_torque, "--peak-torque")},
        {"--peak-torque-rpm", "RPM", "engine rpm of the torque peak" + dflt(vp.peak_torque_rpm),
         num(vp.peak_torque_rpm, "--peak-torque-rpm")},
        {"--peak-power-rpm", "RPM", "engine rpm of the power peak" + dflt(vp.peak_power_rpm),
         num(vp.peak_power_rpm, "--peak-power-rpm")},
        {"--limiter-rpm", "RPM", "rev limiter, where a pull ends" + dflt(vp.limiter_rpm), num(vp.limiter_rpm, "--limiter-rpm")},
        {"--idle-rpm", "RPM", "engine rpm held at idle, in gear and declutched" + dflt(vp.idle_rpm), num(vp.idle_rpm, "--idle-rpm")},
        {"--engine-drag", "NM", "engine drag with the throttle shut, at the limiter" + dflt(vp.engine_drag),
         num(vp.engine_drag, "--engine-drag")},
        {"--loss-const", "NM", "constant loss torque on the roller" + dflt(vp.loss_const), num(vp.loss_const, "--loss-const")},
        {"--loss-quad", "K", "quadratic loss on the roller, N m per (rad/s)^2" + dflt(vp.loss_quad), num(vp.loss_quad, "--loss-quad")},
        {"--brake", "RAD_S2", "roller deceleration when braking after the button" + dflt(vp.brake_decel),
         num(vp.brake_decel, "--brake")},
        {"--exit-with-parent", nullptr,
         "exit when the process that started the unit ends, also when it was killed (a program that runs the unit for itself)",
         [&](const char *) { link.exit_with_parent = true; return true; }},
        {"--verbose", nullptr, "log commands and events on standard error", [&](const char *) { verbose = true; return true; }},
        {"--press-at", "S", "press the button S seconds after the line first carries a byte from the program; repeatable (an operator at the unit, for a program run unattended)",
         [&](const char *s) {
             double t = 0;
             if (!ParseDouble(s, t) || t < 0) {
                 error = std::string("--press-at: not a number of seconds: ") + s;
                 return false;
             }
             link.press_at.push_back(t);
             return true;
         }},
        {"--press-on-stream", "S", "press the button S seconds after streaming first starts; repeatable",
         [&](const char *s) {
             double t = 0;
             if (!ParseDouble(s, t) || t < 0) {
                 error = std::string("--press-on-stream: not a number of seconds: ") + s;
                 return false;
             }
             link.press_on_stream.push_back(t);
             return true;
         }},
        {"--version", nullptr, "show the version", [&](const char *) { version = true; return true; }},
        {"--help", nullptr, "show this text", [&](const char *) { help = true; return true; }},
    };

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string value;
        bool has_value = false;
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            has_value = true;
        }
        const Option *opt = nullptr;
        for (const auto &o : options)
            if (a == o.name) opt = &o;
        if (!opt) {
            std::fprintf(stderr, "qx4-sim: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
        if (opt->arg && !has_value) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "qx4-sim: %s needs %s\n", opt->name, opt->arg);
                return 2;
            }
            value = argv[++i];
        } else if (!opt->arg && has_value) {
            std::fprintf(stderr, "qx4-sim: %s takes no value\n", opt->name);
            return 2;
        }
        if (!opt->set(value.c_str())) {
            std::fprintf(stderr, "qx4-sim: %s\n", error.c_str());
            return 2;
        }
    }

    if (version && !help) {
        const char *commit = QX4_COMMIT;
        std::printf("qx4-sim %s%s%s%s\n", QX4_VERSION, *commit ? " (git " : "", commit, *commit ? ")" : "");
        return 0;
    }
    if (help) {
        std::fputs(kAbout, stdout);
        for (const auto &o : options) {
            std::string head = std::string("  ") + o.name + (o.arg ? std::string(" ") + o.arg : "");
            if (head.size() < 28) head.resize(28, ' ');
            else head += "\n" + std::string(28, ' ');
            // Wrapped to fit 100 columns.
            std::string line;
            std::size_t pos = 0;
            const std::string &text = o.help;
            while (pos < text.size()) {
                std::size_t end = std::min(text.size(), pos + 72);
                if (end < text.size()) {
                    const std::size_t space = text.rfind(' ', end);
                    if (space != std::string::npos && space > pos) end = space;
                }
                std::printf("%s%s\n", head.c_str(), text.substr(pos, end - pos).c_str());
                head.assign(28, ' ');
                pos = end + (end < text.size() && text[end] == ' ' ? 1 : 0);
            }
        }
        return 0;
    }

    if (const char *e = CheckParams(vp); *e) {
        std::fprintf(stderr, "qx4-sim: %s\n", e);
        return 2;
    }
    if (const std::string e = CheckConfig(cfg); !e.empty()) {
        std::fprintf(stderr, "qx4-sim: %s\n", e.c_str());
        return 2;
    }

    SimUnit unit(cfg, vp);
    if (verbose) unit.log = [](const std::string &s) { std::fprintf(stderr, "qx4-sim: %s\n", s.c_str()); };
    const int rc = RunOnPseudoTerminal(unit, link);
    if (rc == 0) {
        std::printf("%s\n", unit.Report(false).c_str());
        std::fflush(stdout);
    }
    return rc;
}
