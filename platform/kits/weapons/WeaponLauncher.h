#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/physics/Physics.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Camera;
class Prefab;
class Projectile;
class Transform;

// A vehicle's gun or rocket launcher. Shoot() fires one projectile from `muzzle`, at most once per
// `fireInterval` of game time; calls in between, and any call while the launcher is switched off,
// do nothing, so a fire button may call it every frame.
//
// With a `currentCamera` the shot goes toward what the middle of that camera's view shows (the
// crosshair), or along the view when that point is not ahead of the muzzle; without one it goes
// along the muzzle's forward. `projectilePrefab`, when set, is cloned for each shot: a prefab that
// carries its own Projectile keeps its settings, one without gets a Projectile set up from the
// launcher's fields. Without a prefab the launcher makes a bare projectile from those fields.
//
// `displayHud` asks for the weapon's HUD: `hudObject` (a crosshair, say) is shown while the flag
// is set and the launcher is on.
class WeaponLauncher : public MonoBehaviour {
  public:
    Ref<Transform> muzzle{"muzzle"};  // this object when not set
    Ref<Camera> currentCamera{"currentCamera"};
    Ref<GameObject> owner{"owner"};  // never hit by its own shots; this object's root when not set
    Ref<GameObject> hudObject{"hudObject"};
    bool displayHud = false;
    float fireInterval = 0.5f;   // s
    float aimDistance = 500.0f;  // how far the crosshair looks for a target
    std::shared_ptr<Prefab> projectilePrefab;
    // Settings of the projectiles the launcher sets up itself.
    float projectileSpeed = 150.0f;
    float damage = 50.0f;
    float blastRadius = 4.0f;
    float impulse = 3000.0f;
    float projectileLifetime = 3.0f;
    LayerMask hitLayers = Physics::kDefaultRaycastLayers;

    // True when a shot left.
    bool Shoot();
    // Whether the next Shoot() would fire.
    bool ready() const;
    int32_t shotCount() const { return shots_; }

    // Raised after each shot, with the launcher that fired (camera effects, sounds, HUD).
    static Event<WeaponLauncher&>& fired();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    glm::vec3 AimDirection(const glm::vec3& from, const glm::vec3& barrel, const Transform* ownerRoot) const;
    void Configure(Projectile& projectile) const;
    void ShowHud(bool show);

    double lastShot_ = 0.0;
    bool shotBefore_ = false;
    int32_t shots_ = 0;
};

}  // namespace cd
