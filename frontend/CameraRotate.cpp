/*
 * Drag, idle turning and preset glides all change the same wanted yaw, pitch and distance (`xDeg`,
 * `yDeg`, `desiredDistance`), and LateUpdate eases the real camera after them. A preset goes
 * through MoveTo, which starts Move to step those numbers frame by frame, and Orbit turns the two
 * angles into a rotation. Update comes first in a frame, since Fade may change isDragging, which
 * picks LateUpdate's branch. Init must run before either glide or orbit, because it makes sure
 * there is a target.
 */
#include "frontend/CameraRotate.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/hud/TouchInput.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"

namespace {

// Scales both drag and damping: with xSpeed 200 one unit of drag is 4 degrees, and with
// zoomDampening 5 the camera closes 0.1 of the gap per frame.
constexpr float kDragFactor = 0.02f;
// Counted per frame, not per second, so a full fade takes about 20 frames at any frame rate.
constexpr float kFadePerFrame = 0.05f;
constexpr float kViewPerSecond = 10.0f;

// One step of a preset glide: toward the goal by `step`, onto it once within a step.
float StepToward(float value, float goal, float step) {
    // Also covers a step of 0, which Move computes when a value already sits on its goal.
    if (std::abs(goal - value) <= step) return goal;
    return value + (goal > value ? step : -step);
}

}  // namespace

void CameraRotate::OnEnable() {
    Init();
}

void CameraRotate::Start() {
    Init();
}

// Runs from both OnEnable and Start. The second run finds the target already there and restarts
// the preset glide from wherever the first one had got to.
void CameraRotate::Init() {
    cd::Transform& self = transform();
    if (!targetObject) {
        auto& made = cd::GameObject::Create("Cam Target");
        // Straight ahead at averageDistance, so with no offset the orbit position worked out below
        // is where the camera already stands.
        made.transform().SetPosition(self.position() + self.forward() * averageDistance);
        targetObject = cd::Ref<cd::Transform>(made.transform());
    }
    currentDistance = desiredDistance = averageDistance;
    rotation = currentRotation = desiredRotation = self.rotation();
    position = targetObject->position() - (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
    // Comes last because Move sizes its distance step from desiredDistance, which has just been
    // set.
    SetCarMianPos();
}

void CameraRotate::MoveTo(float yaw, float pitch, float distance, float distanceLimit) {
    isDragging = true;
    // Equal limits make LateUpdate's clamp hold desiredDistance at distanceLimit, so the camera
    // settles there: for SetCarMianPos at 7.7, whatever distance the glide steps toward.
    minDistance = maxDistance = distanceLimit;
    // A new preset takes over from one still gliding, so the two do not pull against each other.
    if (moving_) {
        StopCoroutine(move_);
        // A stopped routine never reaches its own last line, so the flag is cleared here.
        moving_ = false;
    }
    // A coroutine needs an active object. The limits above are already changed by then, but the
    // angles stay put; OnEnable starts the main preset anyway.
    if (!gameObject().activeInHierarchy()) return;
    move_ = StartCoroutine(Move(yaw, pitch, distance));
}

cd::Routine CameraRotate::Move(float yaw, float pitch, float distance) {
    moving_ = true;
    // Steps are fixed at the start from the gap to cover: yaw 0 to 88.46 gives 4.423 a frame. Drag
    // or idle turning can still move xDeg between steps, and StepToward then heads for the goal
    // from the new value.
    const float yawStep = std::abs(yaw - xDeg) / kPresetFrames;
    const float pitchStep = std::abs(pitch - yDeg) / kPresetFrames;
    const float distanceStep = std::abs(distance - desiredDistance) / kPresetFrames;
    for (int frame = 0; frame < kPresetFrames; ++frame) {
        xDeg = StepToward(xDeg, yaw, yawStep);
        yDeg = StepToward(yDeg, pitch, pitchStep);
        desiredDistance = StepToward(desiredDistance, distance, distanceStep);
        co_await cd::NextFrame{};
    }
    moving_ = false;
}

void CameraRotate::SetCarMianPos() {
    MoveTo(88.46f, 6.8f, 4.0f, 7.7f);
    isrimSelect = false;
    targetOffset = glm::vec3(0.0f);
}

void CameraRotate::SetSideAngle() {
    MoveTo(278.42f, 5.0f, 4.0f, 9.0f);
    isrimSelect = false;
    // LateUpdate subtracts the offset along world axes, so this puts the camera 0.11 higher and
    // 3.3 back along z, whichever way it faces.
    targetOffset = glm::vec3(0.0f, -0.11f, 3.3f);
}

// Leaves targetOffset alone, as SetBodyPaintPos and SetRimPos do, so the offset of the last
// SetCarMianPos or SetSideAngle still applies.
void CameraRotate::SetPlatePaintPos() {
    MoveTo(40.0f, 10.0f, 2.4f, 6.0f);
    isrimSelect = false;
}

void CameraRotate::SetBodyPaintPos() {
    MoveTo(200.0f, 20.0f, 3.4f, 20.0f);
    isrimSelect = false;
}

void CameraRotate::SetRimPos() {
    MoveTo(-103.18f, 0.0f, 3.4f, 15.0f);
    // Stops the idle turn, so the view stays on the wheel once isDragging is false.
    isrimSelect = true;
}

void CameraRotate::Drage(bool DragValue) {
    isDragging = DragCheck = DragValue;
}

// Takes off at most one full turn before clamping: with limits of -360 and 360, a yaw of 365
// becomes 5 and -370 becomes -10. A pitch of 85 with limits of -80 and 80 simply becomes 80.
float CameraRotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void CameraRotate::Update() {
    if (CameraObject) Fade();
}

void CameraRotate::Fade() {
    const float dt = cd::Time::deltaTime();
    cd::Camera& view = *CameraObject;
    if (DragCheck) {
        // Tested before the step, so the view can end up to one frame's change past startLook.
        if (view.fieldOfView > startLook) view.fieldOfView -= kViewPerSecond * dt;
        for (auto* group : {&Canvas_, &Canvas_Chrackter}) {
            if (*group && (*group)->alpha > 0.0f) {
                (*group)->alpha = std::max((*group)->alpha - kFadePerFrame, 0.0f);
                isDragging = true;
            }
        }
        return;
    }
    if (view.fieldOfView < EndLook) view.fieldOfView += kViewPerSecond * dt;
    // Stays true only when neither group needed raising; a group that is not set counts as shown.
    // The frame that brings alpha to 1 still clears it, so isDragging drops one frame later.
    bool shown = true;
    for (auto* group : {&Canvas_, &Canvas_Chrackter}) {
        if (*group && (*group)->alpha < 1.0f) {
            (*group)->alpha = std::min((*group)->alpha + kFadePerFrame, 1.0f);
            shown = false;
        }
    }
    // Back in view: the camera turns by itself again.
    if (shown) isDragging = false;
}

void CameraRotate::LateUpdate() {
    const float dt = cd::Time::deltaTime();
    if (isDragging) {
        xDeg += cd::TouchInput::GetAxis("Mouse X") * xSpeed * kDragFactor;
        yDeg -= cd::TouchInput::GetAxis("Mouse Y") * ySpeed * kDragFactor;
        Orbit(zoomDampening * kDragFactor);
    } else if (!isrimSelect) {
        // In degrees per second, unlike the drag: the defaults give 200 * 0.05 = 10.
        xDeg += xSpeed * AutoSpeed * dt;
        Orbit(zoomDampening * kDragFactor * 2.0f);
    }
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    // Closes a fixed share of the gap each frame: from 5 toward 7.7 at 0.1, the first frame moves
    // 0.27. This runs even when neither branch above turned the camera.
    currentDistance +=
        (desiredDistance - currentDistance) * std::clamp(zoomDampening * kDragFactor, 0.0f, 1.0f);
    position = targetObject->position() - (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
    transform().SetPosition(position);
}

void CameraRotate::Orbit(float interpolation) {
    xDeg = ClampAngle(xDeg, -360.0f, 360.0f);
    yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    desiredRotation = cd::Transform::Euler(glm::vec3(yDeg, xDeg, 0.0f));
    // Read back from the transform, so the blend starts from where the camera really is.
    currentRotation = transform().rotation();
    const float t = std::clamp(interpolation, 0.0f, 1.0f);
    // Through the shorter way round, as the engine's rotation blend does.
    const glm::quat goal =
        glm::dot(currentRotation, desiredRotation) < 0.0f ? -desiredRotation : desiredRotation;
    // A straight blend of two quaternions comes out shorter than 1, so it is brought back to unit
    // length before use as a rotation.
    rotation = glm::normalize(glm::lerp(currentRotation, goal, t));
    transform().SetRotation(rotation);
}

CD_REFLECT(CameraRotate) {
    type.Field("targetObject", &CameraRotate::targetObject)
        .Field("CameraObject", &CameraRotate::CameraObject)
        .Field("targetOffset", &CameraRotate::targetOffset)
        .Field("averageDistance", &CameraRotate::averageDistance)
        .Field("maxDistance", &CameraRotate::maxDistance)
        .Field("minDistance", &CameraRotate::minDistance)
        .Field("xSpeed", &CameraRotate::xSpeed)
        .Field("ySpeed", &CameraRotate::ySpeed)
        .Field("yMinLimit", &CameraRotate::yMinLimit)
        .Field("yMaxLimit", &CameraRotate::yMaxLimit)
        .Field("Canvas_", &CameraRotate::Canvas_)
        .Field("Canvas_Chrackter", &CameraRotate::Canvas_Chrackter)
        .Field("EndLook", &CameraRotate::EndLook)
        .Field("startLook", &CameraRotate::startLook)
        .Field("zoomDampening", &CameraRotate::zoomDampening)
        .Field("xDeg", &CameraRotate::xDeg)
        .Field("yDeg", &CameraRotate::yDeg)
        .Field("currentDistance", &CameraRotate::currentDistance)
        .Field("desiredDistance", &CameraRotate::desiredDistance)
        .Field("currentRotation", &CameraRotate::currentRotation)
        .Field("desiredRotation", &CameraRotate::desiredRotation)
        .Field("rotation", &CameraRotate::rotation)
        .Field("position", &CameraRotate::position)
        .Field("isDragging", &CameraRotate::isDragging)
        .Field("isrimSelect", &CameraRotate::isrimSelect)
        .Field("AutoSpeed", &CameraRotate::AutoSpeed)
        .Field("DragCheck", &CameraRotate::DragCheck)
        .Op("SetCarMianPos", &CameraRotate::SetCarMianPos)
        .Op("SetSideAngle", &CameraRotate::SetSideAngle)
        .Op("SetPlatePaintPos", &CameraRotate::SetPlatePaintPos)
        .Op("SetBodyPaintPos", &CameraRotate::SetBodyPaintPos)
        .Op("SetRimPos", &CameraRotate::SetRimPos)
        .Op("Drage", &CameraRotate::Drage)
        .StaticOp("ClampAngle", &CameraRotate::ClampAngle);
}
