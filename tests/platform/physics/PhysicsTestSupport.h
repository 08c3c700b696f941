#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"

namespace cd::test {

// Records the contact calls its object receives, in order: "enter NAME", "exit NAME", "hit NAME".
class ContactLog : public MonoBehaviour {
  public:
    std::vector<std::string> calls;
    int enters = 0;
    int exits = 0;
    int hits = 0;
    Collision lastHit;

    void OnTriggerEnter(Collider& other) override {
        ++enters;
        calls.push_back("enter " + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        calls.push_back("exit " + other.gameObject().name());
    }
    void OnCollisionEnter(const Collision& collision) override {
        ++hits;
        lastHit = collision;
        calls.push_back("hit " + collision.gameObject->name());
    }
};

// Counts fixed steps.
class StepCounter : public MonoBehaviour {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// A static box 200 x 1 x 200 whose top is at y = 0.
inline GameObject& MakeGround(const char* name = "Ground") {
    GameObject& ground = GameObject::Create(name);
    // Built switched off, as a scene file builds, so the collider starts at its size.
    ground.SetActive(false);
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().size = {200.0f, 1.0f, 200.0f};
    ground.SetActive(true);
    return ground;
}

// A unit box at `position`, dynamic unless told otherwise.
inline Rigidbody& MakeBox(const char* name, const glm::vec3& position, bool useGravity = true,
                          bool kinematic = false) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetPosition(position);
    object.AddComponent<BoxCollider>();
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.useGravity = useGravity;
    body.isKinematic = kinematic;
    return body;
}

}  // namespace cd::test
