#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class HelicopterController;
class Transform;

// Spins a rotor model about its own `axis` at the helicopter's rotor speed times `speedFactor`
// (a tail rotor turns faster than the main one). The spin is laid over the model's rest
// rotation, so the model keeps its designed pose.
class RotorController : public MonoBehaviour {
  public:
    Ref<HelicopterController> helicopter{"helicopter"};  // the one in this object's parents when not set
    Ref<Transform> rotor{"rotor"};                       // this object when not set
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float speedFactor = 1.0f;

    float angle() const { return angle_; }  // degrees, in [0, 360)

    void Start() override;
    void Update() override;

  private:
    glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
    float angle_ = 0.0f;
};

}  // namespace cd
