// A small receiver and roller decoder that follow the program's rules for the bytes of the unit,
// written apart from the simulator so that the tests check its output against those rules.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ReceivedFrame {
    int channel;
    std::uint8_t low;
    std::uint8_t high;
    int raw() const { return high * 256 + low; }
};

// Splits the byte stream: "$"/"%" text up to CR, "&" plus three bytes, "#", selector + 2 bytes.
class ProgramReceiver {
public:
    void Feed(const std::string &bytes)
    {
        for (unsigned char b : bytes) Byte(b);
    }

    std::vector<std::string> texts;
    std::vector<ReceivedFrame> frames;  // valid channels 0..40, in order
    std::map<int, int> counts;          // frames per channel, invalid ones included
    int buttons = 0;
    std::uint64_t bytes = 0;

private:
    void Byte(unsigned char b)
    {
        ++bytes;
        if (in_text_) {
            text_ += char(b);
            if (b == 13) {
                texts.push_back(text_);
                in_text_ = false;
            }
            return;
        }
        if (amp_left_ > 0) {
            --amp_left_;
            return;
        }
        switch (fase_) {
        case 0:
            if (b == '$' || b == '%') {
                in_text_ = true;
                text_ = std::string(1, char(b));
            } else if (b == '&') {
                amp_left_ = 3;
            } else if (b == '!') {
                canal_ = 40;
                fase_ = 1;
            } else if (b == '0' || b == '1') {
                canal_ = b - '0';
                fase_ = 1;
            } else if (b >= 65) {
                canal_ = b - 65 + 4;
                fase_ = 1;
            } else if (b == '#') {
                ++buttons;
            }
            break;
        case 1:
            low_ = b;
            fase_ = 2;
            break;
        default:
            ++counts[canal_];
            if (canal_ <= 40) frames.push_back({canal_, low_, b});
            fase_ = 0;
            break;
        }
    }

    int fase_ = 0;
    int canal_ = 0;
    unsigned char low_ = 0;
    bool in_text_ = false;
    std::string text_;
    int amp_left_ = 0;
};

// Roller speed as the program derives it from channel 0 (type 1) or channels 10 and 11 (types 3
// and 4), including its resampling of the period measurements to the sample rate.
class RollerDecoder {
public:
    struct Measurement {
        double g;      // s
        int pulses;
        std::uint32_t count;
        double rpm;
    };

    RollerDecoder(int type, int teeth, int prescaler)
        : type_(type), teeth_(teeth), prescaler_(prescaler)
    {
        clock_ = type == 4 ? 3686400.0 : 921600.0;
        rate_ = type == 4 ? 200 : 50;
        constante_rpm_ = std::floor(clock_ / teeth * 60.0 * 16.0);
    }

    // Returns true when the frame gave roller samples.
    bool Frame(const ReceivedFrame &f)
    {
        const int raw = f.raw();
        if (f.channel == 0) {
            if (raw == 0) {
                resto_ = 0;
                samples.push_back(0);
            }
            if (type_ < 3) {
                double v = raw > 65530 ? 0 : raw;
                if (v != 0) v = 2.0 * std::floor(constante_rpm_ / v);
                samples.push_back(0.5 * v);
                return true;
            }
            return raw == 0;
        }
        if (type_ >= 3 && f.channel == 10) {
            periodo_bajo_ = raw;
            return false;
        }
        if (type_ >= 3 && f.channel == 11) {
            const int pulses = f.high;
            const std::uint32_t count = std::uint32_t(f.low) * 65536u + std::uint32_t(periodo_bajo_);
            const double g = count / clock_;
            if (!(g > 0 && g < 2 && pulses > 0)) {
                ++rejected;
                return false;
            }
            const double speed = pulses / g / (double(teeth_) / prescaler_) * 60.0;
            measurements.push_back({g, pulses, count, speed});
            const double slope = (speed - anterior_) / g;
            double t = 0;
            for (int k = 0; t < g + resto_; t = ++k / double(rate_)) samples.push_back((t - resto_) * slope + anterior_);
            anterior_ = speed;
            resto_ = resto_ + g - t;
            return true;
        }
        return false;
    }

    double constante_rpm() const { return constante_rpm_; }
    int rate() const { return rate_; }

    std::vector<double> samples;  // roller rpm at the sample rate
    std::vector<Measurement> measurements;
    int rejected = 0;

private:
    int type_, teeth_, prescaler_;
    double clock_;
    int rate_;
    double constante_rpm_;
    int periodo_bajo_ = 0;
    double anterior_ = 0;
    double resto_ = 0;
};
