/*
 * Casts a ray by having Bullet's broadphase call process for the objects the ray may cross, then
 * testing their shapes exactly. Boxes, spheres and capsules are tested in their own space by the
 * ray functions; triangle meshes go through rayTestSingle, which calls back into addSingleResult.
 * Both paths end in Offer, which keeps the nearest hit or collects one per collider. Results are
 * not reset between casts, so each cast needs a new object.
 */
#include "platform/physics/ColliderRayCallback.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <limits>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayIntersect.h"
#include "platform/runtime/GameObject.h"

namespace cd {

ColliderRayCallback::ColliderRayCallback(const btVector3& from, const btVector3& direction, btScalar length,
                                         LayerMask mask, bool hitTriggers, bool all)
    : from_(from),
      direction_(direction),
      length_(length),
      mask_(mask),
      hitTriggers_(hitTriggers),
      all_(all),
      best_(length) {
    // What Bullet's broadphase walk needs, set up as its own ray callback does.
    m_rayDirectionInverse.setValue(direction[0] == 0 ? BT_LARGE_FLOAT : 1 / direction[0],
                                   direction[1] == 0 ? BT_LARGE_FLOAT : 1 / direction[1],
                                   direction[2] == 0 ? BT_LARGE_FLOAT : 1 / direction[2]);
    // The broadphase uses these signs to pick the side of a bounding box the ray enters first.
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    // The direction has unit length, so the ray's parameter is a distance and the walk can end at
    // the ray's length.
    m_lambda_max = length;
    // Meshes are hit from their front faces only, as the engine's are.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
}

bool ColliderRayCallback::Wanted(const Collider& collider) const {
    return mask_.Contains(collider.gameObject().layer()) && (hitTriggers_ || !collider.isTrigger);
}

bool ColliderRayCallback::process(const btBroadphaseProxy* proxy) {
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape& shape = *object.getCollisionShape();
    // Each child of a compound is a collider of its own, so layer and trigger are checked per
    // child and not once for the whole body.
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            Collider* collider = PhysicsWorld::ColliderOf(object, i);
            if (collider && Wanted(*collider))
                TestConvex(*compound.getChildShape(i),
                           object.getWorldTransform() * compound.getChildTransform(i), *collider);
        }
        return true;
    }
    Collider* collider = PhysicsWorld::ColliderOf(object, -1);
    if (!collider || !Wanted(*collider)) return true;
    if (shape.isConcave())
        TestMesh(object, *collider);
    else
        TestConvex(shape, object.getWorldTransform(), *collider);
    return true;
}

void ColliderRayCallback::TestConvex(const btCollisionShape& shape, const btTransform& frame,
                                     Collider& collider) {
    // The frame only rotates and moves, so a distance found in the shape's space holds in the
    // world too. The direction is turned by the transposed basis, which is the inverse rotation,
    // and takes no translation.
    const btVector3 origin = frame.invXform(from_);
    const btVector3 direction = frame.getBasis().transpose() * direction_;
    btScalar distance = 0;
    btVector3 normal;
    bool hit = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // Bullet keeps a box's margin inside its faces, so the half extents without it would
            // describe a smaller box.
            hit =
                ray::Box(origin, direction, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                         distance, normal);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = ray::Sphere(origin, direction, static_cast<const btSphereShape&>(shape).getRadius(),
                              distance, normal);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // X, Y and Z capsules share one shape type and differ in their up axis. The half
            // height here reaches to a cap's centre, not to its tip.
            hit = ray::Capsule(origin, direction, capsule.getUpAxis(), capsule.getRadius(),
                               capsule.getHalfHeight(), distance, normal);
            break;
        }
        default:
            break;
    }
    if (hit && distance <= length_) Offer(collider, distance, frame.getBasis() * normal);
}

void ColliderRayCallback::TestMesh(const btCollisionObject& object, Collider& collider) {
    const btTransform from(btQuaternion::getIdentity(), from_);
    const btTransform to(btQuaternion::getIdentity(), from_ + direction_ * length_);
    // Infinity stands for no triangle hit, so a miss fails the length test at the end.
    meshDistance_ = std::numeric_limits<btScalar>::infinity();
    // When only the nearest hit counts, triangles behind the best one so far are cut off: length
    // 10 with a best of 4 starts at 0.4. Collecting all hits needs the full ray, since a nearer
    // collider must not hide this mesh.
    m_closestHitFraction = all_ ? 1 : best_ / length_;
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object),
                                    object.getCollisionShape(), object.getWorldTransform(), *this);
    if (meshDistance_ <= length_) Offer(collider, meshDistance_, meshNormal_);
}

btScalar ColliderRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                              bool normalInWorldSpace) {
    const btScalar distance = result.m_hitFraction * length_;
    // Written as a negation so that a distance that is not a number is refused along with zero.
    // Returning the old fraction leaves the search range as it was, while an accepted hit shortens
    // it.
    if (!(distance > 0) || distance >= meshDistance_) return m_closestHitFraction;
    meshDistance_ = distance;
    meshNormal_ = normalInWorldSpace
                      ? result.m_hitNormalLocal
                      : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
}

void ColliderRayCallback::Offer(Collider& collider, btScalar distance, const btVector3& normal) {
    // best_ starts at the full length, so without the found_ test a first hit exactly at the ray's
    // end would be dropped. On a tie the earlier hit stays.
    if (!all_ && found_ && distance >= best_) return;
    RaycastHit hit;
    hit.point = bullet::ToGlm(from_ + direction_ * distance);
    hit.normal = bullet::ToGlm(normal.normalized());
    hit.distance = distance;
    hit.collider = Ref<Collider>(collider);
    if (all_) {
        // Hits are kept in the order they are met, not sorted by distance.
        hits_.push_back(hit);
        return;
    }
    best_ = distance;
    closest_ = hit;
    found_ = true;
}

}  // namespace cd
