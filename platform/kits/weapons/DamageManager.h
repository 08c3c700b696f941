#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/MonoBehaviour.h"

namespace cd {

// Hit points of something that can be shot, rammed or blown up. Damage lowers them; at zero the
// object dies once: `died` is raised (exactly once per life, whatever hits follow) and, when
// `destroyOnDeath` is set, the object is destroyed at the end of the frame. Kill() is the
// instant version for scripted wrecks and rams: hit points to zero, `died` if it was still alive,
// and the object destroyed in any case.
//
// Hard hits can hurt too: with `collisionDamage` on, a collision faster than
// `collisionSpeedThreshold` costs `collisionDamagePerSpeed` hit points for every m/s above it.
class DamageManager : public MonoBehaviour {
  public:
    float maxHitPoints = 100.0f;
    bool destroyOnDeath = true;
    bool collisionDamage = false;
    float collisionSpeedThreshold = 10.0f;  // m/s of relative speed
    float collisionDamagePerSpeed = 2.0f;   // hit points per m/s above the threshold

    // Raised when the hit points reach zero, before the object goes.
    Event<DamageManager&> died;

    float hitPoints() const { return hitPoints_; }
    float hitPointFraction() const;
    bool isDead() const { return dead_; }

    // Negative or NaN amounts are refused with a warning: damage never heals.
    void ApplyDamage(float amount);
    void Kill();
    // Back to full hit points and alive, for an object put back into play. Does nothing once the
    // object is being destroyed.
    void Revive();

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    void Die();
    void DestroyObject();

    float hitPoints_ = 0.0f;
    bool dead_ = false;
    bool destroying_ = false;
};

}  // namespace cd
