/*
 * Each frame eases the camera toward the pivot's rotation and then turns the pivot, so the camera
 * follows one frame behind. Outside the main menu a drag replaces the pivot's idle turn.
 */
#include "frontend/CameraRotationVN.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"

void CameraRotationVN::Update() {
    const float dt = cd::Time::deltaTime();
    // The clamp keeps a long frame from overshooting: 0.02 s covers 0.2 of the gap, and 0.1 s or
    // more all of it.
    camObj->SetRotation(
        glm::slerp(camObj->rotation(), target->rotation(), glm::clamp(10.0f * dt, 0.0f, 1.0f)));
    if (isMainMenu) {
        Turn(speed * dt);
        return;
    }
    const bool touching = touchInput && touchInput->dragging();
    if (touching) {
        // The touch kit gives the movement since last frame; the position is that summed up.
        const glm::vec2 now =
            wasTouching_ ? prevPos + touchInput->drag() / touchInput->dragSensitivity : prevPos;
        // Five units of movement make one degree. On a touch's first frame `now` equals prevPos,
        // so the pivot does not jump.
        Turn((now.x - prevPos.x) / 5.0f);
        prevPos = now;
    } else {
        Turn(speed * dt);
    }
    wasTouching_ = touching;
}

void CameraRotationVN::Turn(float degrees) {
    target->Rotate(glm::vec3(0.0f, degrees, 0.0f), true);
}

void CameraRotationVN::ExitMainMenu(bool value) {
    isMainMenu = value;
}

CD_REFLECT(CameraRotationVN) {
    type.Field("camObj", &CameraRotationVN::camObj)
        .Field("target", &CameraRotationVN::target)
        .Field("speed", &CameraRotationVN::speed)
        .Field("prevPos", &CameraRotationVN::prevPos)
        .Field("isMainMenu", &CameraRotationVN::isMainMenu)
        .Field("touchInput", &CameraRotationVN::touchInput)
        .Op("ExitMainMenu", &CameraRotationVN::ExitMainMenu);
}
