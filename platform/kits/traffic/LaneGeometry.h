#pragma once

#include <algorithm>
#include <glm/glm.hpp>

namespace cd::lane {

// Road geometry is measured across the ground: heights are left out, so a car's origin above
// the road, or a waypoint put a little into it, still lies on the line.
inline glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

// Where `p` falls on the segment a→b: the share of the way (0..1) and the squared distance.
inline float ProjectOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                              float& distanceSquared) {
    const glm::vec2 ab = Flat(b) - Flat(a);
    const glm::vec2 ap = Flat(p) - Flat(a);
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 1e-8f ? std::clamp(glm::dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 gap = ap - ab * t;
    distanceSquared = glm::dot(gap, gap);
    return t;
}

inline float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(Flat(b) - Flat(a));
}

}  // namespace cd::lane
