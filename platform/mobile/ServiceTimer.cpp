/*
 * Runs delayed callbacks as tasks on the current world's clock: After converts the seconds to
 * whole milliseconds and starts RunAfter, which waits, then calls the action.
 */
#include "platform/mobile/ServiceTimer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "platform/runtime/Log.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// The action is taken by value so that it lives in the coroutine's frame across the wait.
Task<> RunAfter(int milliseconds, std::function<void()> action) {
    co_await Delay(milliseconds);
    try {
        action();
    } catch (const std::exception& error) {
        // The game's completion handlers run here; one that throws is reported, not lost.
        Log::Error(std::string("mobile services: a completion handler failed: ") + error.what());
    }
}

int Milliseconds(double seconds) {
    constexpr double kLongest = std::numeric_limits<int>::max();
    // The negated comparison sends NaN to 0 as well as zero and negative times.
    if (!(seconds > 0.0)) return 0;
    // Clamped before the cast, since converting a double beyond int's range is undefined; 0.0016
    // seconds gives 2 ms.
    return static_cast<int>(std::min(std::round(seconds * 1000.0), kLongest));
}

}  // namespace

void ServiceTimer::After(double seconds, std::function<void()> action) {
    if (!World::CurrentOrNull()) {
        Log::Error("mobile services: a timed step was asked for with no world running; it is dropped");
        return;
    }
    RunAfter(Milliseconds(seconds), std::move(action));
}

double ServiceTimer::Now() {
    World* world = World::CurrentOrNull();
    // Subtracting startRealtime makes the count begin with the world.
    return world ? world->clock().Now() - world->time().startRealtime : 0.0;
}

}  // namespace cd
