#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/Camera.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/CanvasGroup.h"

// The garage's orbit camera: it turns slowly round the car by itself, follows the player's drag
// (the touch kit's "Mouse X" and "Mouse Y"), and glides in 20 frames to the preset views the paint
// and selection screens ask for. While the player drags, the view narrows and two UI groups fade.
class CameraRotate : public cd::MonoBehaviour {
  public:
    static constexpr int kPresetFrames = 20;

    cd::Ref<cd::Transform> targetObject{"targetObject"};
    cd::Ref<cd::Camera> CameraObject{"CameraObject"};
    glm::vec3 targetOffset{0.0f};
    float averageDistance = 5.0f;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int32_t yMinLimit = -80;
    int32_t yMaxLimit = 80;
    cd::Ref<cd::CanvasGroup> Canvas_{"Canvas_"};
    cd::Ref<cd::CanvasGroup> Canvas_Chrackter{"Canvas_Chrackter"};
    float EndLook = 60.0f;
    float startLook = 50.0f;
    float zoomDampening = 5.0f;
    float xDeg = 0.0f;
    float yDeg = 0.0f;
    float currentDistance = 0.0f;
    float desiredDistance = 0.0f;
    glm::quat currentRotation{1, 0, 0, 0};
    glm::quat desiredRotation{1, 0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 position{0.0f};
    bool isDragging = false;
    bool isrimSelect = false;
    float AutoSpeed = 0.05f;
    bool DragCheck = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void SetCarMianPos();
    void SetSideAngle();
    void SetPlatePaintPos();
    void SetBodyPaintPos();
    void SetRimPos();
    void Drage(bool DragValue);
    static float ClampAngle(float angle, float min, float max);

  private:
    void Init();
    void MoveTo(float yaw, float pitch, float distance, float distanceLimit);
    cd::Routine Move(float yaw, float pitch, float distance);
    void Orbit(float interpolation);
    void Fade();
    cd::Coroutine move_{};
    bool moving_ = false;
};
