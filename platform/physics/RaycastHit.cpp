/*
 * Looks the body up through `collider` on each call rather than storing it with the hit; the body
 * takes precedence over the collider.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cd {

Ref<Rigidbody> RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : Ref<Rigidbody>();
}

Transform& RaycastHit::transform() const {
    if (auto body = rigidbody()) return body->transform();
    return collider->transform();
}

}  // namespace cd
