#pragma once

#include <functional>

namespace cd {

// How the service stand-ins let real time pass: `action` runs on the main thread at the async
// point of the first frame at or after `seconds` of real time from now (the world's real clock, so
// the virtual clock of tests and headless runs makes it exact). It keeps running at time scale 0.
// If the world ends first, the action is dropped.
class ServiceTimer {
  public:
    ServiceTimer() = delete;

    // Needs a running world; without one it logs an error and drops the action.
    static void After(double seconds, std::function<void()> action);
    // The world's real clock now, in the seconds of Time::realtimeSinceStartup (which is read at
    // the frame's start); 0 when no world runs.
    static double Now();
};

}  // namespace cd
