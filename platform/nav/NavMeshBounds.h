/*
 * Holds the world-space box shared by the bake and the triangulation; min must not exceed max on
 * any axis, and Contains counts points on the faces as inside.
 */
#pragma once

#include <glm/glm.hpp>

namespace cd {

// An axis-aligned box in world space.
struct NavMeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool Contains(const glm::vec3& point) const {
        return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
    }
};

}  // namespace cd
