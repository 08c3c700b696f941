/*
 * Converts between the device clock's UTC milliseconds and the texts for dates and time spans.
 * ToText and Parse are a pair: one adds the device's zone offset before splitting the time into
 * fields, the other takes it off after joining them, so both must use the same offset for a text
 * to read back as the same second. The codecs rest on these and on the small readers Number and
 * Expect, which share a position in the text, and turn a failure into a FieldError.
 */
#include "platform/device/DeviceDate.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <ctime>

#include "platform/device/DeviceClock.h"

namespace cd {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// Reads an unsigned number of at most `maxDigits` digits at `at`, moving past it.
std::optional<int> Number(std::string_view text, size_t& at, size_t maxDigits) {
    size_t end = at;
    while (end < text.size() && end - at < maxDigits && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == at) return std::nullopt;
    int value = 0;
    // The callers allow at most nine digits, which fit in an int, so the conversion cannot
    // overflow.
    std::from_chars(text.data() + at, text.data() + end, value);
    at = end;
    return value;
}

// Moves past `c` if it is next; on a mismatch or at the end of the text the position stays where
// it was.
bool Expect(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

// One clock for the device: the date is the calendar clock's second, in its time zone.
DeviceDate::DateTime DeviceDate::Now() {
    return DateTime(milliseconds(DeviceClock::UtcNowMilliseconds()));
}

void DeviceDate::Shift(double seconds) {
    // NaN and the infinities have no whole second to round to, so they leave the clock alone.
    if (!std::isfinite(seconds)) return;
    DeviceClock::Shift(std::llround(seconds));  // the clock keeps whole seconds when moved
}

void DeviceDate::Reset() {
    DeviceClock::Reset();
}

DeviceDate::DateTime DeviceDate::MinValue() {
    using namespace std::chrono;
    return time_point_cast<milliseconds>(sys_days(year(1) / January / 1));
}

std::string DeviceDate::ToText(DateTime when) {
    // Flooring keeps times before 1970 in the right second: -500 ms belongs to second -1, where a
    // plain cast would give 0.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(when).time_since_epoch().count();
    // With the offset already added, gmtime_r splits the time without applying the machine's own
    // zone, so an offset set on DeviceClock is respected.
    const std::time_t t = static_cast<std::time_t>(seconds + DeviceClock::LocalOffsetSeconds());
    std::tm local{};
    gmtime_r(&t, &local);
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 13 shows as 1.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                       hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
}

// Reads from left to right and gives up at the first piece that does not fit. The digit counts are
// upper limits, so \"01/02/2026\" is taken as well as \"1/2/2026\".
std::optional<DeviceDate::DateTime> DeviceDate::Parse(std::string_view text) {
    size_t at = 0;
    const auto month = Number(text, at, 2);
    if (!month || !Expect(text, at, '/')) return std::nullopt;
    const auto day = Number(text, at, 2);
    if (!day || !Expect(text, at, '/')) return std::nullopt;
    const auto year = Number(text, at, 4);
    if (!year || !Expect(text, at, ' ')) return std::nullopt;
    const auto hour = Number(text, at, 2);
    if (!hour || !Expect(text, at, ':')) return std::nullopt;
    const auto minute = Number(text, at, 2);
    if (!minute || !Expect(text, at, ':')) return std::nullopt;
    const auto second = Number(text, at, 2);
    if (!second || !Expect(text, at, ' ')) return std::nullopt;
    // The half is compared with the whole rest of the text, so anything after AM or PM makes the
    // text invalid.
    const std::string_view half = text.substr(at);
    if (half != "AM" && half != "PM") return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *year < 1 || *hour < 1 || *hour > 12 || *minute > 59 ||
        *second > 59)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // The day's upper limit depends on month and year and is checked here. Without this, timegm
    // would carry 2/30 over into March instead of refusing it.
    if (!date.ok()) return std::nullopt;
    std::tm local{};
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    // 12 AM becomes 0, 12 PM becomes 12 and 8 PM becomes 20.
    local.tm_hour = *hour % 12 + (half == "PM" ? 12 : 0);
    local.tm_min = *minute;
    local.tm_sec = *second;
    // timegm takes the fields as if they were UTC; taking off the offset gives the real UTC time.
    // At an offset of 3600, a local 8:00 is 7:00 UTC.
    const std::time_t t = timegm(&local) - DeviceClock::LocalOffsetSeconds();
    return DateTime(milliseconds(static_cast<long long>(t) * 1000));
}

void Codec<DeviceDate::TimeSpan>::Read(const nlohmann::json& j, DeviceDate::TimeSpan& out, RefResolver& r) {
    if (j.is_number()) {
        // A bare number is in seconds, and fractions are kept to the millisecond: 1.5 gives 1500
        // ms.
        out = milliseconds(std::llround(j.get<double>() * 1000.0));
        return;
    }
    if (!j.is_string())
        throw FieldError("expected a time span \"hh:mm:ss\" or seconds, got " + codec::Describe(j));
    Parse(j.get<std::string>(), out, r);
}

void Codec<DeviceDate::TimeSpan>::Parse(std::string_view text, DeviceDate::TimeSpan& out, RefResolver&) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string_view rest = negative ? text.substr(1) : text;
    if (rest.find(':') == std::string_view::npos) {
        // Without a colon the text is plain seconds. The whole text goes to ParseNumber, sign
        // included, so the sign is not applied again.
        out = milliseconds(std::llround(codec::ParseNumber(text) * 1000.0));
        return;
    }
    size_t at = 0;
    // Hours are not held below 24: \"36:00:00\" is a day and a half.
    const auto hours = Number(rest, at, 9);
    std::optional<int> minutes, seconds;
    if (hours && Expect(rest, at, ':')) minutes = Number(rest, at, 2);
    if (minutes && Expect(rest, at, ':')) seconds = Number(rest, at, 2);
    // `seconds` is filled only when the hours, the minutes and both colons were read, so this one
    // test covers them before the values are used. The position check refuses trailing text.
    if (!seconds || at != rest.size() || *minutes > 59 || *seconds > 59)
        throw FieldError("expected a time span \"hh:mm:ss\" or seconds, got '" + std::string(text) + "'");
    const milliseconds span =
        std::chrono::hours(*hours) + std::chrono::minutes(*minutes) + std::chrono::seconds(*seconds);
    out = negative ? -span : span;
}

std::string Codec<DeviceDate::TimeSpan>::Print(DeviceDate::TimeSpan span) {
    const bool negative = span < milliseconds(0);
    const long long total = std::llabs(duration_cast<std::chrono::seconds>(span).count());
    const long long days = total / 86400;
    std::string text = negative ? "-" : "";
    if (days > 0) text += std::to_string(days) + ".";
    // For 93784 seconds the day count is 1 and the rest prints as 02:03:04.
    return text + fmt::format("{:02}:{:02}:{:02}", total / 3600 % 24, total / 60 % 60, total % 60);
}

void Codec<DeviceDate::DateTime>::Read(const nlohmann::json& j, DeviceDate::DateTime& out, RefResolver& r) {
    if (!j.is_string()) throw FieldError("expected a date text, got " + codec::Describe(j));
    Parse(j.get<std::string>(), out, r);
}

void Codec<DeviceDate::DateTime>::Parse(std::string_view text, DeviceDate::DateTime& out, RefResolver&) {
    const auto parsed = DeviceDate::Parse(text);
    if (!parsed)
        throw FieldError("expected a date text like \"12/26/2026 8:52:36 AM\", got '" + std::string(text) +
                         "'");
    // Reached only after a good parse, so `out` keeps its old value when the text is refused.
    out = *parsed;
}

}  // namespace cd
