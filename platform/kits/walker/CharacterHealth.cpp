/*
 * Keeps a character's health between zero and its maximum, and turns running out of it into a
 * single death sequence. TakeDamage hands over to Die, which first puts the component, its body
 * and its walker into the dead state and only then lets outside code run: the OnDeath override,
 * the listeners, then the bindings, looked up by name through reflection. Revive undoes that state
 * and ends in OnRevive. The isDead flag is the gate that damage and healing share.
 */
#include "platform/kits/walker/CharacterHealth.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(CharacterHealth) {
    type.Field("maxHealth", &CharacterHealth::maxHealth)
        .Field("currentHealth", &CharacterHealth::currentHealth)
        .Field("isDead", &CharacterHealth::isDead)
        .Field("onDead", &CharacterHealth::onDead)
        .Op("TakeDamage", &CharacterHealth::TakeDamage)
        .Op("AddHealth", &CharacterHealth::AddHealth)
        .Op("Revive", &CharacterHealth::Revive)
        .Op("deaths", &CharacterHealth::deaths);
}

void CharacterHealth::Awake() {
    // A NaN, infinite or non-positive maximum becomes 1, so a living character does not start with
    // no health.
    if (!std::isfinite(maxHealth) || maxHealth <= 0.0f) maxHealth = 1.0f;
    if (!isDead) currentHealth = maxHealth;
}

void CharacterHealth::TakeDamage(float amount) {
    // The negated comparison also turns away NaN, for which every ordering test is false.
    if (isDead || !(amount > 0.0f)) return;
    currentHealth = std::max(0.0f, currentHealth - amount);
    if (currentHealth <= 0.0f) Die();
}

void CharacterHealth::AddHealth(float amount) {
    if (isDead || !(amount > 0.0f)) return;
    currentHealth = std::min(maxHealth, currentHealth + amount);
}

void CharacterHealth::Revive() {
    isDead = false;
    currentHealth = maxHealth;
    SetBodyActive(true);
    if (ThirdPersonController* walker = GetComponent<ThirdPersonController>().get()) walker->isDead = false;
    OnRevive();
}

void CharacterHealth::Die() {
    // Raised before any outside code runs, so a listener that deals damage again returns at once
    // from TakeDamage instead of starting a second death.
    isDead = true;
    currentHealth = 0.0f;
    ++deaths_;
    SetBodyActive(false);
    if (ThirdPersonController* walker = GetComponent<ThirdPersonController>().get()) walker->isDead = true;
    // A listener or binding may destroy this object; the rest still runs on a live component.
    auto keep = shared_from_this();
    OnDeath();
    died.Invoke(*this);
    RunBindings();
}

void CharacterHealth::SetBodyActive(bool active) {
    if (Rigidbody* body = GetComponent<Rigidbody>().get()) {
        if (!active && !body->isKinematic) {
            // The motion is cleared while the body is still dynamic, before the switch below.
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
        body->isKinematic = !active;
    }
    if (CapsuleCollider* capsule = GetComponent<CapsuleCollider>().get()) capsule->SetEnabled(active);
}

void CharacterHealth::RunBindings() {
    // A copy, because an operation may change onDead while the loop runs.
    const std::vector<ButtonBinding> bindings = onDead;
    for (size_t i = 0; i < bindings.size(); ++i) {
        const ButtonBinding& binding = bindings[i];
        // An earlier binding may have destroyed this object, so its path is asked for only while
        // it still exists.
        const std::string what =
            "CharacterHealth '" + (IsDestroyed() ? std::string("(destroyed)") : gameObject().Path()) +
            "' onDead item " + std::to_string(i) + " (" + binding.component + "." + binding.operation + ")";
        Component* target = binding.target.get();
        if (!target) {
            Log::Error(what + ": its target is gone");
            continue;
        }
        const OperationInfo* operation = Reflection::FindOperation(*target, binding.operation);
        if (!operation) {
            Log::Error(what + ": " + Reflection::NameOf(*target) + " has no such operation");
            continue;
        }
        // A standard exception is logged and the loop goes on, so one failing binding does not
        // hold back the later ones.
        try {
            if (binding.argument)
                operation->Call(target, {*binding.argument});
            else
                operation->Call(target, {});
        } catch (const std::exception& error) {
            Log::Error(what + " failed: " + error.what());
        }
    }
}

}  // namespace cd
