/*
 * Turns a rotor model by adding up an angle from the helicopter's rotor speed every frame and
 * laying it over the rotation saved in Start. Rebuilding the pose from rest_ each time, rather
 * than turning the model a little further, keeps rounding errors from piling up.
 */
#include "platform/kits/vehicles/RotorController.h"

#include <cmath>

#include "platform/kits/vehicles/HelicopterController.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(RotorController) {
    type.Field("helicopter", &RotorController::helicopter)
        .Field("rotor", &RotorController::rotor)
        .Field("axis", &RotorController::axis)
        .Field("speedFactor", &RotorController::speedFactor);
}

void RotorController::Start() {
    if (!rotor) rotor = Ref<Transform>(transform());
    if (!helicopter) helicopter = GetComponentInParent<HelicopterController>();
    rest_ = rotor->localRotation();
}

void RotorController::Update() {
    const HelicopterController* heli = helicopter.get();
    Transform* model = rotor.get();
    if (!heli || !model) return;
    // 400 rpm at factor 1 is 2400 degrees per second.
    const float degreesPerSecond = heli->rotorSpeed() / 60.0f * 360.0f * speedFactor;
    angle_ = std::fmod(angle_ + degreesPerSecond * Time::deltaTime(), 360.0f);
    // fmod keeps the sign, so a negative speedFactor can give -10, which becomes 350.
    if (angle_ < 0.0f) angle_ += 360.0f;
    const float length = glm::length(axis);
    if (length < 1e-6f) return;
    // Multiplying on the right applies the spin in the model's own axes, before the rest rotation.
    model->SetLocalRotation(rest_ * glm::angleAxis(glm::radians(angle_), axis / length));
}

}  // namespace cd
