#include "frame_encoder.h"

#include <algorithm>
#include <cmath>

namespace qx4sim {

DeviceInfo DeviceFor(int type)
{
    switch (type) {
    case 1: return {1, 921600.0, 50};
    case 3: return {3, 921600.0, 50};
    case 4: return {4, 3686400.0, 200};
    default: return {0, 0.0, 0};
    }
}

int SelectorFor(int channel)
{
    if (channel == 0) return '0';
    if (channel == 1) return '1';
    if (channel == 40) return '!';
    if (channel >= 4 && channel <= 255 - 65 + 4) return 65 + channel - 4;
    return -1;
}

int ChannelForCode(char code)
{
    if (code == '0') return 0;
    if (code == '1') return 1;
    const int c = static_cast<unsigned char>(code);
    if (c >= 'A' && c <= 'A' + 35) return c - 65 + 4;
    return -1;
}

char CodeForChannel(int channel)
{
    const int s = SelectorFor(channel);
    return s < 0 || channel == 40 || channel > 39 ? '\0' : static_cast<char>(s);
}

Frame EncodeFrame(int channel, std::uint16_t raw)
{
    return {static_cast<std::uint8_t>(SelectorFor(channel)), static_cast<std::uint8_t>(raw & 0xff),
            static_cast<std::uint8_t>(raw >> 8)};
}

std::uint16_t RollerPeriodRaw(double roller_rpm, double clock, int teeth)
{
    if (!(roller_rpm > 0) || teeth <= 0) return kStandstillPeriod;
    const double r = std::round(clock * 60.0 * 16.0 / (teeth * roller_rpm));
    if (r > 65530.0) return kStandstillPeriod;
    return static_cast<std::uint16_t>(std::max(1.0, r));
}

std::uint16_t EngineRaw(double rpm, int type)
{
    const double v = std::round(type == 1 ? rpm / 10.0 : rpm);
    return static_cast<std::uint16_t>(std::clamp(v, 0.0, 65535.0));
}

std::array<std::uint16_t, 2> PeriodRaws(std::uint32_t count, int pulses)
{
    const auto high = static_cast<std::uint16_t>((std::clamp(pulses, 0, 255) << 8) | ((count >> 16) & 0xff));
    return {static_cast<std::uint16_t>(count & 0xffff), high};
}

std::uint16_t UnitTemperatureRaw(double celsius)
{
    return static_cast<std::uint16_t>(std::clamp(std::round((celsius + 273.0) * 2.0), 0.0, 65535.0));
}

std::uint16_t ScaledRaw(double value, double factor)
{
    if (!(factor > 0)) return 0;
    return static_cast<std::uint16_t>(std::clamp(std::round(value / factor), 0.0, 65535.0));
}

std::vector<std::string> IdentificationReply(int type)
{
    std::vector<std::string> texts{"%QX-" + std::to_string(type) + "\r"};
    if (type == 4) texts.push_back("%V-04\r");
    return texts;
}

std::string ChannelListReply(const std::string &codes) { return "$" + codes + "\r"; }

}  // namespace qx4sim
