/*
 * Answers Bullet's question whether two broadphase proxies may pair by passing their collision
 * objects on to PhysicsWorld::ShouldPair.
 */
#include "platform/physics/PairFilter.h"

#include "platform/physics/PhysicsWorld.h"

namespace cd {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    return PhysicsWorld::ShouldPair(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                    *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

}  // namespace cd
