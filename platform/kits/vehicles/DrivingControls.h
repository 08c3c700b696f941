#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class CarController;
class GameObject;

// The on-screen driving controls. The player's choice of controls (settings key "Controls":
// 0 arrow buttons, 1 steering wheel, 2 tilt) is read when they start and shows the matching
// set. Buttons are bound to the press and release operations; the wheel and the tilt feed a
// steering value. The keyboard and gamepad (the throttle, brake, steer, handbrake and nitro
// actions of Input) drive alongside them: the stronger of the two wins. Every frame the inputs go
// to every car whose controller is on, then `afterInputs` runs for each, where the game adds its
// own rules (fuel, and what `nitroInput` does).
class DrivingControls : public MonoBehaviour {
  public:
    static constexpr const char* kControlsKey = "Controls";
    enum : int { kArrowButtons = 0, kSteeringWheel = 1, kTilt = 2 };

    int controlType = kArrowButtons;
    Ref<GameObject> arrowButtons{"arrowButtons"};
    Ref<GameObject> steeringWheel{"steeringWheel"};
    Ref<GameObject> tiltControls{"tiltControls"};
    float steerRate = 4.0f;   // arrow steering: how fast the input moves to full lock, per second
    float returnRate = 6.0f;  // and back to centre
    float tiltSensitivity = 1.5f;

    // What goes to the cars.
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;
    float nitroInput = 0.0f;  // 0 or 1: the nitro button is held

    Event<DrivingControls&, CarController&> afterInputs;

    void GasDown() { gas_ = true; }
    void GasUp() { gas_ = false; }
    void BrakeDown() { brake_ = true; }
    void BrakeUp() { brake_ = false; }
    void LeftDown() { left_ = true; }
    void LeftUp() { left_ = false; }
    void RightDown() { right_ = true; }
    void RightUp() { right_ = false; }
    void HandbrakeDown() { handbrake_ = true; }
    void HandbrakeUp() { handbrake_ = false; }
    void NitroDown() { nitro_ = true; }
    void NitroUp() { nitro_ = false; }
    // The steering wheel's turn, -1 (full left) .. 1.
    void SetSteeringWheel(float value) { wheel_ = value; }
    // The device's sideways tilt, -1 .. 1.
    void SetTilt(float value) { tilt_ = value; }
    // Switches the set of controls, as the settings screen does.
    void SetControlType(int type);

    void Start() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ShowControls();
    float Steering(float dt);

    bool gas_ = false;
    bool brake_ = false;
    bool left_ = false;
    bool right_ = false;
    bool handbrake_ = false;
    bool nitro_ = false;
    float wheel_ = 0.0f;
    float tilt_ = 0.0f;
};

}  // namespace cd
