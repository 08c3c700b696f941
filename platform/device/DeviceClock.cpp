/*
 * Tells calendar time either straight from the machine or from a pin, which pairs a UTC second
 * with the world's time at that moment. Setting, shifting and the first reading under a virtual
 * clock all make a pin; later readings add the world time passed since. The pin and the zone
 * offset are one state for the whole process, outliving any world, until Reset clears both.
 */
#include "platform/device/DeviceClock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

#include "platform/runtime/World.h"

namespace cd {

namespace {

struct Pin {
    int64_t utcSeconds = 0;
    double worldSeconds = 0.0;  // the world's real time when pinned; none when no world ran
};

struct ClockState {
    std::optional<Pin> pin;
    std::optional<int> offsetSeconds;
};

ClockState& State() {
    static ClockState state;
    return state;
}

double WorldNow() {
    World* world = World::CurrentOrNull();
    return world ? world->clock().Now() : 0.0;
}

int64_t MachineUtcNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int MachineOffsetSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

// C++ division rounds towards zero, which would put the seconds just before 1970 in day 0. Here -1
// / 86400 gives -1.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

int64_t DeviceClock::UtcNowMilliseconds() {
    auto& pin = State().pin;
    // Under a virtual clock the device's clock goes on with it from the machine's time at first use,
    // so a headless run can wait a day without waiting.
    World* world = World::CurrentOrNull();
    if (!pin && world && world->clock().IsVirtual()) pin = Pin{MachineUtcNow(), world->clock().Now()};
    if (!pin) {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    // Pinned at second 1000 with the world at 5.0, a world time of 7.5 gives 1002500 ms. A world
    // time below the pin's, as when no world runs, holds the clock at the pinned second.
    const double passed = std::max(0.0, WorldNow() - pin->worldSeconds);
    return pin->utcSeconds * 1000 + std::llround(passed * 1000.0);
}

int64_t DeviceClock::UtcNowSeconds() {
    return FloorDiv(UtcNowMilliseconds(), 1000);
}

int DeviceClock::LocalOffsetSeconds() {
    const auto& offset = State().offsetSeconds;
    return offset ? *offset : MachineOffsetSeconds();
}

int64_t DeviceClock::LocalDay(int64_t utcSeconds) {
    // The offset goes in before the division so that days turn at local midnight: second 82800
    // with an offset of 3600 is already day 1.
    return FloorDiv(utcSeconds + LocalOffsetSeconds(), kSecondsPerDay);
}

void DeviceClock::SetUtcNow(int64_t utcSeconds) {
    State().pin = Pin{utcSeconds, WorldNow()};
}

void DeviceClock::Shift(int64_t seconds) {
    // The time passed since an earlier pin is part of the reading, so it is kept in the new pin;
    // the fraction of a second is dropped.
    SetUtcNow(UtcNowSeconds() + seconds);
}

void DeviceClock::SetLocalOffset(int seconds) {
    State().offsetSeconds = seconds;
}

void DeviceClock::Reset() {
    State() = ClockState{};
}

}  // namespace cd
