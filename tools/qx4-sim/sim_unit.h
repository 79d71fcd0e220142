// The simulated acquisition unit: answers the program's commands, times the roller's pulse
// train, and streams channel frames drawn from the vehicle model. Time is handed in by the
// caller, so a test drives it without a pseudo-terminal or a clock.
#pragma once

#include "frame_encoder.h"
#include "vehicle_model.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace qx4sim {

struct UnitConfig {
    int type = 1;
    std::string channels = "01ABJ";     // codes answered to "C"
    std::map<char, double> factors;     // program's channel factor per code, overriding the defaults
    bool full_rate = false;             // pad the link to its full byte rate
    int pad_channel = 39;               // channel of the padding frames
    double noise = 0;                   // fraction of the bytes sent that are garbage
    std::uint64_t seed = 1;
    int teeth = 110;
    int prescaler = 16;
    bool script = false;                // a pull each time streaming starts
    double idle_time = 3.0;             // s of idling before a scripted pull
};

// The program's factor for a channel code when channels.ini is the shipped one.
double DefaultFactor(char code);
// Empty when the configuration can be used, else what is wrong with it.
std::string CheckConfig(const UnitConfig &c);

// Bytes of a 115200 baud 8N1 line.
constexpr double kLinkBytesPerSecond = 11520.0;

// Token bucket that keeps the output at the link's byte rate.
class LinkPacer {
public:
    LinkPacer(double bytes_per_second, double burst_bytes);
    void Advance(double now);
    std::size_t Allowed() const;
    void Spend(std::size_t n);

private:
    double rate_;
    double burst_;
    double tokens_ = 0;
    double last_ = 0;
    bool started_ = false;
};

enum class ControlAction { None, Quit, Hangup };

class SimUnit {
public:
    SimUnit(const UnitConfig &config, const VehicleParams &params);

    // Bytes from the program.
    void Receive(const std::uint8_t *data, std::size_t n);
    void Receive(const std::string &s) { Receive(reinterpret_cast<const std::uint8_t *>(s.data()), s.size()); }
    // Runs the model and the unit up to `now` (seconds since the unit was made).
    void AdvanceTo(double now);
    // In full-rate mode, queues padding frames for up to `bytes` of idle link.
    void FillLink(std::size_t bytes);
    // The unit's button.
    void Press();

    // Output not yet written: Peek copies up to `max` bytes, Consume marks `n` of them written.
    std::size_t Pending() const { return queued_bytes_; }
    std::size_t Peek(std::uint8_t *buf, std::size_t max) const;
    void Consume(std::size_t n);
    // Everything pending, consumed at once (tests).
    std::string TakeAll();

    // A line of the control channel; `reply` gets what to print, if anything.
    ControlAction Control(const std::string &line, std::string &reply);

    // One JSON object: the model's truth and the counts; with `state`, also the live values.
    std::string Report(bool state) const;

    bool streaming() const { return streaming_; }
    double first_stream_time() const { return first_stream_time_; }
    int teeth() const { return teeth_; }
    int prescaler() const { return prescaler_; }
    const DeviceInfo &device() const { return dev_; }
    const VehicleModel &model() const { return model_; }
    VehicleModel &model() { return model_; }
    std::uint64_t frames_sent(int channel) const;
    std::uint64_t bytes_sent() const { return bytes_sent_; }
    std::uint64_t noise_bytes() const { return noise_bytes_; }
    std::uint64_t frames_dropped() const { return frames_dropped_; }

    std::function<void(const std::string &)> log;

private:
    enum Kind : int { kText = -1, kButton = -2, kNoise = -3 };
    struct Item {
        std::string bytes;
        int kind;  // channel number of a frame, or a Kind
    };
    struct Extra {
        char code;
        int channel;
        double factor;
    };

    void StepOnce();
    void StartStreaming();
    void StopStreaming();
    void EmitTick();
    void EmitExtras();
    void OnEdge(double t);
    void UpdateEnvironment(double dt);
    double ExtraValue(char code);
    void Enqueue(std::string bytes, int kind);
    bool QueueFrames(const std::vector<std::pair<int, std::uint16_t>> &frames);
    std::string NoiseBurst();
    double Uniform(std::mt19937_64 &g);
    void Log(const std::string &s) const;

    UnitConfig cfg_;
    DeviceInfo dev_;
    VehicleModel model_;
    std::vector<Extra> extras_;
    bool engine_sensor_;
    int teeth_;
    int prescaler_;

    // Commands
    int programming_ = 0;  // bytes of an "X" command still to come
    std::uint8_t program_bytes_[3] = {};

    // Streaming
    bool streaming_ = false;
    double first_stream_time_ = -1;
    double stream_seconds_ = 0;
    std::int64_t stream_step0_ = 0;
    std::int64_t next_tick_step_ = 0;
    int tick_steps_ = 0;

    // Pulse train and period measurement
    double edge_ref_ = 0;       // roller angle of edge number 0
    std::int64_t next_edge_ = 1;
    bool window_open_ = false;
    double window_start_ = 0;
    std::int64_t window_start_count_ = 0;
    int window_pulses_ = 0;
    double last_measurement_ = 0;

    // Slowly moving quantities behind the extra channels
    double egt_ = 340, water_ = 82, oil_ = 90, head_ = 140, intake_ = 28, lambda_ = 1.0;
    std::mt19937_64 sensor_rng_;
    std::mt19937_64 noise_rng_;

    // Output
    std::deque<Item> queue_;
    std::size_t front_sent_ = 0;
    std::size_t queued_bytes_ = 0;
    std::map<int, std::uint64_t> frames_sent_;
    std::uint64_t bytes_sent_ = 0, noise_bytes_ = 0, texts_sent_ = 0, buttons_sent_ = 0;
    std::uint64_t frames_dropped_ = 0;
};

}  // namespace qx4sim
