/*
 * Gives range-checked access to contacts and picks the other side's transform.
 */
#include "platform/physics/Collision.h"

#include <stdexcept>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cd {

const ContactPoint& Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount())
        throw std::out_of_range("Collision::GetContact(" + std::to_string(index) + ") with " +
                                std::to_string(contactCount()) + " contacts");
    return contacts[static_cast<size_t>(index)];
}

Transform& Collision::transform() const {
    // The body comes first, so a collider on a body's child object yields the body's transform,
    // not its own.
    return rigidbody ? rigidbody->transform() : collider->transform();
}

}  // namespace cd
