/*
 * Flies a projectile by hand and ends it in one burst. FixedUpdate launches it if nobody has, ages
 * it, applies gravity, then sweeps the coming stretch with RaycastPast before moving. A hit, the
 * end of its lifetime or a call to Explode leads to Burst, which deals damage and pushes, leaves
 * the effect and destroys the object. The exploded flag closes every one of those paths
 * afterwards.
 */
#include "platform/kits/weapons/Projectile.h"

#include <cmath>

#include "platform/kits/weapons/DamageManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Instantiate.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(Projectile) {
    type.Field("speed", &Projectile::speed)
        .Field("damage", &Projectile::damage)
        .Field("blastRadius", &Projectile::blastRadius)
        .Field("impulse", &Projectile::impulse)
        .Field("lifetime", &Projectile::lifetime)
        .Field("gravityScale", &Projectile::gravityScale)
        .Field("hitLayers", &Projectile::hitLayers)
        .Field("explosionPrefab", &Projectile::explosionPrefab)
        .Op("Explode", &Projectile::Explode)
        .Op("exploded", &Projectile::exploded);
}

namespace {

// How far past a skipped collider the next ray starts: a ray starting inside a collider does not
// report it, so this only needs to clear the surface.
constexpr float kSkipStep = 0.01f;
// Enough for a shooter made of several parts lined up along the shot.
constexpr int kMaxSkips = 8;

// A null root matches nothing, so callers can pass null for a skip they do not need.
bool Under(const Transform& transform, const Transform* root) {
    return root && transform.IsChildOf(*root);
}

}  // namespace

// Each time the nearest collider belongs to a skipped hierarchy, the ray restarts just beyond it
// with the range that is left. The direction must be of unit length, because the restart point is
// found by multiplying it by a distance. When this returns false, `hit` may still hold a skipped
// collider, so read it only on true.
bool Projectile::RaycastPast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             LayerMask layers, const Transform* skipA, const Transform* skipB,
                             RaycastHit& hit) {
    glm::vec3 from = origin;
    float travelled = 0.0f;
    for (int i = 0; i <= kMaxSkips && travelled < maxDistance; ++i) {
        if (!Physics::Raycast(from, direction, maxDistance - travelled, layers, hit,
                              QueryTriggerInteraction::Ignore))
            return false;
        const Transform& struck = hit.collider->transform();
        if (!Under(struck, skipA) && !Under(struck, skipB)) {
            // The last ray measured from its own start. After a skip at 2 m, a hit 3 m further on
            // is reported as 2.01 + 3 = 5.01 m from the origin.
            hit.distance += travelled;
            return true;
        }
        const float step = hit.distance + kSkipStep;
        travelled += step;
        from += direction * step;
    }
    return false;
}

void Projectile::Launch(const glm::vec3& direction, Ref<GameObject> owner) {
    const float length = glm::length(direction);
    // A direction too short to normalise would give NaN, so the object's own forward takes its
    // place.
    const glm::vec3 along = length > 1e-6f ? direction / length : transform().forward();
    velocity_ = along * speed;
    owner_ = owner;
    age_ = 0.0f;
    launched_ = true;
    transform().LookAt(transform().position() + along);
}

bool Projectile::Owned(const Transform& t) const {
    return owner_ && t.IsChildOf(owner_->transform());
}

void Projectile::FixedUpdate() {
    if (exploded_) return;
    if (!launched_) Launch(transform().forward(), owner_);
    const float dt = Time::deltaTime();
    age_ += dt;
    // Tested before the move, so the step in which the lifetime runs out covers no ground, and a
    // lifetime of 0 bursts on the first step.
    if (age_ >= lifetime) {
        Explode();
        return;
    }
    // Gravity goes in before the sweep, so the ray and the move below use the same velocity and
    // cover the same stretch.
    velocity_ += Physics::gravity() * gravityScale * dt;
    const glm::vec3 from = transform().position();
    const float distance = glm::length(velocity_) * dt;
    // Without movement there is no direction to normalise below.
    if (distance <= 0.0f) return;
    const glm::vec3 along = velocity_ / glm::length(velocity_);
    RaycastHit hit;
    const Transform* ownerRoot = owner_ ? &owner_->transform() : nullptr;
    if (RaycastPast(from, along, distance, hitLayers, ownerRoot, &transform(), hit)) {
        Burst(hit.point, hit.collider.get());
        return;
    }
    transform().SetPosition(from + along * distance);
    // Without gravity the heading set by Launch stays right. The point looked at lies 1 m beyond
    // the new position, so it never coincides with it.
    if (gravityScale != 0.0f) transform().LookAt(from + along * (distance + 1.0f));
}

void Projectile::Explode() {
    if (!exploded_) Burst(transform().position(), nullptr);
}

// The flag is set before any damage is dealt, so a death listener that calls Explode cannot start
// a second burst. `struck` is null when it bursts in the air; then nothing gets the direct hit and
// the blast handles everything in range.
void Projectile::Burst(const glm::vec3& point, Collider* struck) {
    exploded_ = true;
    transform().SetPosition(point);

    Ref<DamageManager> struckManager;
    Ref<Rigidbody> struckBody;
    if (struck && !Owned(struck->transform())) {
        struckManager = struck->GetComponentInParent<DamageManager>();
        if (struckManager && Owned(struckManager->transform())) struckManager.Reset();
        struckBody = struck->attachedRigidbody();
        if (struckBody && !struckBody->isKinematic) {
            const float flight = glm::length(velocity_);
            const glm::vec3 along = flight > 1e-6f ? velocity_ / flight : transform().forward();
            struckBody->AddForce(along * impulse, ForceMode::Impulse);
        }
        if (struckManager) struckManager->ApplyDamage(damage);
    }

    if (blastRadius > 0.0f) {
        World& world = World::Current();
        for (const Ref<DamageManager>& manager : world.FindObjectsOfType<DamageManager>()) {
            if (!manager || manager == struckManager || Owned(manager->transform())) continue;
            const float d = glm::length(manager->transform().position() - point);
            // The distance is taken to the object's position, not to its surface. With 50 damage
            // and a 4 m radius, an object 1 m away loses 50 * (1 - 1/4) = 37.5. The manager struck
            // directly is skipped above, as it already took the full amount.
            if (d < blastRadius) manager->ApplyDamage(damage * (1.0f - d / blastRadius));
        }
        for (const Ref<Rigidbody>& body : world.FindObjectsOfType<Rigidbody>()) {
            if (!body || body == struckBody || body->isKinematic || Owned(body->transform())) continue;
            const glm::vec3 offset = body->worldCenterOfMass() - point;
            const float d = glm::length(offset);
            if (d >= blastRadius) continue;
            // A body centred on the burst has no direction away from it, so it is pushed straight
            // up.
            const glm::vec3 away = d > 1e-4f ? offset / d : glm::vec3(0.0f, 1.0f, 0.0f);
            body->AddForce(away * impulse * (1.0f - d / blastRadius), ForceMode::Impulse);
        }
    }

    if (explosionPrefab) Instantiate(*explosionPrefab, point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Destroy(gameObject());
}

}  // namespace cd
