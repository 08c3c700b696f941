#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/monkey/MonkeyChecks.h"
#include "app/monkey/MonkeyHistory.h"
#include "app/monkey/TapTargets.h"
#include "platform/input/InputSource.h"

class GameSession;

namespace cd {
class VirtualClock;
class World;
}  // namespace cd

// A monkey on the virtual clock: for a span of simulated time it does what a restless player
// would, at random moments: taps buttons it can reach, works the input actions, sends the app to
// the background and back, closes full-screen ads before or after their time, changes the ad
// network's weather (fill, show failures, the connection) and jumps between the build's scenes.
// After every frame MonkeyChecks says whether the game is still sound. The same seed (and the
// same saved data at the start) repeats the same run.
class MonkeyRun {
  public:
    static constexpr int kSuccess = 0;
    static constexpr int kFault = 1;

    MonkeyRun(GameSession& session, uint32_t seed);
    ~MonkeyRun();
    MonkeyRun(const MonkeyRun&) = delete;
    MonkeyRun& operator=(const MonkeyRun&) = delete;

    // Loads `firstScene` and plays for `seconds` of simulated time. A fault prints the seed, what
    // went wrong and the last actions on `errors`; a clean run prints a summary on `out`.
    int Run(double seconds, const std::string& firstScene, std::ostream& out, std::ostream& errors);
    const MonkeyHistory& history() const { return history_; }

  private:
    // What the run did, for its summary.
    struct Tally {
        long long taps = 0, inputs = 0, scenes = 0, pauses = 0, weather = 0, ads = 0;
    };
    struct Held {
        cd::InputSource source;
        long long releaseFrame = 0;
    };

    void Act();
    void TapButton();
    void PressAction();
    void SendToBackground();
    void SwitchScene();
    void ChangeAdWeather();
    void ReleaseDue();
    void CloseAdIfUp();
    void SetSource(const cd::InputSource& source, float value);

    uint32_t Below(uint32_t count);
    double Between(double low, double high);
    bool Chance(double probability);
    void Note(std::string action);
    long long frame() const;
    int Report(const std::string& fault, std::ostream& errors) const;

    GameSession& session_;
    cd::World& world_;
    cd::VirtualClock& clock_;
    uint32_t seed_;
    double seconds_ = 0.0;
    std::mt19937 random_;
    MonkeyHistory history_;
    MonkeyChecks checks_;
    std::vector<TapTargets::Target> targets_;
    std::vector<Held> held_;
    std::optional<long long> resumeAt_;  // the frame the app comes back from a focus loss
    long long nextActionFrame_ = 0;
    Tally tally_;
    uint64_t sceneSubscription_ = 0;
};
