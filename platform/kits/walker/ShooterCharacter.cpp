/*
 * Shoots at a living target with instant rays at a steady rate. Update finds the target, checks
 * its horizontal distance, turns the character and, when the next shot is due, calls Fire. Fire
 * checks life and target again for itself, because it can also be called as an operation, and it
 * leaves the shot timer alone. Whatever the ray meets first decides who is hurt, which need not be
 * the target.
 */
#include "platform/kits/walker/ShooterCharacter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/kits/vehicles/Heading.h"
#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(ShooterCharacter) {
    type.Base<CharacterHealth>()
        .Field("target", &ShooterCharacter::target)
        .Field("muzzle", &ShooterCharacter::muzzle)
        .Field("range", &ShooterCharacter::range)
        .Field("fireRate", &ShooterCharacter::fireRate)
        .Field("damage", &ShooterCharacter::damage)
        .Field("aimHeight", &ShooterCharacter::aimHeight)
        .Field("turnSpeed", &ShooterCharacter::turnSpeed)
        .Field("hitLayers", &ShooterCharacter::hitLayers)
        .Field("isShooting", &ShooterCharacter::isShooting)
        .Field("shotsFired", &ShooterCharacter::shotsFired)
        .Field("lastShotHit", &ShooterCharacter::lastShotHit)
        .Op("Fire", &ShooterCharacter::Fire);
}

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
}

Transform* ShooterCharacter::AliveTarget() const {
    Transform* victim = target.get();
    if (!victim) return nullptr;
    const CharacterHealth* health = victim->gameObject().GetComponentInParent<CharacterHealth>().get();
    // A target without health counts as alive; one whose health is this very component is refused,
    // so the character does not shoot at itself.
    if (health == this || (health && health->isDead)) return nullptr;
    return victim;
}

void ShooterCharacter::Update() {
    isShooting = false;
    if (isDead) return;
    Transform* victim = AliveTarget();
    if (!victim) return;
    glm::vec3 toward = victim->position() - transform().position();
    toward.y = 0.0f;
    if (glm::length(toward) > range) return;
    isShooting = true;

    if (ThirdPersonController* walker = GetComponent<ThirdPersonController>().get()) {
        walker->Face(toward);
    } else if (glm::dot(toward, toward) > 1e-8f) {
        const float current = Heading::Of(transform().forward());
        const float most = glm::radians(std::max(0.0f, turnSpeed)) * Time::deltaTime();
        const float turn = std::clamp(Heading::Between(current, Heading::Of(toward)), -most, most);
        transform().SetRotation(glm::angleAxis(current + turn, kUp));
    }
    // Firing does not wait for the turn to finish, since the ray runs to the target whichever way
    // the character faces.
    if (!(fireRate > 0.0f)) return;
    const float now = Time::time();
    if (now < nextShot_) return;
    // Keeps the rate over frames that do not fall on a shot's time; after a pause it starts anew.
    const float interval = 1.0f / fireRate;
    // At 2 shots a second, a shot due at 10.0 s but fired at 10.02 s puts the next at 10.5 s, not
    // 10.52 s. Half a second late or more, the count starts from the present time.
    nextShot_ = nextShot_ > 0.0f && now - nextShot_ < interval ? nextShot_ + interval : now + interval;
    Fire();
}

bool ShooterCharacter::Fire() {
    if (isDead) return false;
    Transform* victim = AliveTarget();
    if (!victim) return false;
    const Transform* from = muzzle.get();
    const glm::vec3 origin = from ? from->position() : transform().position() + kUp * aimHeight;
    const glm::vec3 aim = victim->position() + kUp * aimHeight;
    const glm::vec3 line = aim - origin;
    const float length = glm::length(line);
    // Too short a line cannot be divided into a direction; nothing is counted as fired.
    if (length < 1e-4f) return false;
    ++shotsFired;
    lastShotHit = false;
    RaycastHit hit;
    // The range check in Update ignores height, so the line can be longer than the range. With a
    // range of 25 and a line of 26 the ray runs 27.
    if (!Physics::Raycast(origin, line / length, std::max(range, length) + 1.0f, hitLayers, hit,
                          QueryTriggerInteraction::Ignore))
        return true;
    const Collider* collider = hit.collider.get();
    CharacterHealth* health =
        collider ? collider->gameObject().GetComponentInParent<CharacterHealth>().get() : nullptr;
    // A wall or the shooter's own collider uses up the shot: it was fired, hence true, but
    // lastShotHit stays false.
    if (!health || health == this) return true;
    lastShotHit = true;
    health->TakeDamage(damage);
    return true;
}

}  // namespace cd
