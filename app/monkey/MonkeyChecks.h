#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/monkey/EscapedErrorSink.h"

namespace cd {
class SimulatedAds;
class World;
}  // namespace cd

// What must hold after every frame of a monkey run, whatever it tapped:
//   no exception got out of the game's code (EscapedErrorSink);
//   the coin balance is a whole number from 0 to INT32_MAX;
//   no unlock went back: the highest unlocked level of each level set (UNLOCKED_LEVEL,
//     UNLOCKLEVELSNOW, UNLOCKLEVELDESERT) and the vehicles owned (player0, player1, ...) only rise;
//   the game is not frozen (time scale 0) for longer than kLongestFreezeSeconds of real time with
//     no button on screen to tap out of it. A full-screen ad or the app in the background stops
//     the count: then the freeze is the phone's, not the game's.
class MonkeyChecks {
  public:
    static constexpr double kLongestFreezeSeconds = 5.0;
    // Vehicle slots whose ownership is watched; more than the game sells.
    static constexpr int kVehicleSlots = 32;

    // `anyTapTarget` says whether a button could be tapped now (asked only once a freeze is long).
    MonkeyChecks(cd::World& world, cd::SimulatedAds& ads, std::function<bool()> anyTapTarget);
    ~MonkeyChecks();
    MonkeyChecks(const MonkeyChecks&) = delete;
    MonkeyChecks& operator=(const MonkeyChecks&) = delete;

    // After each frame: empty, or what went wrong.
    std::optional<std::string> AfterFrame();

  private:
    struct Rising {
        std::string key;
        std::function<int()> read;
        int last = 0;
    };

    std::optional<std::string> CoinFault() const;
    std::optional<std::string> UnlockFault();
    std::optional<std::string> FreezeFault();

    cd::World& world_;
    cd::SimulatedAds& ads_;
    std::function<bool()> anyTapTarget_;
    std::shared_ptr<EscapedErrorSink> errors_;
    std::vector<Rising> rising_;
    double frozenFor_ = 0.0;
};
