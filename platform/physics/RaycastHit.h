#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/Ref.h"

namespace cd {

class Collider;
class Rigidbody;
class Transform;

// Where a ray met a collider: the point, the surface normal there, the distance from the ray's
// origin and the collider hit.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;

    // The body the collider moves with; empty for a static collider.
    Ref<Rigidbody> rigidbody() const;
    // The body's transform, else the collider's. Throws MissingReferenceError once the collider is gone.
    Transform& transform() const;
};

}  // namespace cd
