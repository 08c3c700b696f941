#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Camera;
class CarController;

// The camera rig that follows the player's car: it trails behind at `distance` and `height`,
// swinging round after the car's heading and rising after its height with some lag, and looks
// at a point above the car. Its field of view and far clip go to the camera it carries (on its
// object or a child), so other code widens the view by writing `fieldOfView`.
class CarCamera : public MonoBehaviour {
  public:
    Ref<CarController> playerCar{"playerCar"};
    Ref<Camera> targetCamera{"targetCamera"};  // the rig's own camera when not set
    float distance = 6.0f;
    float height = 2.0f;
    float lookAtHeight = 1.0f;
    float heightDamping = 2.0f;    // 1/s
    float rotationDamping = 3.0f;  // 1/s
    float fieldOfView = 60.0f;
    float farClip = 1000.0f;

    // Puts the rig straight behind the car at once, as after a teleport or a car change.
    void ResetCamera();

    void LateUpdate() override;

  private:
    Camera* FindCamera();
    void ApplyLens();
    void Place(float heading, float y);
};

}  // namespace cd
