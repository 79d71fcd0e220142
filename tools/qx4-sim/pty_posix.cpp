#include "pty_link.h"

#include "sim_unit.h"

#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace qx4sim {

namespace {

int g_signal_pipe[2] = {-1, -1};

void OnSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto r = write(g_signal_pipe[1], &c, 1);
}

double Now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void SetNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

bool MakeLink(const std::string &target, const std::string &link)
{
    struct stat st;
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "qx4-sim: %s exists and is not a symlink\n", link.c_str());
            return false;
        }
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        std::fprintf(stderr, "qx4-sim: cannot make the link %s: %s\n", link.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Removes the link only while it still points at this unit's device.
void RemoveLink(const std::string &target, const std::string &link)
{
    char buf[4096];
    const ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
    if (n > 0 && std::string(buf, std::size_t(n)) == target) unlink(link.c_str());
}

}  // namespace

int RunOnPseudoTerminal(SimUnit &unit, const LinkOptions &options)
{
    // The parent as it was at start: when it ends, the unit is handed to another process and
    // getppid() changes. Linux also sends a signal at once; the check in the loop covers the
    // other systems and a parent that was gone before the signal was asked for.
    const pid_t parent = getppid();
#if defined(__linux__)
    if (options.exit_with_parent) prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::fprintf(stderr, "qx4-sim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    const char *name = ptsname(master);
    if (!name) {
        std::fprintf(stderr, "qx4-sim: no name for the pseudo-terminal\n");
        close(master);
        return 1;
    }
    const std::string device = name;
    // Holding the slave open ourselves keeps the master usable while no program has the device open.
    const int slave = open(device.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        std::fprintf(stderr, "qx4-sim: cannot open %s: %s\n", device.c_str(), std::strerror(errno));
        close(master);
        return 1;
    }
    termios tio;
    if (tcgetattr(slave, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B115200);
        cfsetospeed(&tio, B115200);
        tio.c_cflag |= CLOCAL | CREAD;
        tcsetattr(slave, TCSANOW, &tio);
    }
    SetNonBlocking(master);

    if (!options.link_path.empty() && !MakeLink(device, options.link_path)) {
        close(slave);
        close(master);
        return 1;
    }

    if (pipe(g_signal_pipe) == 0) {
        SetNonBlocking(g_signal_pipe[0]);
        SetNonBlocking(g_signal_pipe[1]);
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGHUP, &sa, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("%s\n", device.c_str());
    std::fflush(stdout);

    // A small burst allowance absorbs the wake-up jitter of a busy machine without ever letting
    // the bytes outrun the line by more than a few milliseconds.
    LinkPacer pacer(kLinkBytesPerSecond, 96);
    const double t0 = Now();
    int stdin_fd = STDIN_FILENO;
    std::string stdin_line;
    bool running = true;
    std::uint8_t buf[512];
    double first_rx = -1;  // when the program first wrote to the line
    // Presses on a timetable: (start of the clock, offset) per list, each in order.
    struct Timetable {
        std::vector<double> at;
        std::size_t next = 0;
    };
    Timetable after_rx{options.press_at}, after_stream{options.press_on_stream};
    std::sort(after_rx.at.begin(), after_rx.at.end());
    std::sort(after_stream.at.begin(), after_stream.at.end());
    auto press_due = [&unit](Timetable &t, double origin, double now) {
        while (origin >= 0 && t.next < t.at.size() && now >= origin + t.at[t.next]) {
            unit.Press();
            ++t.next;
        }
    };

    while (running) {
        const double now = Now() - t0;
        unit.AdvanceTo(now);
        pacer.Advance(now);

        if (options.exit_with_parent && getppid() != parent) break;
        if (options.hangup_after >= 0 && unit.first_stream_time() >= 0
            && now >= unit.first_stream_time() + options.hangup_after)
            break;

        press_due(after_rx, first_rx, now);
        press_due(after_stream, unit.first_stream_time(), now);

        std::size_t allowed = pacer.Allowed();
        if (unit.Pending() == 0) unit.FillLink(allowed);
        while (allowed > 0 && unit.Pending() > 0) {
            const std::size_t n = unit.Peek(buf, std::min(allowed, sizeof buf));
            const ssize_t w = write(master, buf, n);
            if (w <= 0) break;  // the program is not reading: the rest waits
            unit.Consume(std::size_t(w));
            pacer.Spend(std::size_t(w));
            allowed -= std::size_t(w);
        }

        pollfd fds[3] = {{master, POLLIN, 0}, {stdin_fd, POLLIN, 0}, {g_signal_pipe[0], POLLIN, 0}};
        const int timeout_ms = unit.streaming() || unit.Pending() > 0 ? 1 : 10;
        if (poll(fds, 3, timeout_ms) < 0 && errno != EINTR) {
            std::fprintf(stderr, "qx4-sim: poll: %s\n", std::strerror(errno));
            break;
        }
        if (fds[2].revents & POLLIN) break;
        if (fds[0].revents & POLLIN) {
            unit.AdvanceTo(Now() - t0);
            ssize_t n;
            while ((n = read(master, buf, sizeof buf)) > 0) {
                if (first_rx < 0) first_rx = Now() - t0;
                unit.Receive(buf, std::size_t(n));
            }
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(stdin_fd, buf, sizeof buf);
            if (n <= 0) {
                stdin_fd = -1;  // no more control lines; keep serving the line
                if (!stdin_line.empty()) stdin_line += '\n';
            } else {
                stdin_line.append(reinterpret_cast<const char *>(buf), std::size_t(n));
            }
            {
                std::size_t nl;
                while (running && (nl = stdin_line.find('\n')) != std::string::npos) {
                    const std::string line = stdin_line.substr(0, nl);
                    stdin_line.erase(0, nl + 1);
                    unit.AdvanceTo(Now() - t0);
                    std::string reply;
                    const ControlAction a = unit.Control(line, reply);
                    if (!reply.empty()) {
                        std::printf("%s\n", reply.c_str());
                        std::fflush(stdout);
                    }
                    if (a != ControlAction::None) running = false;
                }
            }
        }
    }

    // Closing the master is the hang-up the program sees; the device node goes with it.
    if (!options.link_path.empty()) RemoveLink(device, options.link_path);
    close(slave);
    close(master);
    return 0;
}

}  // namespace qx4sim

#else

namespace qx4sim {

int RunOnPseudoTerminal(SimUnit &, const LinkOptions &)
{
    std::fprintf(stderr, "qx4-sim: pseudo-terminals need a POSIX system\n");
    return 1;
}

}  // namespace qx4sim

#endif
