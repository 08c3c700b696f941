#pragma once

#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/RaycastHit.h"
#include "platform/runtime/LayerMask.h"

namespace cd {

// Bullet ray results filtered by the collider's layer and trigger flag. Keeps the closest hit,
// or every hit when `all` is set. `length` is the ray's length, for distances.
class ColliderRayCallback : public btCollisionWorld::RayResultCallback {
public:
    ColliderRayCallback(const btVector3& from, const btVector3& to, float length, LayerMask mask, bool hitTriggers,
                        bool all);

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    bool found() const { return found_; }
    const RaycastHit& closest() const { return closest_; }
    std::vector<RaycastHit>& all() { return hits_; }

private:
    btVector3 from_;
    btVector3 to_;
    float length_;
    LayerMask mask_;
    bool hitTriggers_;
    bool all_;
    bool found_ = false;
    RaycastHit closest_;
    std::vector<RaycastHit> hits_;
};

}  // namespace cd
