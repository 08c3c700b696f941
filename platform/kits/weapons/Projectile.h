#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/physics/Physics.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Collider;
class Prefab;
class Transform;
struct RaycastHit;

// A shell or rocket. It moves itself each physics step and sweeps a ray along the stretch it
// covers, so at any speed it cannot pass through a thin wall between two steps. It bursts at the
// first collider it meets on `hitLayers` (triggers do not stop it), or where it is once `lifetime`
// runs out. The burst gives the thing it struck `damage` and a push along the flight of
// `impulse`; everything else within `blastRadius` takes damage and a push away from the burst,
// both falling linearly to nothing at the edge. Whatever belongs to its owner (the shooter's
// hierarchy) is never struck nor hurt, and neither are its own colliders.
class Projectile : public MonoBehaviour {
  public:
    float speed = 150.0f;       // m/s at launch
    float damage = 50.0f;       // hit points, at the centre of the burst
    float blastRadius = 4.0f;   // m; 0 hurts only what it strikes
    float impulse = 3000.0f;    // N·s, at the centre of the burst
    float lifetime = 3.0f;      // s before it bursts in the air
    float gravityScale = 0.0f;  // 0 flies straight, as a rocket does
    LayerMask hitLayers = Physics::kDefaultRaycastLayers;
    std::shared_ptr<Prefab> explosionPrefab;  // effect left where it bursts, when set

    // Sends it off along `direction` at `speed`; it turns to face its flight. Its shooter's
    // hierarchy (`owner`, may be empty) is left alone. A projectile never launched flies along its
    // own forward from its first physics step.
    void Launch(const glm::vec3& direction, Ref<GameObject> owner);
    // Bursts where it is now.
    void Explode();

    glm::vec3 velocity() const { return velocity_; }
    bool exploded() const { return exploded_; }
    Ref<GameObject> owner() const { return owner_; }

    // The nearest collider on `layers` along the ray within `maxDistance`, looking past colliders
    // under `skipA` or `skipB` (either may be null) and past triggers.
    static bool RaycastPast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            LayerMask layers, const Transform* skipA, const Transform* skipB,
                            RaycastHit& hit);

    void FixedUpdate() override;

  private:
    void Burst(const glm::vec3& point, Collider* struck);
    bool Owned(const Transform& transform) const;

    glm::vec3 velocity_{0.0f};
    float age_ = 0.0f;
    bool launched_ = false;
    bool exploded_ = false;
    Ref<GameObject> owner_;
};

}  // namespace cd
