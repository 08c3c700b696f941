#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Codec.h"

namespace cd {

// The device's calendar clock (DeviceClock) as dates: the date and time the phone shows, which its
// owner may set to anything, backwards too, and the culture's text for them.
class DeviceDate {
  public:
    using TimeSpan = std::chrono::milliseconds;
    using DateTime = std::chrono::sys_time<TimeSpan>;

    static DateTime Now();
    // The owner moving the device's clock by `seconds` (negative: backwards).
    static void Shift(double seconds);
    static void Reset();

    // The earliest date a date text can hold (1/1/0001 12:00:00 AM).
    static DateTime MinValue();

    // The culture's default date-and-time text, to the second, in the device's local time. The
    // culture is en-US: "12/26/2026 8:52:36 AM".
    static std::string ToText(DateTime when);
    // Reads that text back; nothing when it is not one.
    static std::optional<DateTime> Parse(std::string_view text);
};

// A time span prints as the engine's [-][d.]hh:mm:ss; it is typed as that or as seconds.
template <>
struct Codec<DeviceDate::TimeSpan> {
    static std::string Name() { return "time span"; }
    static void Read(const nlohmann::json& j, DeviceDate::TimeSpan& out, RefResolver&);
    static void Parse(std::string_view text, DeviceDate::TimeSpan& out, RefResolver& r);
    static std::string Print(DeviceDate::TimeSpan span);
};

template <>
struct Codec<DeviceDate::DateTime> {
    static std::string Name() { return "date and time"; }
    static void Read(const nlohmann::json& j, DeviceDate::DateTime& out, RefResolver&);
    static void Parse(std::string_view text, DeviceDate::DateTime& out, RefResolver& r);
    static std::string Print(DeviceDate::DateTime when) { return DeviceDate::ToText(when); }
};

}  // namespace cd
