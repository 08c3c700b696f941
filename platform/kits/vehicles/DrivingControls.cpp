/*
 * Merges on-screen controls with the keyboard or gamepad and hands the result to the enabled cars.
 * Button, wheel and tilt operations only store state; Update turns that state into input values
 * once a frame, writes them to each car and then raises afterInputs. The chosen control type
 * decides both which group of objects is visible and which stored state Steering reads.
 */
#include "platform/kits/vehicles/DrivingControls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/kits/vehicles/CarController.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(DrivingControls) {
    type.Field("controlType", &DrivingControls::controlType)
        .Field("arrowButtons", &DrivingControls::arrowButtons)
        .Field("steeringWheel", &DrivingControls::steeringWheel)
        .Field("tiltControls", &DrivingControls::tiltControls)
        .Field("steerRate", &DrivingControls::steerRate)
        .Field("returnRate", &DrivingControls::returnRate)
        .Field("tiltSensitivity", &DrivingControls::tiltSensitivity)
        .Op("GasDown", &DrivingControls::GasDown)
        .Op("GasUp", &DrivingControls::GasUp)
        .Op("BrakeDown", &DrivingControls::BrakeDown)
        .Op("BrakeUp", &DrivingControls::BrakeUp)
        .Op("LeftDown", &DrivingControls::LeftDown)
        .Op("LeftUp", &DrivingControls::LeftUp)
        .Op("RightDown", &DrivingControls::RightDown)
        .Op("RightUp", &DrivingControls::RightUp)
        .Op("HandbrakeDown", &DrivingControls::HandbrakeDown)
        .Op("HandbrakeUp", &DrivingControls::HandbrakeUp)
        .Op("NitroDown", &DrivingControls::NitroDown)
        .Op("NitroUp", &DrivingControls::NitroUp)
        .Op("SetSteeringWheel", &DrivingControls::SetSteeringWheel)
        .Op("SetTilt", &DrivingControls::SetTilt)
        .Op("SetControlType", &DrivingControls::SetControlType);
}

void DrivingControls::Start() {
    // With no stored choice the arrow buttons are used. A stored number goes through the same
    // range check as a call from outside.
    SetControlType(World::Current().Service<PrefsStore>().GetInt(kControlsKey, kArrowButtons));
}

void DrivingControls::SetControlType(int type) {
    if (type < kArrowButtons || type > kTilt) {
        Log::Warning("DrivingControls: unknown controls " + std::to_string(type) +
                     ", using the arrow buttons");
        type = kArrowButtons;
    }
    controlType = type;
    ShowControls();
}

void DrivingControls::ShowControls() {
    // A group that is not set is skipped, and SetActive is called only on a real change.
    const auto show = [](const Ref<GameObject>& group, bool on) {
        if (GameObject* object = group.get(); object && object->activeSelf() != on) object->SetActive(on);
    };
    show(arrowButtons, controlType == kArrowButtons);
    show(steeringWheel, controlType == kSteeringWheel);
    show(tiltControls, controlType == kTilt);
}

void DrivingControls::OnDisable() {
    // Hidden controls hold no button down.
    gas_ = brake_ = left_ = right_ = handbrake_ = nitro_ = false;
    // Clearing the stored wheel and tilt as well keeps an old turn from steering again when the
    // controls come back.
    wheel_ = tilt_ = 0.0f;
    throttleInput = brakeInput = steerInput = handbrakeInput = nitroInput = 0.0f;
}

float DrivingControls::Steering(float dt) {
    switch (controlType) {
        case kSteeringWheel:
            return std::clamp(wheel_, -1.0f, 1.0f);
        case kTilt:
            return std::clamp(tilt_ * tiltSensitivity, -1.0f, 1.0f);
        default:
            break;
    }
    // Left and right held together cancel out and count as letting go.
    const float target = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    // Steering right at 0.5 when left is pressed uses the faster return rate until the input
    // reaches the centre: at 1/60 s the step is 6 / 60 = 0.1, giving 0.4. Past the centre the step
    // follows steerRate.
    const bool returning = target == 0.0f || target * steerInput < 0.0f;
    const float step = (returning ? returnRate : steerRate) * dt;
    // The clamp stops exactly on the target. It starts from last frame's final value, so in arrow
    // mode a released stick also eases back to the centre instead of jumping there.
    return steerInput + std::clamp(target - steerInput, -step, step);
}

void DrivingControls::Update() {
    // The on-screen controls and the keyboard or gamepad: whichever pushes harder.
    const auto pedal = [](bool button, const char* action) {
        return std::max(button ? 1.0f : 0.0f, std::clamp(Input::GetAxis(action), 0.0f, 1.0f));
    };
    throttleInput = pedal(gas_, InputActions::kThrottle);
    brakeInput = pedal(brake_, InputActions::kBrake);
    handbrakeInput = pedal(handbrake_, InputActions::kHandbrake);
    nitroInput = nitro_ || Input::GetButton(InputActions::kNitro) ? 1.0f : 0.0f;
    // Has to run before steerInput is overwritten below, because the arrow steering continues from
    // its old value.
    const float screenSteer = Steering(Time::deltaTime());
    const float deviceSteer = std::clamp(Input::GetAxis(InputActions::kSteer), -1.0f, 1.0f);
    // Compared by size, with the sign kept: a stick at -0.8 beats a screen value of 0.5. On a tie
    // the screen wins.
    steerInput = std::abs(deviceSteer) > std::abs(screenSteer) ? deviceSteer : screenSteer;
    // By index: a listener may switch a car off, which takes it out of the list.
    const auto& cars = CarController::enabledCars();
    for (size_t i = 0; i < cars.size(); ++i) {
        CarController& car = *cars[i];
        car.throttleInput = throttleInput;
        car.brakeInput = brakeInput;
        car.steerInput = steerInput;
        car.handbrakeInput = handbrakeInput;
        // Raised after the car has its inputs, so a listener can overrule them for this car. The
        // nitro value is not written to the car here; listeners read it from the first argument.
        afterInputs.Invoke(*this, car);
    }
}

}  // namespace cd
