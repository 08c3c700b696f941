/*
 * Turns pointer events into axis values for an on-screen joystick and a drag area. The static
 * pointer calls go to the controls in the shared Enabled() list, which OnEnable and OnDisable
 * maintain, and GetAxis sums over the same list. Joystick values change as soon as an event
 * arrives, whereas drag movement gathers in pendingDrag_ until the input-phase hook publishes it
 * for one frame. The shared state has no lock, so events, reads and the hook must not overlap on
 * different threads.
 */
#include "platform/kits/hud/TouchInput.h"

#include <algorithm>
#include <string>

#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

// The pointer calls are registered through small lambdas that take x and y apart and pack them
// into the glm::vec2 the methods expect.
CD_REFLECT(TouchInput) {
    type.Field("joystickRect", &TouchInput::joystickRect)
        .Field("joystickRadius", &TouchInput::joystickRadius)
        .Field("deadZone", &TouchInput::deadZone)
        .Field("dragRect", &TouchInput::dragRect)
        .Field("dragSensitivity", &TouchInput::dragSensitivity)
        .StaticOp("GetAxis", &TouchInput::GetAxis)
        .StaticOp(
            "PointerDown",
            +[](int id, float x, float y) {
                TouchInput::PointerDown(id, {x, y});
            })
        .StaticOp(
            "PointerMove",
            +[](int id, float x, float y) {
                TouchInput::PointerMove(id, {x, y});
            })
        .StaticOp(
            "PointerUp", +[](int id, float x, float y) {
                TouchInput::PointerUp(id, {x, y});
            });
}

// Built on first use. It holds bare pointers, so a control must leave it in OnDisable before it
// dies, and its order decides which control is offered a new pointer first.
std::vector<TouchInput*>& TouchInput::Enabled() {
    static std::vector<TouchInput*> controls;
    return controls;
}

// The rect is x, y, width and height, with all four borders counted as inside.
bool TouchInput::Inside(const glm::vec4& rect, const glm::vec2& point) {
    return point.x >= rect.x && point.x <= rect.x + rect.z && point.y >= rect.y && point.y <= rect.y + rect.w;
}

float TouchInput::GetAxis(std::string_view axisName) {
    float sum = 0.0f;
    if (axisName == "Horizontal" || axisName == "Vertical") {
        const bool x = axisName == "Horizontal";
        for (const TouchInput* control : Enabled()) sum += x ? control->joystick_.x : control->joystick_.y;
        // Two sticks pushed fully right add up to 2 and still read 1. The mouse axes below are
        // distances rather than positions, so they are not limited.
        return std::clamp(sum, -1.0f, 1.0f);
    }
    if (axisName == "Mouse X" || axisName == "Mouse Y") {
        const bool x = axisName == "Mouse X";
        for (const TouchInput* control : Enabled()) sum += x ? control->drag_.x : control->drag_.y;
        return sum;
    }
    // Said once per name: a caller asks every frame.
    static std::vector<std::string> reported;
    if (std::find(reported.begin(), reported.end(), axisName) == reported.end()) {
        reported.emplace_back(axisName);
        Log::Error("TouchInput: there is no axis '" + std::string(axisName) +
                   "' (there are \"Horizontal\", \"Vertical\", \"Mouse X\" and \"Mouse Y\"); it reads 0");
    }
    return 0.0f;
}

void TouchInput::PointerDown(int pointerId, glm::vec2 position) {
    // A pointer that went down twice lost its up somewhere; start it afresh.
    for (TouchInput* control : Enabled()) control->Release(pointerId, position);
    // Every joystick is tried before any drag area, so where the two overlap the stick wins, even
    // one of a later control. A stick already held is passed over, which lets a second finger
    // there fall through to a drag area.
    const auto& controls = Enabled();
    for (TouchInput* control : controls)
        if (!control->joystickHeld_ && Inside(control->joystickRect, position)) {
            control->joystickHeld_ = true;
            control->joystickPointer_ = pointerId;
            // The stick answers to the press itself, so touching it off centre already steers.
            control->Steer(position);
            return;
        }
    for (TouchInput* control : controls)
        if (!control->dragging_ && Inside(control->dragRect, position)) {
            control->dragging_ = true;
            control->dragPointer_ = pointerId;
            control->dragLast_ = position;
            return;
        }
}

void TouchInput::PointerMove(int pointerId, glm::vec2 position) {
    // Matched by pointer id and not by place, so a finger that slides out of the rect keeps its
    // hold until it is lifted.
    for (TouchInput* control : Enabled()) {
        if (control->joystickHeld_ && control->joystickPointer_ == pointerId) control->Steer(position);
        if (control->dragging_ && control->dragPointer_ == pointerId) {
            // Several moves within a frame add up: going from 10 to 14 and then to 20 leaves 10
            // pending.
            control->pendingDrag_ += position - control->dragLast_;
            control->dragLast_ = position;
        }
    }
}

void TouchInput::PointerUp(int pointerId, glm::vec2 position) {
    for (TouchInput* control : Enabled()) control->Release(pointerId, position);
}

// Does nothing for a pointer this control does not hold, so callers can offer it to every control.
void TouchInput::Release(int pointerId, const glm::vec2& position) {
    if (joystickHeld_ && joystickPointer_ == pointerId) {
        joystickHeld_ = false;
        knob_ = joystick_ = glm::vec2(0.0f);
    }
    if (dragging_ && dragPointer_ == pointerId) {
        pendingDrag_ += position - dragLast_;  // the last stretch still counts
        dragging_ = false;
    }
}

glm::vec2 TouchInput::joystickCenter() const {
    return glm::vec2(joystickRect.x + joystickRect.z * 0.5f, joystickRect.y + joystickRect.w * 0.5f);
}

void TouchInput::Steer(const glm::vec2& position) {
    glm::vec2 push = (position - joystickCenter()) / std::max(joystickRadius, 1e-3f);
    const float length = glm::length(push);
    // Limits the push to a circle, so a diagonal is no stronger than a straight push; with a
    // radius of 100, a finger 150 to the right gives 1.
    if (length > 1.0f) push /= length;
    knob_ = push;
    // With a dead zone of 0.2, a reach of 0.6 becomes 0.4 / 0.8 = 0.5 in the same direction, while
    // the knob is still drawn at 0.6. The cap of 0.99 keeps that divisor above 0, and a reach of 0
    // ends in the dead-zone branch before anything is divided by it.
    const float reach = std::min(length, 1.0f);
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    // Past the dead zone the axis starts again from 0, so it does not jump.
    joystick_ = reach <= zone ? glm::vec2(0.0f) : push * ((reach - zone) / (1.0f - zone) / reach);
}

void TouchInput::TakeFrame() {
    // Overwritten rather than added to, so a frame without movement reads 0 even while the finger
    // is still down.
    drag_ = pendingDrag_ * dragSensitivity;
    pendingDrag_ = glm::vec2(0.0f);
}

void TouchInput::OnEnable() {
    Enabled().push_back(this);
    // Remembered so that OnDisable takes the hook from the world it was added to, whichever is
    // current by then.
    world_ = &World::Current();
    // Off before it is destroyed, so the hook never outlives it.
    hook_ = world_->AddHook(FramePhase::Input, [this] { TakeFrame(); });
}

void TouchInput::OnDisable() {
    auto& controls = Enabled();
    controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
    if (world_) world_->RemoveHook(hook_);
    world_ = nullptr;
    // Hidden controls hold nothing down.
    joystickHeld_ = dragging_ = false;
    // Pending movement is dropped as well, or it would show up as a jump when the control is
    // enabled again.
    knob_ = joystick_ = pendingDrag_ = drag_ = glm::vec2(0.0f);
}

}  // namespace cd
