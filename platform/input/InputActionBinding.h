#pragma once

#include <string>
#include <vector>

#include "platform/input/InputSource.h"

namespace cd {

// What feeds one action: the sources that push it up and those that push it down. The action
// reads the strongest of them. From keys and buttons an axis moves towards its target at
// `sensitivity` units a second and falls back at `gravity`, jumping to 0 first when it reverses
// (`snap`), so a tapped key steers gently; 0 sensitivity follows the keys at once. Sticks,
// triggers and the mouse are read as they are.
struct InputActionBinding {
    std::string name;
    std::vector<InputSource> positive;
    std::vector<InputSource> negative;
    float sensitivity = 0.0f;
    float gravity = 0.0f;
    bool snap = true;
};

}  // namespace cd
