#pragma once

#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/ui/ButtonBinding.h"

namespace cd {

// A character's health. It starts full; TakeDamage lowers it, and when it reaches 0 the
// character dies, once: `isDead` is raised, its body stops (made kinematic, capsule off, its
// walking controller marked dead), then the subclass's OnDeath, the `died` listeners and the
// designer's `onDead` bindings run. Revive brings it back at full health.
class CharacterHealth : public MonoBehaviour {
  public:
    float maxHealth = 100.0f;
    float currentHealth = 100.0f;
    bool isDead = false;
    // Operations run on death, as a button runs its bindings (a drop of cash, say).
    std::vector<ButtonBinding> onDead;

    Event<CharacterHealth&> died;

    // Ignored for amounts that are not positive and once dead.
    void TakeDamage(float amount);
    // Heals up to maxHealth; the dead stay dead.
    void AddHealth(float amount);
    // Full health, alive, the body back under physics and its capsule on.
    void Revive();
    int deaths() const { return deaths_; }

    void Awake() override;

  protected:
    // What a kind of character does when it dies (stops attacking, say). Runs before the listeners.
    virtual void OnDeath() {}
    virtual void OnRevive() {}

  private:
    void Die();
    void RunBindings();
    void SetBodyActive(bool active);

    int deaths_ = 0;
};

}  // namespace cd
