/*
 * Floats a rigidbody on a flat water plane and drives it with the throttle, brake and steer inputs
 * of a CarController. Float must run first in each step: it recounts the submerged points and
 * notes whether the stern is wet, which Drag and Propel then rely on. Out of the water neither of
 * those two runs.
 */
#include "platform/kits/vehicles/BoatController.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/vehicles/CarController.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(BoatController) {
    type.Field("controller", &BoatController::controller)
        .Field("waterLevel", &BoatController::waterLevel)
        .Field("floatPoints", &BoatController::floatPoints)
        .Field("floatDepth", &BoatController::floatDepth)
        .Field("buoyancyDamping", &BoatController::buoyancyDamping)
        .Field("motorForce", &BoatController::motorForce)
        .Field("reverseForce", &BoatController::reverseForce)
        .Field("turnRate", &BoatController::turnRate)
        .Field("maxSpeed", &BoatController::maxSpeed)
        .Field("waterDrag", &BoatController::waterDrag)
        .Field("sidewaysDrag", &BoatController::sidewaysDrag)
        .Field("angularWaterDrag", &BoatController::angularWaterDrag)
        .Op("inWater", &BoatController::inWater);
}

namespace {
constexpr float kMaxLift = 3.0f;  // a point pushed under deep gives at most this many times its share
}

void BoatController::FixedUpdate() {
    if (!body_) body_ = GetComponent<Rigidbody>();
    if (!controller) controller = GetComponent<CarController>();
    Rigidbody* body = body_.get();
    // A kinematic body is left alone, and speed_ then keeps its last value.
    if (!body || body->isKinematic) return;
    speed_ = glm::length(body->velocity()) * 3.6f;
    Float(*body);
    if (!inWater()) return;
    Propel(*body);
    Drag(*body);
}

void BoatController::Float(Rigidbody& body) {
    submerged_ = 0;
    sternIn_ = false;
    if (floatPoints.empty()) return;
    const float g = std::max(glm::length(Physics::gravity()), 0.1f);
    // Each point carries an equal part of the weight, so with all of them at floatDepth the lift
    // equals the weight and the boat rests there.
    const float share = body.mass * g / static_cast<float>(floatPoints.size());
    const glm::vec3 com = body.worldCenterOfMass();
    for (const glm::vec3& local : floatPoints) {
        const glm::vec3 point = transform().TransformPoint(local);
        const float depth = waterLevel - point.y;
        if (depth <= 0.0f) continue;
        ++submerged_;
        // Points with negative local z count as the stern, whose contact with water the thrust
        // needs.
        if (local.z < 0.0f) sternIn_ = true;
        // The point's own velocity, spin included, so that damping also calms pitching and
        // rolling.
        const glm::vec3 pointVelocity = body.velocity() + glm::cross(body.angularVelocity(), point - com);
        // Lift grows with depth: half of floatDepth gives half the share. The cap keeps a deep
        // plunge from throwing the boat out.
        const float lift = share * std::min(depth / std::max(floatDepth, 0.01f), kMaxLift);
        const float damping = share * buoyancyDamping * pointVelocity.y;
        // A point rising fast may lose all its lift, but the water never pulls it down.
        const glm::vec3 force(0.0f, std::max(0.0f, lift - damping), 0.0f);
        body.AddForce(force);
        body.AddTorque(glm::cross(point - com, force));
    }
}

// Thrust is levelled to the horizontal, so a raised bow does not lift the boat. A boat standing on
// end gets none.
void BoatController::Propel(Rigidbody& body) {
    const CarController* car = controller.get();
    if (!car || !car->engineRunning || !sternIn_) return;
    glm::vec3 forward = transform().forward();
    forward.y = 0.0f;
    if (glm::dot(forward, forward) < 1e-6f) return;
    forward = glm::normalize(forward);
    const float along = glm::dot(body.velocity(), forward) * 3.6f;
    const float throttle = std::clamp(car->throttleInput, 0.0f, 1.0f);
    const float reverse = std::clamp(car->brakeInput, 0.0f, 1.0f);
    float thrust = 0.0f;
    if (throttle > 0.0f && along < maxSpeed) thrust += throttle * motorForce;
    // The brake input also slows a boat moving forward, then drives it backwards up to 30% of
    // maxSpeed. Throttle and brake together subtract.
    if (reverse > 0.0f && along > -maxSpeed * 0.3f) thrust -= reverse * reverseForce;
    body.AddForce(forward * thrust);
    // A rudder turns the boat only as water flows past it, the other way when going backwards.
    const float flow = std::clamp(along / 15.0f, -1.0f, 1.0f);
    // Steering takes full effect from 15 km/h, half at 7.5 and none at rest.
    const float steer = std::clamp(car->steerInput, -1.0f, 1.0f);
    body.AddTorque(glm::vec3(0.0f, steer * turnRate * flow, 0.0f), ForceMode::Acceleration);
}

// Resistance scales with the share of points under water, so two of four give half. Separate
// forward and sideways factors let the hull resist slipping sideways differently from running
// ahead.
void BoatController::Drag(Rigidbody& body) {
    const float wet =
        static_cast<float>(submerged_) / static_cast<float>(std::max<size_t>(floatPoints.size(), 1));
    const glm::vec3 velocity = body.velocity();
    const glm::vec3 forward = transform().forward();
    const glm::vec3 right = transform().right();
    const float along = glm::dot(velocity, forward);
    const float across = glm::dot(velocity, right);
    body.AddForce(-(forward * along * waterDrag + right * across * sidewaysDrag) * wet,
                  ForceMode::Acceleration);
    body.AddTorque(-body.angularVelocity() * angularWaterDrag * wet, ForceMode::Acceleration);
}

}  // namespace cd
