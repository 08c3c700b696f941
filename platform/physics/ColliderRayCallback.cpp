#include "platform/physics/ColliderRayCallback.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/GameObject.h"

namespace cd {

ColliderRayCallback::ColliderRayCallback(const btVector3& from, const btVector3& to, float length, LayerMask mask,
                                         bool hitTriggers, bool all)
    : from_(from), to_(to), length_(length), mask_(mask), hitTriggers_(hitTriggers), all_(all) {
    // Meshes are hit from their front only, as the engine's are, and convex shapes exactly.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

btScalar ColliderRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    const btCollisionObject& object = *result.m_collisionObject;
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = PhysicsWorld::ColliderOf(object, child);
    // A ray that starts inside a collider does not see it.
    if (!collider || !(result.m_hitFraction > 0.0f)) return m_closestHitFraction;
    if (!mask_.Contains(collider->gameObject().layer()) || (collider->isTrigger && !hitTriggers_))
        return m_closestHitFraction;

    const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
    RaycastHit hit;
    hit.point = bullet::ToGlm(from_.lerp(to_, result.m_hitFraction));
    hit.normal = glm::normalize(bullet::ToGlm(normal));
    hit.distance = result.m_hitFraction * length_;
    hit.collider = Ref<Collider>(*collider);
    if (all_) {
        hits_.push_back(hit);
        return m_closestHitFraction;
    }
    closest_ = hit;
    found_ = true;
    m_collisionObject = &object;
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
}

}  // namespace cd
