#pragma once

#include <string>

namespace cd {

// One prize of the timed-rewards screen.
struct TimedReward {
    std::string unit;  // "Coins"
    int reward = 0;
};

}  // namespace cd
