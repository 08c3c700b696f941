#pragma once

#include <glm/glm.hpp>
#include <limits>

namespace cd {

// The result of a nearest-point query. Without a hit, position and distance read infinity, as
// on the engine, so code that forgets to check `hit` does not quietly use the origin.
struct NavMeshHit {
    glm::vec3 position{std::numeric_limits<float>::infinity()};
    glm::vec3 normal{0.0f};
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0;  // 1 << the area of the polygon hit
    bool hit = false;
};

}  // namespace cd
