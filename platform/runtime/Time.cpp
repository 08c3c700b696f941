/*
 * Reads and sets the clocks in the current World's TimeState. The clocks are kept as doubles and
 * the float getters narrow them, so long-running times lose fine steps unless they are read
 * through the AsDouble variants. Both setters check the range before they write, so a rejected
 * value leaves the old one in place.
 */
#include "platform/runtime/Time.h"

#include <stdexcept>
#include <string>

#include "platform/runtime/World.h"

namespace cd {

namespace {
TimeState& State() {
    return World::Current().time();
}
}  // namespace

float Time::timeScale() {
    return static_cast<float>(State().timeScale);
}

void Time::SetTimeScale(float scale) {
    // Written as a negated test so that NaN, which fails every ordered comparison, is rejected
    // too. Both 0 and 100 are accepted.
    if (!(scale >= 0.0f) || scale > 100.0f)
        throw std::invalid_argument("Time scale must be between 0 and 100, got " + std::to_string(scale));
    State().timeScale = scale;
}

float Time::deltaTime() {
    const auto& s = State();
    return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(State().unscaledDeltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(State().fixedDeltaTime);
}

void Time::SetFixedDeltaTime(float seconds) {
    // NaN fails this test as well, and so does a positive step shorter than 0.0001 seconds.
    if (!(seconds >= 0.0001f)) throw std::invalid_argument("fixedDeltaTime must be positive");
    State().fixedDeltaTime = seconds;
}

float Time::maximumDeltaTime() {
    return static_cast<float>(State().maximumDeltaTime);
}
float Time::time() {
    return static_cast<float>(State().time);
}
double Time::timeAsDouble() {
    return State().time;
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(State().realtimeSinceStartup);
}
double Time::realtimeSinceStartupAsDouble() {
    return State().realtimeSinceStartup;
}
int64_t Time::frameCount() {
    return State().frameCount;
}
bool Time::inFixedTimeStep() {
    return State().inFixedStep;
}

}  // namespace cd
