/*
 * Enters a collider into the current world's PhysicsWorld when it is enabled and takes it out when
 * disabled.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(Collider) {
    type.Field("isTrigger", &Collider::isTrigger);
}

Collider::Collider() = default;
Collider::~Collider() = default;

Ref<Rigidbody> Collider::attachedRigidbody() const {
    if (body_) return Ref<Rigidbody>(*body_);
    // In a physics world but without a body means static, so the ancestors are searched only while
    // the collider is in no world.
    if (world_) return Ref<Rigidbody>();
    return GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    World::Current().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

}  // namespace cd
