/*
 * Forwards static physics calls to the PhysicsWorld service of the current World. The service is
 * looked up anew on each call, so settings and queries follow whichever world is current. Ray
 * casts first turn the trigger option into a plain yes or no, then leave the work to the world.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

PhysicsWorld& Current() {
    return World::Current().Service<PhysicsWorld>();
}

bool HitTriggers(const PhysicsWorld& world, QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        // UseGlobal ends here, so the answer depends on the world's setting at the time of the
        // query.
        default:
            return world.queriesHitTriggers;
    }
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = Current();
    return world.Raycast(origin, direction, maxDistance, layerMask, HitTriggers(world, triggers), &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = Current();
    // The null hit tells the world that the caller wants just the yes or no.
    return world.Raycast(origin, direction, maxDistance, layerMask, HitTriggers(world, triggers), nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld& world = Current();
    return world.RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(world, triggers));
}

glm::vec3 Physics::gravity() {
    return Current().gravity();
}
void Physics::SetGravity(const glm::vec3& gravity) {
    Current().SetGravity(gravity);
}
bool Physics::queriesHitTriggers() {
    return Current().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    // Changes the default for this world alone; a query that passes Ignore or Collide is not
    // affected.
    Current().queriesHitTriggers = hit;
}

}  // namespace cd
