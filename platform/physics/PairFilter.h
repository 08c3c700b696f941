#pragma once

#include <btBulletCollisionCommon.h>

namespace cd {

// Lets Bullet pair only objects that PhysicsWorld::ShouldPair allows.
class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace cd
