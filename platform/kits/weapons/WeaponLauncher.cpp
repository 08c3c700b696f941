/*
 * Fires projectiles at a limited rate toward what the camera looks at. Shoot asks ready, gets a
 * direction from AimDirection, makes or clones the projectile, launches it, notes the time and
 * then raises the shared event that effects and sounds listen to. Separately, the HUD object is
 * brought in line with its flag on every Update, so the flag can be changed at any time.
 */
#include "platform/kits/weapons/WeaponLauncher.h"

#include "platform/kits/weapons/Projectile.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Instantiate.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(WeaponLauncher) {
    type.Field("muzzle", &WeaponLauncher::muzzle)
        .Field("currentCamera", &WeaponLauncher::currentCamera)
        .Field("owner", &WeaponLauncher::owner)
        .Field("hudObject", &WeaponLauncher::hudObject)
        .Field("displayHud", &WeaponLauncher::displayHud)
        .Field("fireInterval", &WeaponLauncher::fireInterval)
        .Field("aimDistance", &WeaponLauncher::aimDistance)
        .Field("projectilePrefab", &WeaponLauncher::projectilePrefab)
        .Field("projectileSpeed", &WeaponLauncher::projectileSpeed)
        .Field("damage", &WeaponLauncher::damage)
        .Field("blastRadius", &WeaponLauncher::blastRadius)
        .Field("impulse", &WeaponLauncher::impulse)
        .Field("projectileLifetime", &WeaponLauncher::projectileLifetime)
        .Field("hitLayers", &WeaponLauncher::hitLayers)
        .Op("Shoot", &WeaponLauncher::Shoot)
        .Op("ready", &WeaponLauncher::ready)
        .Op("shotCount", &WeaponLauncher::shotCount);
}

namespace {
// A crosshair point closer than this ahead of the muzzle (or behind it) gives no usable line.
constexpr float kMinAimAhead = 1.0f;
}  // namespace

// One event serves all launchers, so a subscriber must compare the launcher it is given with its
// own. It is built on the first call, which makes subscribing independent of the order in which
// statics are initialised.
Event<WeaponLauncher&>& WeaponLauncher::fired() {
    static Event<WeaponLauncher&> event;
    return event;
}

// The first shot needs no wait, even when game time is still below the interval. After a shot at
// 10.0 s with an interval of 0.5, the next is possible from 10.5 s.
bool WeaponLauncher::ready() const {
    return isActiveAndEnabled() && (!shotBefore_ || Time::timeAsDouble() - lastShot_ >= fireInterval);
}

bool WeaponLauncher::Shoot() {
    if (!ready()) return false;
    const Transform& from = muzzle ? *muzzle : transform();
    GameObject& shooter = owner ? *owner : transform().root().gameObject();
    const glm::vec3 position = from.position();
    const glm::vec3 direction = AimDirection(position, from.forward(), &shooter.transform());

    GameObject& shot = projectilePrefab ? Instantiate(*projectilePrefab, position, from.rotation())
                                        : GameObject::Create("Projectile");
    shot.transform().SetPosition(position);
    Ref<Projectile> projectile = shot.GetComponent<Projectile>();
    if (!projectile) {
        projectile = Ref<Projectile>(shot.AddComponent<Projectile>());
        // Must come before Launch, which turns the speed into a velocity; a later change of speed
        // would have no effect on the flight.
        Configure(*projectile);
    }
    projectile->Launch(direction, Ref<GameObject>(shooter));

    // Recorded before the event is raised, so a listener that calls Shoot again meets the interval
    // instead of firing recursively.
    lastShot_ = Time::timeAsDouble();
    shotBefore_ = true;
    ++shots_;
    fired().Invoke(*this);
    return true;
}

// The muzzle sits away from the camera, so a shot parallel to the view would miss the crosshair.
// The result is instead the line from the muzzle to the point seen, or to the point at
// `aimDistance` when the ray meets nothing.
glm::vec3 WeaponLauncher::AimDirection(const glm::vec3& from, const glm::vec3& barrel,
                                       const Transform* ownerRoot) const {
    const Camera* camera = currentCamera.get();
    if (!camera) return barrel;
    const Transform& view = camera->transform();
    const glm::vec3 look = view.forward();
    glm::vec3 target = view.position() + look * aimDistance;
    RaycastHit hit;
    // The shooter's own hierarchy is looked past, otherwise a camera behind a vehicle would aim at
    // the vehicle.
    if (Projectile::RaycastPast(view.position(), look, aimDistance, hitLayers, ownerRoot, nullptr, hit))
        target = hit.point;
    const glm::vec3 toTarget = target - from;
    // The dot product is how far the target lies ahead of the muzzle along the view. With the
    // camera 6 m behind the muzzle and a wall 4 m in front of the camera it is -2, and the shot
    // would turn back. The test also keeps a zero vector from being normalised.
    if (glm::dot(toTarget, look) < kMinAimAhead) return look;
    return glm::normalize(toTarget);
}

void WeaponLauncher::Configure(Projectile& projectile) const {
    projectile.speed = projectileSpeed;
    projectile.damage = damage;
    projectile.blastRadius = blastRadius;
    projectile.impulse = impulse;
    projectile.lifetime = projectileLifetime;
    projectile.hitLayers = hitLayers;
}

// Touches the object only when its state differs, so calling this every frame is cheap; without a
// HUD object it does nothing.
void WeaponLauncher::ShowHud(bool show) {
    if (GameObject* hud = hudObject.get(); hud && hud->activeSelf() != show) hud->SetActive(show);
}

void WeaponLauncher::OnEnable() {
    ShowHud(displayHud);
}
// Update stops while the launcher is off, so the HUD has to be hidden here.
void WeaponLauncher::OnDisable() {
    ShowHud(false);
}
void WeaponLauncher::Update() {
    ShowHud(displayHud);
}

}  // namespace cd
