#pragma once

#include <cmath>
#include <glm/glm.hpp>

namespace cd {

// Headings of the chase cameras: radians about world up, 0 along +Z, positive turning right.
struct Heading {
    static float Of(const glm::vec3& direction) { return std::atan2(direction.x, direction.z); }

    // The shortest turn from one heading to another, in (-pi, pi].
    static float Between(float from, float to) {
        constexpr float kPi = 3.14159265f;
        float delta = std::fmod(to - from + kPi, 2.0f * kPi);
        if (delta < 0.0f) delta += 2.0f * kPi;
        return delta - kPi;
    }
};

}  // namespace cd
