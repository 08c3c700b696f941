/*
 * Runs a hand-to-hand fighter as one decision per frame: stand, close in, or turn and strike.
 * Update works on the horizontal offset to the target and drives the ThirdPersonController when
 * there is one; without it the character stays in place and turns itself through FaceToward. Two
 * time stamps pace the strikes and the isAttacking flag.
 */
#include "platform/kits/walker/MeleeCharacter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/kits/vehicles/Heading.h"
#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(MeleeCharacter) {
    type.Base<CharacterHealth>()
        .Field("target", &MeleeCharacter::target)
        .Field("attackRange", &MeleeCharacter::attackRange)
        .Field("attackDamage", &MeleeCharacter::attackDamage)
        .Field("attackInterval", &MeleeCharacter::attackInterval)
        .Field("chaseRange", &MeleeCharacter::chaseRange)
        .Field("chaseSpeed", &MeleeCharacter::chaseSpeed)
        .Field("turnSpeed", &MeleeCharacter::turnSpeed)
        .Field("isAttacking", &MeleeCharacter::isAttacking)
        .Field("attacksMade", &MeleeCharacter::attacksMade);
}

namespace {
constexpr float kSwingTime = 0.4f;  // how long a strike shows as attacking
}

void MeleeCharacter::Update() {
    const float now = Time::time();
    // The flag runs out by time: a strike at 5.0 s shows until 5.4 s, even if the target is gone
    // by then.
    isAttacking = !isDead && now < attackEnds_;
    if (isDead) return;
    Transform* victim = target.get();
    CharacterHealth* health =
        victim ? victim->gameObject().GetComponentInParent<CharacterHealth>().get() : nullptr;
    // A target without any health is still chased and faced; only the strike at the end needs one.
    if (!victim || (health && health->isDead) || health == this) {
        Stand();
        return;
    }
    glm::vec3 toward = victim->position() - transform().position();
    toward.y = 0.0f;
    const float distance = glm::length(toward);
    // Almost on the same spot there is no direction to divide out, so the present facing is used.
    const glm::vec3 direction = distance > 1e-4f ? toward / distance : transform().forward();
    ThirdPersonController* walker = GetComponent<ThirdPersonController>().get();

    if (distance > attackRange) {
        if (walker && distance <= chaseRange) {
            walker->Move(direction * std::max(0.0f, chaseSpeed));
        } else {
            Stand();
            if (!walker) FaceToward(direction, Time::deltaTime());
        }
        return;
    }
    if (walker) {
        walker->Move(glm::vec3(0.0f));
        walker->Face(direction);
    } else {
        FaceToward(direction, Time::deltaTime());
    }
    if (!health || now < nextAttack_) return;
    // The floor keeps strikes at least 0.05 s apart when the interval is zero or negative.
    nextAttack_ = now + std::max(0.05f, attackInterval);
    attackEnds_ = now + kSwingTime;
    isAttacking = true;
    ++attacksMade;
    // Comes last because a killing blow runs the victim's death listeners inside this call; they
    // find the timer and counter already updated.
    health->TakeDamage(attackDamage);
}

void MeleeCharacter::Stand() {
    if (ThirdPersonController* walker = GetComponent<ThirdPersonController>().get())
        walker->Move(glm::vec3(0.0f));
}

void MeleeCharacter::FaceToward(const glm::vec3& direction, float dt) {
    const float current = Heading::Of(transform().forward());
    // The most it may turn this frame: 360 degrees a second over 0.02 s gives 7.2 degrees. A
    // smaller remaining angle passes the clamp whole, so the turn ends on the target's heading.
    const float most = glm::radians(std::max(0.0f, turnSpeed)) * dt;
    const float turn = std::clamp(Heading::Between(current, Heading::Of(direction)), -most, most);
    transform().SetRotation(glm::angleAxis(current + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void MeleeCharacter::OnDeath() {
    isAttacking = false;
    Stand();
}

}  // namespace cd
