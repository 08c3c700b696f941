/*
 * Formats second counts as text for the rewards screens and their log lines.
 */
#include "platform/kits/rewards/RewardClockText.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

namespace cd {

// 3725 seconds gives 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05".
std::string RewardClockText::Countdown(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string RewardClockText::Utc(int64_t utcSeconds) {
    const std::time_t time = static_cast<std::time_t>(utcSeconds);
    std::tm utc{};
    // Fails when the year does not fit tm_year; the raw count is then written instead.
    if (!gmtime_r(&time, &utc)) return std::to_string(utcSeconds) + " s UTC";
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

}  // namespace cd
