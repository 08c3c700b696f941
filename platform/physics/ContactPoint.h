#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/Ref.h"

namespace cd {

class Collider;

// One point where two colliders touch, as the receiving side sees it: `normal` points from the
// other collider towards this one; `separation` is negative while they overlap.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

}  // namespace cd
