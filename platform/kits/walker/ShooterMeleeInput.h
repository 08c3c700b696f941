#pragma once

#include <glm/glm.hpp>

#include "platform/physics/Physics.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class CharacterHealth;
class LockOnBase;
class ThirdPersonCamera;
class ThirdPersonController;

// The walking character's fighting input. The on-screen controls write the inputs: `attackInput`
// (a press) starts a melee attack that lasts `attackDuration` and, `strikeDelay` into it, hits the
// nearest living character within `meleeRange` in front; `aimInput` (held) aims the shooter weapon,
// which makes the character strafe; `shootInput` (held) while aiming fires `fireRate` ray-cast
// shots a second from the character's chest toward the camera's lock target, else toward what the
// middle of the camera's view shows. `lockOnInput` is a
// press for the lock-on to read. After every input update it calls its lock-on's UpdateLockOn.
class ShooterMeleeInput : public MonoBehaviour {
  public:
    Ref<ThirdPersonController> cc{"cc"};          // found on its object when not set
    Ref<ThirdPersonCamera> tpCamera{"tpCamera"};  // found in the scene when not set
    Ref<LockOnBase> lockOn{"lockOn"};             // found on its object when not set

    float meleeDamage = 25.0f;
    float meleeRange = 1.6f;
    float attackDuration = 0.6f;
    float strikeDelay = 0.25f;
    bool hasShooterWeapon = true;
    float shotDamage = 20.0f;
    float shotRange = 40.0f;
    float fireRate = 4.0f;   // shots a second
    float aimHeight = 1.4f;  // where shots leave from, above the feet
    LayerMask shotLayers = Physics::kDefaultRaycastLayers;

    bool attackInput = false;
    bool aimInput = false;
    bool shootInput = false;
    bool lockOnInput = false;

    // What the character does now: in a melee attack, aiming the shooter weapon; shots so far.
    bool isAttacking = false;
    bool isAiming = false;
    int shotsFired = 0;

    // For buttons: a tap, and press/release of the held ones.
    void Attack() { attackInput = true; }
    void AimDown() { aimInput = true; }
    void AimUp() { aimInput = false; }
    void ShootDown() { shootInput = true; }
    void ShootUp() { shootInput = false; }
    void LockOnPressed() { lockOnInput = true; }

    void Start() override;
    void Update() override;

  private:
    bool CanFight() const;
    void UpdateMelee(float now);
    void UpdateShooter(float now);
    void Strike();
    void Shoot();
    glm::vec3 AimPoint(const glm::vec3& origin) const;
    bool Own(const CharacterHealth& health) const;

    float attackStarted_ = -1.0f;
    bool struck_ = true;
    float nextShot_ = 0.0f;
};

}  // namespace cd
