#pragma once

#include <glm/glm.hpp>

#include "platform/kits/walker/CharacterHealth.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Transform;

// A street character that fights hand to hand. While alive and its `target` (a character with a
// CharacterHealth on it or a parent) is alive, it turns to face it and, within `attackRange`,
// strikes it for `attackDamage` every `attackInterval` seconds. With a ThirdPersonController on
// its object it walks up to a target within `chaseRange` first (0: never moves).
class MeleeCharacter : public CharacterHealth {
  public:
    Ref<Transform> target{"target"};
    float attackRange = 1.5f;
    float attackDamage = 10.0f;
    float attackInterval = 1.0f;  // seconds between strikes
    float chaseRange = 10.0f;
    float chaseSpeed = 3.0f;   // m/s
    float turnSpeed = 360.0f;  // degrees a second, when it turns itself

    // State, for an animator: striking now, and strikes landed.
    bool isAttacking = false;
    int attacksMade = 0;

    void Update() override;

  protected:
    void OnDeath() override;

  private:
    void Stand();
    void FaceToward(const glm::vec3& direction, float dt);

    float nextAttack_ = 0.0f;
    float attackEnds_ = 0.0f;
};

}  // namespace cd
