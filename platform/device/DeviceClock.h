#pragma once

#include <cstdint>

namespace cd {

// The device's calendar clock: seconds since 1970-01-01 UTC and the local time zone's offset.
// Unlike the runtime's clocks it is the phone owner's to set, so it may jump either way between
// two readings. It can be pinned (tests, the console's `clock`): a pinned clock goes on from the
// pinned second with the world's real time, so a headless `wait` moves it too; under a virtual
// clock it is pinned to the machine's time at its first reading. DeviceDate shows it as dates.
class DeviceClock {
  public:
    static constexpr int64_t kSecondsPerDay = 86400;

    static int64_t UtcNowSeconds();
    static int64_t UtcNowMilliseconds();
    // Seconds east of UTC: the machine's zone unless set.
    static int LocalOffsetSeconds();
    // The local calendar day of a UTC second, counted from 1970-01-01.
    static int64_t LocalDay(int64_t utcSeconds);

    static void SetUtcNow(int64_t utcSeconds);
    // Moves the clock by `seconds` (back when negative), pinning it where it was.
    static void Shift(int64_t seconds);
    static void SetLocalOffset(int seconds);
    // Back to the machine's clock and zone.
    static void Reset();
};

}  // namespace cd
