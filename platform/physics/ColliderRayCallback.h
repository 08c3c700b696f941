#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

#include "platform/physics/RaycastHit.h"
#include "platform/runtime/LayerMask.h"

namespace cd {

class Collider;

// A ray cast over Bullet's broadphase with exact tests of our shapes (Bullet's own convex ray
// casts are off by centimetres), filtered by the collider's layer and trigger flag. Keeps the
// nearest hit, or one hit per collider when `all` is set. Triangle meshes go through Bullet's
// exact triangle test, which reports back through addSingleResult.
class ColliderRayCallback : public btBroadphaseRayCallback, public btCollisionWorld::RayResultCallback {
  public:
    // `direction` is a unit vector; the ray is `length` long.
    ColliderRayCallback(const btVector3& from, const btVector3& direction, btScalar length, LayerMask mask,
                        bool hitTriggers, bool all);

    bool process(const btBroadphaseProxy* proxy) override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    bool found() const { return found_; }
    const RaycastHit& closest() const { return closest_; }
    std::vector<RaycastHit>& all() { return hits_; }

  private:
    bool Wanted(const Collider& collider) const;
    void TestConvex(const btCollisionShape& shape, const btTransform& frame, Collider& collider);
    void TestMesh(const btCollisionObject& object, Collider& collider);
    void Offer(Collider& collider, btScalar distance, const btVector3& normal);

    btVector3 from_;
    btVector3 direction_;
    btScalar length_;
    LayerMask mask_;
    bool hitTriggers_;
    bool all_;
    bool found_ = false;
    btScalar best_;
    RaycastHit closest_;
    std::vector<RaycastHit> hits_;
    // The nearest triangle of the mesh being tested.
    btScalar meshDistance_ = 0;
    btVector3 meshNormal_;
};

}  // namespace cd
