// What goes on the wire from the unit: 3-byte channel frames (selector, low, high), text
// messages ended by a carriage return, and the raw values of each device type.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qx4sim {

struct DeviceInfo {
    int type;
    double clock;            // Hz of the period counter
    int samples_per_second;  // rows the program opens per second
};

// Device types 1, 3 and 4; other numbers give a zero type.
DeviceInfo DeviceFor(int type);

// Selector byte of a channel, -1 for the channels that have none (2 and 3).
// Channels above 40 get a selector too: the program reads and drops such frames.
int SelectorFor(int channel);
// Channel of a code in the channel list: "0", "1", "A" (4) .. "d" (39); -1 otherwise.
int ChannelForCode(char code);
char CodeForChannel(int channel);

using Frame = std::array<std::uint8_t, 3>;
Frame EncodeFrame(int channel, std::uint16_t raw);

// Type 1 sends the period of 16 teeth in clock counts; above 65530 the program reads standstill.
constexpr std::uint16_t kStandstillPeriod = 65535;
std::uint16_t RollerPeriodRaw(double roller_rpm, double clock, int teeth);
// Engine speed as the program expects it: tens of rpm on type 1, rpm on the others.
std::uint16_t EngineRaw(double rpm, int type);
// Channels 10 and 11 of a period measurement: the low 16 bits of the 24-bit count, then the
// top 8 bits with the number of prescaled pulses in the high byte.
std::array<std::uint16_t, 2> PeriodRaws(std::uint32_t count, int pulses);
// Unit temperature on channel 40, in half kelvin (the program subtracts 273).
std::uint16_t UnitTemperatureRaw(double celsius);
// Raw value that the program's channel factor turns back into `value`.
std::uint16_t ScaledRaw(double value, double factor);

// Answer to "E": identification, plus the version message on the types that have one.
std::vector<std::string> IdentificationReply(int type);
// Answer to "C".
std::string ChannelListReply(const std::string &codes);

}  // namespace qx4sim
