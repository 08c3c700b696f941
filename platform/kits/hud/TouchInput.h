#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"

namespace cd {

class World;

// On-screen touch controls: a joystick in a rect of the canvas and drag axes for looking round.
//
// The input layer feeds every pointer (a finger, the mouse) through PointerDown, PointerMove and
// PointerUp with the pointer's id and its position in canvas pixels of the 1920x1080 reference,
// origin at the bottom left; it passes on only what the UI's buttons did not take. A pointer
// that goes down inside a joystick's rect steers that joystick until it goes up; otherwise it
// drags, if it is the first drag inside `dragRect`.
//
// Game code reads GetAxis: "Horizontal" and "Vertical" are the joystick, 0 inside the dead zone
// and at most 1 in length; "Mouse X" and "Mouse Y" are how far the drag moved since the last
// frame, times `dragSensitivity`. The drag is taken at the frame's input phase and holds for the
// whole frame; a frame without movement reads 0. Several enabled controls add up.
class TouchInput : public MonoBehaviour {
  public:
    // x, y of the bottom-left corner, then width and height.
    glm::vec4 joystickRect{60.0f, 60.0f, 420.0f, 420.0f};
    // How far from the rect's centre the knob goes for a full push.
    float joystickRadius = 150.0f;
    // The share of a full push that still reads 0, so a resting thumb does not creep.
    float deadZone = 0.15f;
    glm::vec4 dragRect{0.0f, 0.0f, 1920.0f, 1080.0f};
    // Axis units per canvas pixel of drag.
    float dragSensitivity = 0.1f;

    static float GetAxis(std::string_view axisName);
    static void PointerDown(int pointerId, glm::vec2 position);
    static void PointerMove(int pointerId, glm::vec2 position);
    static void PointerUp(int pointerId, glm::vec2 position);

    // What the renderer draws and the axes read.
    glm::vec2 joystickCenter() const;
    glm::vec2 knobPosition() const { return joystickCenter() + knob_ * joystickRadius; }
    bool joystickHeld() const { return joystickHeld_; }
    glm::vec2 joystick() const { return joystick_; }
    bool dragging() const { return dragging_; }
    glm::vec2 drag() const { return drag_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    static std::vector<TouchInput*>& Enabled();
    static bool Inside(const glm::vec4& rect, const glm::vec2& point);
    void Steer(const glm::vec2& position);
    void Release(int pointerId, const glm::vec2& position);
    void TakeFrame();

    bool joystickHeld_ = false;
    int joystickPointer_ = 0;
    glm::vec2 knob_{0.0f};  // knob offset over the radius, at most 1 long
    glm::vec2 joystick_{0.0f};
    bool dragging_ = false;
    int dragPointer_ = 0;
    glm::vec2 dragLast_{0.0f};
    glm::vec2 pendingDrag_{0.0f};  // moved since the last input phase
    glm::vec2 drag_{0.0f};         // this frame's drag
    World* world_ = nullptr;
    uint64_t hook_ = 0;
};

}  // namespace cd
