#pragma once

#include <string>

namespace cd {

// What a rewarded ad says the viewer earned; the game decides what it pays.
struct AdReward {
    double amount = 0.0;
    std::string type;
};

}  // namespace cd
