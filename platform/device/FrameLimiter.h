#pragma once

namespace cd {

// Keeps frames to the game's target rate on the real clock. Frame starts are scheduled one
// period apart; a frame that overruns a little is made up by starting the next at once, and one
// that falls more than a period behind starts a new schedule (no burst of catch-up frames).
class FrameLimiter {
  public:
    // The rate used when the game sets none (-1) and no vsync paces the frames.
    static constexpr int kDefaultFrameRate = 60;

    // Seconds from one frame start to the next for Device::targetFrameRate(): a positive rate is
    // kept to; otherwise vsync paces the frames (0: no waiting) or, without it, kDefaultFrameRate.
    static double PeriodFor(int targetFrameRate, bool vsyncOn);

    // Called when a frame is done, at `now` (seconds): how long to wait before the next starts.
    double DelayAfterFrame(double now, double period);
    // Starts a new schedule, as after a pause.
    void Reset() { scheduled_ = false; }

  private:
    bool scheduled_ = false;
    double period_ = 0.0;
    double nextStart_ = 0.0;
};

}  // namespace cd
