#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class GameObject;
class Rigidbody;

// The car's visible body, leaning on its springs: it pitches back as the car speeds up, dips
// under braking and rolls out of turns. Only the look: it sits on a child object without
// colliders; the car's colliders hang under `colliderParent`, which the game switches with it.
class CarChassis : public MonoBehaviour {
  public:
    Ref<GameObject> colliderParent{"colliderParent"};
    float verticalLean = 2.0f;    // degrees of pitch per g of acceleration
    float horizontalLean = 3.0f;  // degrees of roll per g of side acceleration
    float maxLean = 6.0f;         // degrees
    float leanSmoothing = 6.0f;   // 1/s

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

  private:
    Ref<Rigidbody> body_;
    glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lastVelocity_{0.0f};
    bool measured_ = false;
    float pitch_ = 0.0f;
    float roll_ = 0.0f;
};

}  // namespace cd
