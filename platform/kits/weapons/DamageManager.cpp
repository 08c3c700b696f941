/*
 * Keeps a count of hit points and turns its fall to zero into a single death. ApplyDamage and Kill
 * share Die, which marks the death and raises the event, and DestroyObject, whose own flag stops a
 * second destroy request. Collisions are converted into ApplyDamage calls, so they obey the same
 * checks.
 */
#include "platform/kits/weapons/DamageManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/Collision.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(DamageManager) {
    type.Field("maxHitPoints", &DamageManager::maxHitPoints)
        .Field("destroyOnDeath", &DamageManager::destroyOnDeath)
        .Field("collisionDamage", &DamageManager::collisionDamage)
        .Field("collisionSpeedThreshold", &DamageManager::collisionSpeedThreshold)
        .Field("collisionDamagePerSpeed", &DamageManager::collisionDamagePerSpeed)
        .Op("ApplyDamage", &DamageManager::ApplyDamage)
        .Op("Kill", &DamageManager::Kill)
        .Op("Revive", &DamageManager::Revive)
        .Op("hitPoints", &DamageManager::hitPoints)
        .Op("isDead", &DamageManager::isDead);
}

void DamageManager::Awake() {
    hitPoints_ = std::max(maxHitPoints, 0.0f);
}

// A maximum of zero or less gives 0 instead of dividing by it. The clamp matters when the maximum
// is lowered during play: 100 hit points against a new maximum of 50 reads as 1, not 2.
float DamageManager::hitPointFraction() const {
    return maxHitPoints > 0.0f ? std::clamp(hitPoints_ / maxHitPoints, 0.0f, 1.0f) : 0.0f;
}

void DamageManager::ApplyDamage(float amount) {
    if (std::isnan(amount) || amount < 0.0f) {
        Log::Warning("DamageManager '" + gameObject().name() + "': refused damage " + std::to_string(amount));
        return;
    }
    // Zero damage stops here, otherwise an object that is alive with a maximum of 0 would die from
    // a harmless hit.
    if (dead_ || amount == 0.0f) return;
    hitPoints_ = std::max(hitPoints_ - amount, 0.0f);
    if (hitPoints_ > 0.0f) return;
    Die();
    if (destroyOnDeath) DestroyObject();
}

void DamageManager::Kill() {
    if (!dead_) Die();
    DestroyObject();
}

void DamageManager::Revive() {
    if (destroying_ || IsDestroyed()) return;
    dead_ = false;
    hitPoints_ = std::max(maxHitPoints, 0.0f);
}

void DamageManager::Die() {
    // Marked first, so that a listener hitting it again does not raise the event a second time.
    dead_ = true;
    hitPoints_ = 0.0f;
    died.Invoke(*this);
}

void DamageManager::DestroyObject() {
    if (destroying_ || IsDestroyed()) return;
    destroying_ = true;
    Destroy(gameObject());
}

void DamageManager::OnCollisionEnter(const Collision& collision) {
    if (!collisionDamage || dead_) return;
    const float speed = glm::length(collision.relativeVelocity);
    // With the default settings a hit at 15 m/s costs (15 - 10) * 2 = 10 hit points; one at
    // exactly 10 costs nothing.
    if (speed > collisionSpeedThreshold)
        ApplyDamage((speed - collisionSpeedThreshold) * collisionDamagePerSpeed);
}

}  // namespace cd
