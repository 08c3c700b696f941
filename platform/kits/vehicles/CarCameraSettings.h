#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class CarCamera;

// How the car camera frames this car. Enabled (when the player gets in) it applies itself to
// the scene's car camera; ApplyNow applies it again, as after a camera change.
class CarCameraSettings : public MonoBehaviour {
  public:
    Ref<CarCamera> carCamera{"carCamera"};  // the scene's car camera when not set
    float distance = 6.0f;
    float height = 2.0f;
    float lookAtHeight = 1.0f;
    float fieldOfView = 60.0f;

    void ApplyNow();
    void OnEnable() override;
};

}  // namespace cd
