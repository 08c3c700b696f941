#pragma once

#include <cstdint>

namespace cd {

// The world's clocks as the game reads them. Game time (`time`, `deltaTime`) follows the time
// scale; `deltaTime` is capped at maximumDeltaTime. Real time (`realtimeSinceStartup`,
// `unscaledDeltaTime`) does not. Inside a fixed step `deltaTime` reads fixedDeltaTime.
class Time {
  public:
    static float timeScale();
    static void SetTimeScale(float scale);
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static int64_t frameCount();
    static bool inFixedTimeStep();
};

// The state behind Time, owned by the world.
struct TimeState {
    double timeScale = 1.0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    double startRealtime = 0.0;
    double lastRealtime = 0.0;
    double fixedAccumulator = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace cd
