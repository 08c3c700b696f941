/*
 * Turns changes in a rigidbody's velocity into a small tilt of this object. FixedUpdate measures
 * the acceleration and eases pitch_ and roll_ towards the lean it calls for; LateUpdate writes
 * them on top of the rest rotation saved by Awake, so the object must stand untilted when Awake
 * runs.
 */
#include "platform/kits/vehicles/CarChassis.h"

#include <algorithm>

#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(CarChassis) {
    type.Field("colliderParent", &CarChassis::colliderParent)
        .Field("verticalLean", &CarChassis::verticalLean)
        .Field("horizontalLean", &CarChassis::horizontalLean)
        .Field("maxLean", &CarChassis::maxLean)
        .Field("leanSmoothing", &CarChassis::leanSmoothing);
}

namespace {
constexpr float kG = 9.81f;
}

void CarChassis::Awake() {
    rest_ = transform().localRotation();
}

void CarChassis::OnDisable() {
    // Clearing measured_ makes the next step only record a velocity; otherwise the whole change
    // since the last step before disabling would count as one step's acceleration.
    pitch_ = roll_ = 0.0f;
    measured_ = false;
    transform().SetLocalRotation(rest_);
}

void CarChassis::FixedUpdate() {
    if (!body_) body_ = GetComponentInParent<Rigidbody>();
    const Rigidbody* body = body_.get();
    if (!body) return;
    const float dt = Time::fixedDeltaTime();
    const glm::vec3 velocity = body->velocity();
    if (!measured_) {
        lastVelocity_ = velocity;
        measured_ = true;
        return;
    }
    const Transform& car = body->transform();
    const glm::vec3 acceleration = car.InverseTransformDirection((velocity - lastVelocity_) / dt);
    lastVelocity_ = velocity;
    // Speeding up lifts the nose (a negative pitch); a right turn leans the body out to the left
    // (a positive roll raises the right side).
    const float pitch = std::clamp(-acceleration.z / kG * verticalLean, -maxLean, maxLean);
    // Turning right at half a g gives 0.5 * 3 = 1.5 degrees of roll; maxLean caps the spike of a
    // crash.
    const float roll = std::clamp(acceleration.x / kG * horizontalLean, -maxLean, maxLean);
    const float blend = std::min(1.0f, leanSmoothing * dt);
    pitch_ += (pitch - pitch_) * blend;
    roll_ += (roll - roll_) * blend;
}

void CarChassis::LateUpdate() {
    transform().SetLocalRotation(rest_ * Transform::Euler({pitch_, 0.0f, roll_}));
}

}  // namespace cd
