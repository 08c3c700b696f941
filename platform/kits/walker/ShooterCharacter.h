#pragma once

#include <glm/glm.hpp>

#include "platform/kits/walker/CharacterHealth.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Transform;

// A street character with a gun. While alive and its `target` is alive and within `range`, it
// turns to face it and fires `fireRate` shots a second: each a ray from `muzzle` (else from
// `aimHeight` above its feet) to `aimHeight` above the target. The first thing the ray meets
// takes the shot: a character's health loses `damage`, a wall in the way stops it.
class ShooterCharacter : public CharacterHealth {
  public:
    Ref<Transform> target{"target"};
    Ref<Transform> muzzle{"muzzle"};
    float range = 25.0f;
    float fireRate = 2.0f;  // shots a second
    float damage = 10.0f;
    float aimHeight = 1.4f;
    float turnSpeed = 360.0f;  // degrees a second, when it turns itself
    LayerMask hitLayers = Physics::kDefaultRaycastLayers;

    // State, for an animator and effects.
    bool isShooting = false;
    int shotsFired = 0;
    bool lastShotHit = false;

    // One shot at the target now, whatever the rate; false when there was nothing to shoot at.
    bool Fire();

    void Update() override;

  protected:
    void OnDeath() override { isShooting = false; }

  private:
    Transform* AliveTarget() const;

    float nextShot_ = 0.0f;
};

}  // namespace cd
