#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/ContactPoint.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Collider;
class Rigidbody;

// What OnCollisionEnter is told about the other side of a new contact.
//
// relativeVelocity is the other body's velocity minus this one's, both as they were before the
// step that brought the two together (a static collider counts as still), so a ball dropping onto
// the ground sees it coming up at the ball's falling speed.
struct Collision {
    glm::vec3 relativeVelocity{0.0f};
    Ref<Collider> collider;      // the other collider
    Ref<GameObject> gameObject;  // the other collider's object
    Ref<Rigidbody> rigidbody;    // the other collider's body; empty for a static collider
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Throws std::out_of_range for an index outside 0..contactCount()-1.
    const ContactPoint& GetContact(int index) const;
    // The other body's transform, or the other collider's when it has no body.
    Transform& transform() const;
};

}  // namespace cd
