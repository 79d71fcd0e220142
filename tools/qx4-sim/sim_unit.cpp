/*
 * Plays the unit's side of the serial line, turning the motion of a vehicle model into queued
 * bytes and answering the command bytes it is sent. AdvanceTo moves the model step by step. Sample
 * ticks and roller pulse edges met on the way become frames that pass through QueueFrames and
 * Enqueue into queue_. The sender takes them out again with Peek and Consume, at a pace LinkPacer
 * can set. Receive and Control act at the model's present time, so the caller advances the model
 * before calling them. queue_, queued_bytes_ and front_sent_ describe one state and must change
 * together.
 */
#include "sim_unit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <set>

namespace qx4sim {

namespace {

// Frames are dropped, as by a unit whose buffer overflows, when this much waits unsent.
constexpr std::size_t kMaxQueued = 16384;
// Without a closed period measurement for this long the roller counts as stopped.
constexpr double kStallTime = 1.0;
constexpr int kEnvironmentSteps = 40;
constexpr double kEnvironmentStep = kEnvironmentSteps * VehicleModel::kStep;

struct CodeFactor {
    char code;
    double factor;
};
// The factors of the shipped channels.ini.
constexpr CodeFactor kFactors[] = {
    {'F', 0.001}, {'I', 0.1},  {'J', 0.001}, {'L', 0.01},  {'M', 0.1},   {'Q', 0.1},
    {'R', 0.1},   {'S', 0.1},  {'W', 0.1},   {'X', 0.1},   {'Y', 0.01},  {'Z', 0.001},
    {'[', 0.001}, {'\\', 0.001}, {']', 0.001}, {'^', 0.001}, {'_', 0.001}, {'`', 0.001},
    {'a', 0.001},
};

// Formats with a dot as decimal sign whatever the locale, and turns infinities and NaN into 0,
// because JSON has no way to write them. With 3 decimals, 1234.5678 gives "1234.568".
std::string Num(double v, int decimals = 3)
{
    char buf[64];
    if (!std::isfinite(v)) v = 0;
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// First-order lag solved exactly, so a large dt cannot overshoot the target. From 0 towards 100, a
// dt equal to tau gives 63.2.
double Lag(double value, double target, double tau, double dt)
{
    return target + (value - target) * std::exp(-dt / tau);
}

}  // namespace

double DefaultFactor(char code)
{
    for (const auto &f : kFactors)
        if (f.code == code) return f.factor;
    return 1.0;
}

// Returns the first problem found as text, or an empty string when the configuration can be used.
// The constructor does not repeat these checks, so they belong before it.
std::string CheckConfig(const UnitConfig &c)
{
    if (DeviceFor(c.type).type == 0) return "the device type must be 1, 3 or 4";
    if (c.channels.find('0') == std::string::npos) return "the channel list must hold the roller, code 0";
    std::set<char> seen;
    for (char code : c.channels) {
        if (ChannelForCode(code) < 0)
            return std::string("no channel has the code \"") + code + "\" (codes are 0, 1 and A to d)";
        if (!seen.insert(code).second) return std::string("the code \"") + code + "\" is listed twice";
        if (c.type >= 3 && (code == 'G' || code == 'H'))
            return "on types 3 and 4 the codes G and H carry the roller's period measurement";
    }
    for (const auto &[code, f] : c.factors) {
        if (ChannelForCode(code) < 4) return std::string("no extra channel has the code \"") + code + "\"";
        // Written as a negation so that NaN is refused too; the noise and idle time tests below do
        // the same.
        if (!(f > 0)) return std::string("the factor of \"") + code + "\" must be above 0";
    }
    // Channels 0, 1, 10, 11 and 40 are refused because the unit sends its own readings on them,
    // and padding there would read as zero measurements.
    if (SelectorFor(c.pad_channel) < 0 || c.pad_channel == 0 || c.pad_channel == 1 || c.pad_channel == 10
        || c.pad_channel == 11 || c.pad_channel == 40)
        return "the padding channel must be 4 to 9, 12 to 39 or 41 to 194";
    if (c.pad_channel <= 39 && c.channels.find(CodeForChannel(c.pad_channel)) != std::string::npos)
        return "the padding channel must not be one of the listed channels";
    // A fraction of 1 would make Enqueue divide by zero when it works out the chance of a burst.
    if (!(c.noise >= 0 && c.noise < 1)) return "the noise fraction must lie in [0, 1)";
    if (c.teeth < 1 || c.teeth > 255) return "the teeth must be 1 to 255";
    // A prescaler of 0 would make the edge pitch in StepOnce zero, and its loop would never end.
    // Receive refuses 0 for the same two values, and 255 is the most its single bytes can carry.
    if (c.prescaler < 1 || c.prescaler > 255) return "the prescaler must be 1 to 255";
    if (!(c.idle_time >= 0)) return "the idle time must not be negative";
    return "";
}

LinkPacer::LinkPacer(double bytes_per_second, double burst_bytes) : rate_(bytes_per_second), burst_(burst_bytes) {}

// Token bucket: the first call only sets the clock and fills the bucket; later calls add the
// elapsed time times the rate, up to the burst size. At 10000 bytes/s, 5 ms adds 50 tokens. A time
// that does not move forward changes nothing.
void LinkPacer::Advance(double now)
{
    if (!started_) {
        started_ = true;
        last_ = now;
        tokens_ = burst_;
        return;
    }
    if (now > last_) {
        tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
        last_ = now;
    }
}

// Rounds down to whole bytes; the fraction stays in tokens_ and counts towards the next call.
std::size_t LinkPacer::Allowed() const { return tokens_ > 0 ? static_cast<std::size_t>(tokens_) : 0; }

void LinkPacer::Spend(std::size_t n) { tokens_ -= double(n); }

// The two generators get different seeds, so switching line noise on or off leaves the sensor
// jitter of a given seed unchanged.
SimUnit::SimUnit(const UnitConfig &config, const VehicleParams &params)
    : cfg_(config), dev_(DeviceFor(config.type)), model_(params), teeth_(config.teeth),
      prescaler_(config.prescaler), sensor_rng_(config.seed ^ 0x5eed5eed5eedULL), noise_rng_(config.seed)
{
    engine_sensor_ = cfg_.channels.find('1') != std::string::npos;
    for (char code : cfg_.channels) {
        const int ch = ChannelForCode(code);
        // The roller and the engine speed are not extras: EmitTick and OnEdge send them by their
        // own rules.
        if (ch < 4) continue;
        auto f = cfg_.factors.find(code);
        extras_.push_back({code, ch, f != cfg_.factors.end() ? f->second : DefaultFactor(code)});
    }
    // Type 1 ticks four times per sample, because it sends engine speed at four times the rate of
    // its other channels. With 1000 steps and 10 samples a second, say, a tick would be 25 steps
    // on type 1 and 100 on the others.
    tick_steps_ = VehicleModel::kStepsPerSecond / (dev_.type == 1 ? 4 * dev_.samples_per_second
                                                                  : dev_.samples_per_second);
}

void SimUnit::Log(const std::string &s) const
{
    if (log) log(s);
}

// Keeps the top 53 bits and scales them by 2^-53, giving [0, 1) without ever reaching 1. Unlike
// the standard distributions, this yields the same numbers from a seed with every library.
double SimUnit::Uniform(std::mt19937_64 &g) { return double(g() >> 11) * 0x1.0p-53; }

// Commands are single bytes, except that 'X' takes the next three bytes as data. programming_
// counts those still to come and outlives the call, so a command may arrive split. While it is
// above 0 a byte is never read as a command, even if it equals 'S'. After X, 4, 2, 0 the teeth are
// 4 and the prescaler 2.
void SimUnit::Receive(const std::uint8_t *data, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = data[i];
        if (programming_ > 0) {
            program_bytes_[3 - programming_] = b;
            if (--programming_ == 0) {
                const int teeth = program_bytes_[0];
                const int prescaler = program_bytes_[1];
                if (teeth == 0 || prescaler == 0) {
                    Log("programming ignored: teeth and prescaler must not be 0");
                    continue;
                }
                teeth_ = teeth;
                prescaler_ = prescaler;
                // The wheel's edges are laid out afresh; the measurement under way is void.
                edge_ref_ = model_.roller_angle();
                next_edge_ = 1;
                window_open_ = false;
                Log("programmed: teeth " + std::to_string(teeth_) + ", prescaler " + std::to_string(prescaler_));
            }
            continue;
        }
        switch (b) {
        case 'E':
            for (std::string &text : IdentificationReply(dev_.type)) Enqueue(std::move(text), kText);
            break;
        case 'C':
            Enqueue(ChannelListReply(cfg_.channels), kText);
            break;
        case 'R':
            StartStreaming();
            break;
        case 'S':
            StopStreaming();
            break;
        case 'X':
            programming_ = 3;
            break;
        default:
            Log("ignored byte " + std::to_string(b));
            break;
        }
    }
}

void SimUnit::StartStreaming()
{
    if (streaming_) return;
    streaming_ = true;
    Log("streaming");
    // Set once and kept over later restarts, since the hang-up and button timetables of the
    // pseudo-terminal loop count from it.
    if (first_stream_time_ < 0) first_stream_time_ = model_.time();
    // Makes the very next step emit tick 0, so every stream starts with a full set of channels
    // whatever the tick phase was before.
    stream_step0_ = next_tick_step_ = model_.step_count();
    window_open_ = false;
    // Counts as a measurement so that the roller gets the full stall time before EmitTick reports
    // it as stopped.
    last_measurement_ = model_.time();
    if (dev_.type >= 3) QueueFrames({{0, 0}});  // lines the roller's rows up with the sample rows
    // The program restarts the stream when recording begins; that must not add a second pull.
    const Phase ph = model_.phase();
    if (cfg_.script && (ph == Phase::Idle || ph == Phase::Brake) && !model_.PullPending())
        model_.RequestPull(cfg_.idle_time);
}

// Replies and button presses survive the stop. Unsent frames are counted as dropped, while unsent
// noise vanishes uncounted.
void SimUnit::StopStreaming()
{
    if (!streaming_) return;
    streaming_ = false;
    Log("stopped");
    // Frames not yet begun are not sent; a frame half out on the line is finished.
    std::deque<Item> kept;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        Item &it = queue_[i];
        if ((i == 0 && front_sent_ > 0) || it.kind == kText || it.kind == kButton) {
            bytes += it.bytes.size();
            kept.push_back(std::move(it));
        } else if (it.kind >= 0) {
            ++frames_dropped_;
        }
    }
    queue_.swap(kept);
    // front_sent_ is above 0 only if the front item was kept, so its sent part can be taken off
    // here. A 3-byte frame with 1 byte out plus a 10-byte text leaves 13 - 1 = 12 bytes.
    queued_bytes_ = bytes - (queue_.empty() ? 0 : front_sent_);
}

void SimUnit::Press()
{
    Enqueue("#", kButton);
}

// Steps to the model time nearest to now: the half step added means a step is taken once now has
// passed its middle. A time already reached does nothing, so repeated calls are harmless.
void SimUnit::AdvanceTo(double now)
{
    while (model_.time() + 0.5 * VehicleModel::kStep <= now) StepOnce();
}

void SimUnit::StepOnce()
{
    // The tick comes before the model moves, so its readings belong to the time at the start of
    // the step.
    if (streaming_ && model_.step_count() >= next_tick_step_) {
        EmitTick();
        next_tick_step_ += tick_steps_;
    }

    const double t0 = model_.time();
    const double a0 = model_.roller_angle();
    model_.Step();
    const double a1 = model_.roller_angle();

    if (streaming_) {
        stream_seconds_ += VehicleModel::kStep;
        if (dev_.type >= 3 && a1 > a0) {
            // Roller angle between two prescaled edges, in radians. With 4 teeth and a prescaler
            // of 2 it is pi, so two edges per turn.
            const double pitch = 2.0 * std::numbers::pi * prescaler_ / teeth_;
            for (;;) {
                const double edge = edge_ref_ + double(next_edge_) * pitch;
                if (edge > a1) break;
                // The edge time is interpolated within the step, as the period would otherwise be
                // no finer than kStep. Edges at or before a0 passed while nothing was streaming;
                // they are skipped without a report so that next_edge_ catches up.
                if (edge > a0) OnEdge(t0 + VehicleModel::kStep * (edge - a0) / (a1 - a0));
                ++next_edge_;
            }
        }
    }
    if (model_.TakeButtonPress()) Press();
    if (model_.step_count() % kEnvironmentSteps == 0) UpdateEnvironment(kEnvironmentStep);
}

// A prescaled pulse edge at time t: the unit closes its measurement at the first edge after a
// sample interval, so it always counts whole pulses.
void SimUnit::OnEdge(double t)
{
    // Clock ticks are floored at each edge and the closing count opens the next window, so
    // rounding does not build up over consecutive measurements.
    const auto count = static_cast<std::int64_t>(std::floor(t * dev_.clock));
    if (!window_open_) {
        window_open_ = true;
        window_start_ = t;
        window_start_count_ = count;
        window_pulses_ = 0;
        return;
    }
    ++window_pulses_;
    // At 100 samples a second with edges every 4 ms, the window opened at 0 closes at 12 ms with 3
    // pulses, not at 10 ms. Fast pulses close it early at 255. The closing edge starts the next
    // window, so no roller travel is lost between them.
    if (t - window_start_ >= 1.0 / dev_.samples_per_second || window_pulses_ == 255) {
        // Both halves are queued or dropped together, so congestion never splits a measurement.
        const auto raw = PeriodRaws(static_cast<std::uint32_t>(count - window_start_count_), window_pulses_);
        QueueFrames({{10, raw[0]}, {11, raw[1]}});
        window_start_ = t;
        window_start_count_ = count;
        window_pulses_ = 0;
        last_measurement_ = t;
    }
}

void SimUnit::EmitTick()
{
    const double now = model_.time();
    // Tick number since the stream began; the slower channels of type 1 are picked by its
    // remainder.
    const std::int64_t k = (model_.step_count() - stream_step0_) / tick_steps_;
    const double rpm = engine_sensor_ ? model_.engine_rpm() : 0.0;
    if (dev_.type == 1) {
        QueueFrames({{1, EngineRaw(rpm, 1)}});
        // Type 1 has no edge measurement: its roller period is computed from the model's speed at
        // every fourth tick, together with the extras.
        if (k % 4 == 0) {
            QueueFrames({{0, RollerPeriodRaw(model_.roller_rpm(), dev_.clock, teeth_)}});
            EmitExtras();
        }
        // Once a second, since type 1 has 4 ticks per sample. The temperature climbs from 32
        // towards 38 and stands near 35.8 after 900 s.
        if (k % (4 * dev_.samples_per_second) == 0) {
            const double unit_temp = 32.0 + 6.0 * (1.0 - std::exp(-now / 900.0));
            QueueFrames({{40, UnitTemperatureRaw(unit_temp)}});
        }
        return;
    }
    // Drops a window the roller never finished. Otherwise the standstill would be counted into the
    // period once the roller turned again.
    if (window_open_ && now - window_start_ >= kStallTime) window_open_ = false;
    // A stopped roller gives no measurements; zero roller frames say so at the sample rate.
    if (now - last_measurement_ >= kStallTime) QueueFrames({{0, 0}});
    QueueFrames({{1, EngineRaw(rpm, dev_.type)}});
    EmitExtras();
}

// Queued as one group, so a full queue drops the whole row of extras and never part of it.
void SimUnit::EmitExtras()
{
    if (extras_.empty()) return;
    std::vector<std::pair<int, std::uint16_t>> frames;
    frames.reserve(extras_.size());
    for (const Extra &e : extras_) frames.push_back({e.channel, ScaledRaw(ExtraValue(e.code), e.factor)});
    QueueFrames(frames);
}

// Moves the slow readings towards targets set by throttle and engine speed, each with its own time
// constant. At full throttle on the limiter the exhaust target is 250 + 450 + 250 = 950,
// approached with a time constant of 1.5 s.
void SimUnit::UpdateEnvironment(double dt)
{
    const auto &p = model_.params();
    const double th = model_.throttle();
    const double n = model_.engine_rpm() / p.limiter_rpm;
    egt_ = Lag(egt_, 250.0 + 450.0 * th + 250.0 * n, 1.5, dt);
    water_ = Lag(water_, 85.0 + 10.0 * th, 90.0, dt);
    oil_ = Lag(oil_, 95.0 + 15.0 * th, 120.0, dt);
    head_ = Lag(head_, 140.0 + 80.0 * th, 20.0, dt);
    intake_ = Lag(intake_, 28.0 + 4.0 * th, 30.0, dt);
    double lambda;
    if (th < 0.02 && model_.engine_rpm() > p.idle_rpm + 500.0)
        lambda = 1.9;  // fuel cut on the overrun: the probe sees air
    else if (th > 0.8)
        lambda = 0.89 - 0.03 * n;  // full-load enrichment
    else
        lambda = 1.0;  // closed loop
    lambda_ = Lag(lambda_, lambda, 0.15, dt);
}

// Gives the reading in physical units; EmitExtras turns it into a raw value with the channel's
// factor.
double SimUnit::ExtraValue(char code)
{
    const auto &p = model_.params();
    const double th = model_.throttle();
    const double rpm = model_.engine_rpm();
    const double n = rpm / p.limiter_rpm;
    // Drawn for every code, even those that ignore it, so the random sequence depends only on how
    // many extras were sent. It lies in [-0.5, 0.5), which makes 3.0 * jitter a spread of 1.5
    // either way.
    const double jitter = Uniform(sensor_rng_) - 0.5;
    switch (code) {
    case 'A': return egt_ + 3.0 * jitter;
    case 'B': return egt_ - 15.0 + 3.0 * jitter;
    case 'T': return egt_ - 30.0 + 3.0 * jitter;
    case 'U': return egt_ + 10.0 + 3.0 * jitter;
    case 'C': return water_;
    case 'D': return oil_;
    case 'E': return intake_;
    case 'V': return head_;
    case 'W': return 32.0;
    case 'Q': return 22.0;
    case 'R': return 1013.0;
    case 'S': return 45.0;
    case 'I': return 0.0;  // no brake on an inertial bench
    case 'J': return lambda_ + 0.006 * jitter;
    case 'Z': return lambda_ + 0.01 + 0.006 * jitter;
    case 'K': return 0.0;  // naturally aspirated
    case 'P': return 1013.0 * (0.3 + 0.7 * std::sqrt(th)) - 40.0 * n * th;
    case 'L': return 13.2 + 0.6 * std::min(1.0, rpm / 4000.0);
    case 'M': return 100.0 * th;
    case 'N': return 1200.0 + 4000.0 * std::min(1.0, rpm / 8000.0);
    case 'O': return 3000.0;
    case 'X': return 8.0 + 27.0 * std::min(1.0, rpm / 8000.0) - 6.0 * th;
    case 'Y': return 1.0 + 7.0 * th;
    default: return 0.0;  // analogue and frequency inputs with nothing on them
    }
}

// Takes the group whole or not at all, at 3 bytes a frame. With 16383 bytes waiting, one more
// frame would make 16386 and is dropped. Texts and button presses go straight to Enqueue and are
// not held to this limit.
bool SimUnit::QueueFrames(const std::vector<std::pair<int, std::uint16_t>> &frames)
{
    if (queued_bytes_ + 3 * frames.size() > kMaxQueued) {
        frames_dropped_ += frames.size();
        return false;
    }
    for (const auto &[channel, raw] : frames) {
        const Frame f = EncodeFrame(channel, raw);
        Enqueue(std::string(f.begin(), f.end()), channel);
    }
    return true;
}

// Pads an idle line with zero frames, whole ones only: an allowance of 96 bytes gives 32 frames,
// one of 2 bytes gives none. Padding is added only to an empty queue, so it never piles up in
// front of real frames.
void SimUnit::FillLink(std::size_t bytes)
{
    if (!cfg_.full_rate || !streaming_ || !queue_.empty()) return;
    for (std::size_t n = bytes / 3; n > 0; --n) {
        const Frame f = EncodeFrame(cfg_.pad_channel, 0);
        Enqueue(std::string(f.begin(), f.end()), cfg_.pad_channel);
    }
}

// Single entry to the queue. A noise burst goes before the item, never inside it, so frames and
// texts stay intact. A kind of 0 or more is the frame's channel; the named kinds mark everything
// else.
void SimUnit::Enqueue(std::string bytes, int kind)
{
    if (cfg_.noise > 0) {
        // Bursts average 25/12 bytes; the chance per item keeps the garbage at the fraction asked.
        const double q = std::min(1.0, bytes.size() * cfg_.noise / (1.0 - cfg_.noise) / (25.0 / 12.0));
        if (Uniform(noise_rng_) < q) {
            std::string g = NoiseBurst();
            queued_bytes_ += g.size();
            queue_.push_back({std::move(g), kNoise});
        }
    }
    queued_bytes_ += bytes.size();
    queue_.push_back({std::move(bytes), kind});
}

// Garbage of a noisy line: stray bytes, invalid selectors, cut text and "&" messages, frames of
// channels that do not exist. Never a "#", which would press the program's button.
std::string SimUnit::NoiseBurst()
{
    auto byte = [this] {
        std::uint8_t b;
        do b = static_cast<std::uint8_t>(noise_rng_());
        while (b == '#');
        return static_cast<char>(b);
    };
    static const char kInvalid[] = "23456789,.;:<=>?@\n\r\t ";
    std::string s;
    // The mean lengths of the six cases are 1, 1, 2.5, 2.5, 2.5 and 3, which average 25/12.
    // Enqueue relies on that figure, so a changed case needs a new one there.
    switch (noise_rng_() % 6) {
    case 0: s += kInvalid[noise_rng_() % (sizeof kInvalid - 1)]; break;
    case 1: s += byte(); break;
    case 2:
    case 3: {
        s += (noise_rng_() & 1) ? '$' : '%';
        for (int i = int(noise_rng_() % 4); i > 0; --i) s += byte();
        break;
    }
    case 4: {
        s += '&';
        if (noise_rng_() & 1)
            for (int i = 0; i < 3; ++i) s += byte();
        break;
    }
    default:
        s += static_cast<char>('f' + noise_rng_() % ('~' - 'f' + 1));  // channel above 40
        s += byte();
        s += byte();
        break;
    }
    return s;
}

// Copies without removing, starting after the part of the front item already sent. The caller then
// passes to Consume only what the line really took.
std::size_t SimUnit::Peek(std::uint8_t *buf, std::size_t max) const
{
    std::size_t n = 0;
    std::size_t skip = front_sent_;
    for (const Item &it : queue_) {
        for (std::size_t i = skip; i < it.bytes.size() && n < max; ++i) buf[n++] = static_cast<std::uint8_t>(it.bytes[i]);
        skip = 0;
        if (n == max) break;
    }
    return n;
}

// May end in the middle of an item: 4 bytes from two 3-byte frames remove the first and leave
// front_sent_ at 1 in the second.
void SimUnit::Consume(std::size_t n)
{
    n = std::min(n, queued_bytes_);
    bytes_sent_ += n;
    queued_bytes_ -= n;
    while (n > 0 && !queue_.empty()) {
        Item &it = queue_.front();
        const std::size_t left = it.bytes.size() - front_sent_;
        const std::size_t take = std::min(left, n);
        n -= take;
        front_sent_ += take;
        if (it.kind == kNoise) noise_bytes_ += take;
        if (front_sent_ == it.bytes.size()) {
            // Frames, texts and presses count only when their last byte has gone, noise byte by
            // byte as it leaves.
            if (it.kind >= 0) ++frames_sent_[it.kind];
            else if (it.kind == kText) ++texts_sent_;
            else if (it.kind == kButton) ++buttons_sent_;
            queue_.pop_front();
            front_sent_ = 0;
        }
    }
}

// Empties the queue without pacing; the bytes count as sent, just as on the line.
std::string SimUnit::TakeAll()
{
    std::string s(queued_bytes_, '\0');
    Peek(reinterpret_cast<std::uint8_t *>(s.data()), s.size());
    Consume(s.size());
    return s;
}

std::uint64_t SimUnit::frames_sent(int channel) const
{
    auto it = frames_sent_.find(channel);
    return it == frames_sent_.end() ? 0 : it->second;
}

// Carries out one control line after trimming blanks and a trailing carriage return. Hangup and
// Quit are only returned, and ending the run is left to the caller. An unknown command is logged
// and leaves reply empty.
ControlAction SimUnit::Control(const std::string &line, std::string &reply)
{
    reply.clear();
    std::string cmd = line;
    while (!cmd.empty() && (cmd.back() == '\r' || cmd.back() == ' ' || cmd.back() == '\t')) cmd.pop_back();
    cmd.erase(0, cmd.find_first_not_of(" \t"));
    if (cmd.empty()) return ControlAction::None;
    if (cmd == "press") {
        Press();
    } else if (cmd == "pull") {
        model_.RequestPull(0);
    } else if (cmd == "status") {
        reply = Report(true);
    } else if (cmd == "hangup") {
        return ControlAction::Hangup;
    } else if (cmd == "quit") {
        return ControlAction::Quit;
    } else {
        Log("unknown command: " + cmd);
    }
    return ControlAction::None;
}

// Builds one line of JSON, as the control channel answers line by line. With state set it adds the
// live readings; without it, the power and torque curves of the truth record instead.
std::string SimUnit::Report(bool state) const
{
    const Truth &t = model_.truth();
    std::string s = "{";
    s += "\"peak_power_w\":" + Num(t.peak_power_w);
    s += ",\"peak_power_rpm\":" + Num(t.peak_power_rpm, 1);
    s += ",\"peak_torque_nm\":" + Num(t.peak_torque_nm);
    s += ",\"peak_torque_rpm\":" + Num(t.peak_torque_rpm, 1);
    s += ",\"device_type\":" + std::to_string(dev_.type);
    s += ",\"teeth\":" + std::to_string(teeth_);
    s += ",\"prescaler\":" + std::to_string(prescaler_);
    s += ",\"rate\":\"" + std::string(cfg_.full_rate ? "full" : "normal") + "\"";
    s += ",\"pulls\":" + std::to_string(model_.pulls_done());
    s += ",\"stream_seconds\":" + Num(stream_seconds_);
    s += ",\"frames_sent\":{";
    bool first = true;
    for (const auto &[ch, n] : frames_sent_) {
        s += (first ? "\"" : ",\"") + std::to_string(ch) + "\":" + std::to_string(n);
        first = false;
    }
    s += "}";
    s += ",\"bytes_sent\":" + std::to_string(bytes_sent_);
    s += ",\"noise_bytes\":" + std::to_string(noise_bytes_);
    s += ",\"texts_sent\":" + std::to_string(texts_sent_);
    s += ",\"buttons_sent\":" + std::to_string(buttons_sent_);
    s += ",\"frames_dropped\":" + std::to_string(frames_dropped_);
    if (!state) {
        // The curve an ideal evaluation of the last pull gives, without and with the engine's
        // inertia on the roller.
        s += ",\"engine_inertia_at_roller\":" + Num(t.engine_inertia_at_roller, 5);
        auto curve = [&](const char *name, bool engine) {
            s += ",\"" + std::string(name) + "\":[";
            for (std::size_t i = 0; i < t.curve.size(); ++i) {
                const TruthPoint &p = t.curve[i];
                s += (i ? ",{\"rpm\":" : "{\"rpm\":") + Num(p.rpm, 0);
                s += ",\"power_w\":" + Num(engine ? p.power_engine_w : p.power_w);
                s += ",\"torque_nm\":" + Num(engine ? p.torque_engine_nm : p.torque_nm, 4) + "}";
            }
            s += "]";
        };
        curve("truth_curve", false);
        curve("truth_curve_engine_inertia", true);
    }
    if (state) {
        s += ",\"time\":" + Num(model_.time());
        s += ",\"streaming\":" + std::string(streaming_ ? "true" : "false");
        s += ",\"phase\":\"" + std::string(PhaseName(model_.phase())) + "\"";
        s += ",\"roller_rpm\":" + Num(model_.roller_rpm(), 1);
        s += ",\"engine_rpm\":" + Num(model_.engine_rpm(), 1);
        s += ",\"speed_kmh\":" + Num(model_.speed_kmh(), 2);
        s += ",\"throttle\":" + Num(model_.throttle());
        s += ",\"pending_bytes\":" + std::to_string(queued_bytes_);
    }
    s += "}";
    return s;
}

}  // namespace qx4sim
