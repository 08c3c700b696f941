#pragma once

#include <string_view>

namespace cd {

// A state as the animator last stepped it. `name` points into the controller, which the animator
// keeps alive while it runs it.
struct AnimatorStateInfo {
    std::string_view name;
    int shortNameHash = 0;
    // Whole loops plus the share of the current one: 1.5 is half-way through the second loop.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds, at speed 1
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view state) const { return !name.empty() && name == state; }
};

}  // namespace cd
