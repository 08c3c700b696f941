#pragma once

#include <cstdint>
#include <string>

namespace cd {

// How the rewards screens write times: a countdown on screen, a clock reading in log lines.
class RewardClockText {
  public:
    // "HH:MM:SS" (hours past 99 keep all their digits); negative counts as 0.
    static std::string Countdown(int64_t seconds);
    // "2026-12-26 09:00:00 UTC".
    static std::string Utc(int64_t utcSeconds);
};

}  // namespace cd
