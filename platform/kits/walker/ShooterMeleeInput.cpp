/*
 * Turns input flags into melee strikes, aimed shots and lock-on updates, in that order each frame.
 * UpdateMelee takes attackInput as a single press, times the swing and calls Strike once within
 * it. UpdateShooter reads the aim and shoot flags as held states and paces the calls to Shoot,
 * which asks AimPoint where the camera is looking. The lock-on runs last, so a target it picks
 * affects shots from the next frame on.
 */
#include "platform/kits/walker/ShooterMeleeInput.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/walker/CharacterHealth.h"
#include "platform/kits/walker/LockOnBase.h"
#include "platform/kits/walker/ThirdPersonCamera.h"
#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(ShooterMeleeInput) {
    type.Field("cc", &ShooterMeleeInput::cc)
        .Field("tpCamera", &ShooterMeleeInput::tpCamera)
        .Field("lockOn", &ShooterMeleeInput::lockOn)
        .Field("meleeDamage", &ShooterMeleeInput::meleeDamage)
        .Field("meleeRange", &ShooterMeleeInput::meleeRange)
        .Field("attackDuration", &ShooterMeleeInput::attackDuration)
        .Field("strikeDelay", &ShooterMeleeInput::strikeDelay)
        .Field("hasShooterWeapon", &ShooterMeleeInput::hasShooterWeapon)
        .Field("shotDamage", &ShooterMeleeInput::shotDamage)
        .Field("shotRange", &ShooterMeleeInput::shotRange)
        .Field("fireRate", &ShooterMeleeInput::fireRate)
        .Field("aimHeight", &ShooterMeleeInput::aimHeight)
        .Field("shotLayers", &ShooterMeleeInput::shotLayers)
        .Field("attackInput", &ShooterMeleeInput::attackInput)
        .Field("aimInput", &ShooterMeleeInput::aimInput)
        .Field("shootInput", &ShooterMeleeInput::shootInput)
        .Field("lockOnInput", &ShooterMeleeInput::lockOnInput)
        .Field("isAttacking", &ShooterMeleeInput::isAttacking)
        .Field("isAiming", &ShooterMeleeInput::isAiming)
        .Field("shotsFired", &ShooterMeleeInput::shotsFired)
        .Op("Attack", &ShooterMeleeInput::Attack)
        .Op("AimDown", &ShooterMeleeInput::AimDown)
        .Op("AimUp", &ShooterMeleeInput::AimUp)
        .Op("ShootDown", &ShooterMeleeInput::ShootDown)
        .Op("ShootUp", &ShooterMeleeInput::ShootUp)
        .Op("LockOnPressed", &ShooterMeleeInput::LockOnPressed);
}

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// The value is a cosine, about 72.5 degrees to either side: a target 60 degrees off (0.5) is
// reached, one 80 degrees off (0.17) is not.
constexpr float kFrontCos = 0.3f;  // how far to the side a melee strike still reaches
}  // namespace

void ShooterMeleeInput::Start() {
    // References set beforehand are kept. The character and the lock-on are looked for on this
    // object, the camera in the whole world.
    if (!cc) cc = GetComponent<ThirdPersonController>();
    if (!tpCamera) tpCamera = World::Current().FindObjectOfType<ThirdPersonCamera>();
    if (!lockOn) lockOn = GetComponent<LockOnBase>();
}

// Gates the start of a swing, and aiming for as long as it lasts. A swing already under way is not
// cut short by a custom action, only by death.
bool ShooterMeleeInput::CanFight() const {
    const ThirdPersonController* walker = cc.get();
    return walker && !walker->isDead && !walker->customAction;
}

void ShooterMeleeInput::Update() {
    const float now = Time::time();
    UpdateMelee(now);
    UpdateShooter(now);
    if (LockOnBase* lock = lockOn.get()) lock->UpdateLockOn();
}

void ShooterMeleeInput::UpdateMelee(float now) {
    const bool pressed = attackInput;
    // Cleared ahead of the returns below, so a press made while dead or in mid-swing is dropped
    // rather than saved for later.
    attackInput = false;
    if (ThirdPersonController* walker = cc.get(); walker && walker->isDead) {
        isAttacking = false;
        struck_ = true;
        return;
    }
    if (pressed && !isAttacking && CanFight()) {
        attackStarted_ = now;
        isAttacking = true;
        struck_ = false;
    }
    if (!isAttacking) return;
    // With a delay of 0.3 s and a duration of 0.8 s, a press at 5.0 s lands on the first frame
    // from 5.3 s and the swing ends from 5.8 s. Testing the strike before the end means one long
    // frame that passes both still lands the blow.
    if (!struck_ && now - attackStarted_ >= strikeDelay) {
        struck_ = true;
        Strike();
    }
    if (now - attackStarted_ >= attackDuration) isAttacking = false;
}

void ShooterMeleeInput::UpdateShooter(float now) {
    isAiming = hasShooterWeapon && aimInput && CanFight();
    // Written in both states, so letting go of the aim, or losing the ability to fight, ends the
    // strafing too.
    if (ThirdPersonController* walker = cc.get()) walker->strafeInput = isAiming;
    if (!isAiming || !shootInput || !(fireRate > 0.0f) || now < nextShot_) return;
    const float interval = 1.0f / fireRate;
    // At 5 shots a second, a shot due at 3.0 s and fired at 3.05 s puts the next at 3.2 s. Fired
    // only at 3.5 s, more than one interval late, it puts the next at 3.7 s, so missed shots are
    // not made up in a burst.
    nextShot_ = nextShot_ > 0.0f && now - nextShot_ < interval ? nextShot_ + interval : now + interval;
    Shoot();
}

bool ShooterMeleeInput::Own(const CharacterHealth& health) const {
    const ThirdPersonController* walker = cc.get();
    const Transform& self = walker ? walker->transform() : transform();
    // Checked both ways because the health may sit above or below the walker; both count as the
    // same character.
    return health.transform().IsChildOf(self) || self.IsChildOf(health.transform());
}

void ShooterMeleeInput::Strike() {
    const ThirdPersonController* walker = cc.get();
    if (!walker) return;
    const Transform& self = walker->transform();
    const glm::vec3 at = self.position();
    const glm::vec3 facing = self.forward();
    CharacterHealth* nearest = nullptr;
    // Starting at the reach lets one comparison reject both what is too far away and what is
    // farther than the nearest found so far.
    float best = meleeRange;
    // Once per strike, not per frame: the search may allocate.
    for (const Ref<CharacterHealth>& candidate : World::Current().FindObjectsOfType<CharacterHealth>()) {
        CharacterHealth* health = candidate.get();
        if (!health || health->isDead || !health->isActiveAndEnabled() || Own(*health)) continue;
        glm::vec3 toward = health->transform().position() - at;
        toward.y = 0.0f;
        const float distance = glm::length(toward);
        if (distance > best) continue;
        // Nearly on the same spot there is no usable direction, so such a character skips the
        // angle test and counts as in front.
        if (distance > 1e-3f && glm::dot(toward / distance, glm::vec3(facing.x, 0.0f, facing.z)) < kFrontCos)
            continue;
        best = distance;
        nearest = health;
    }
    // Dealt after the loop and to one character at most, so no death listener runs while
    // candidates are still being compared.
    if (nearest) nearest->TakeDamage(meleeDamage);
}

glm::vec3 ShooterMeleeInput::AimPoint(const glm::vec3& origin) const {
    // Needs a live controller: the caller must have checked it, as Shoot does.
    const ThirdPersonController& walker = *cc;
    const ThirdPersonCamera* view = tpCamera.get();
    if (!view) return origin + walker.transform().forward() * shotRange;
    if (const Transform* locked = view->lockTarget.get()) return locked->position() + kUp * aimHeight;
    // What the middle of the view shows, the character's own colliders left out (it stands in
    // the way of the camera's line).
    const glm::vec3 eye = view->transform().position();
    const glm::vec3 look = view->transform().forward();
    // The camera stands apart from the character, so its line is lengthened by that gap: a range
    // of 50 seen from 3 away gives 53.
    const float reach = shotRange + glm::distance(eye, origin);
    float travelled = 0.0f;
    for (int tries = 0; tries < 3 && travelled < reach; ++tries) {
        RaycastHit hit;
        if (!Physics::Raycast(eye + look * travelled, look, reach - travelled, shotLayers, hit,
                              QueryTriggerInteraction::Ignore))
            break;
        const Collider* collider = hit.collider.get();
        if (!collider || !collider->transform().IsChildOf(walker.transform())) return hit.point;
        // The next cast starts just beyond the collider that was hit. A first hit at 2.0 restarts
        // at 2.01 with the reach shortened to match; after three such hits the far end of the line
        // is used.
        travelled += hit.distance + 0.01f;
    }
    return eye + look * reach;
}

void ShooterMeleeInput::Shoot() {
    const ThirdPersonController* walker = cc.get();
    if (!walker) return;
    const glm::vec3 origin = walker->transform().position() + kUp * aimHeight;
    // The camera only supplies the point; the shot itself is a second ray from the character, so
    // something standing between the two takes it.
    glm::vec3 direction = AimPoint(origin) - origin;
    if (glm::dot(direction, direction) < 1e-8f) return;
    direction = glm::normalize(direction);
    // Counted before the ray is cast, so misses are included.
    ++shotsFired;
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, shotRange, shotLayers, hit, QueryTriggerInteraction::Ignore))
        return;
    const Collider* collider = hit.collider.get();
    CharacterHealth* health =
        collider ? collider->gameObject().GetComponentInParent<CharacterHealth>().get() : nullptr;
    // A ray that ends on the character's own collider spends the shot without hurting anyone.
    if (health && !Own(*health)) health->TakeDamage(shotDamage);
}

}  // namespace cd
