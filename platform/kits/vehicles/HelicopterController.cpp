/*
 * Flies a rigid body by forces and torques worked out anew at each physics step. FixedUpdate first
 * advances the rotor speed, then tests for ground, and with the rotor turning applies Lift and
 * Steer. Both scale their output by rotorFraction, so a slowing rotor loses lift, drag and
 * attitude control together. The inputs are plain fields read at each step and clamped where they
 * are used, so out-of-range values do no more than full stick.
 */
#include "platform/kits/vehicles/HelicopterController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ForceMode.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(HelicopterController) {
    type.Field("collectiveInput", &HelicopterController::collectiveInput)
        .Field("pitchInput", &HelicopterController::pitchInput)
        .Field("rollInput", &HelicopterController::rollInput)
        .Field("yawInput", &HelicopterController::yawInput)
        .Field("engineRunning", &HelicopterController::engineRunning)
        .Field("maxRotorSpeed", &HelicopterController::maxRotorSpeed)
        .Field("spoolUpTime", &HelicopterController::spoolUpTime)
        .Field("spoolDownTime", &HelicopterController::spoolDownTime)
        .Field("maxClimbRate", &HelicopterController::maxClimbRate)
        .Field("climbResponse", &HelicopterController::climbResponse)
        .Field("maxTilt", &HelicopterController::maxTilt)
        .Field("tiltStiffness", &HelicopterController::tiltStiffness)
        .Field("tiltDamping", &HelicopterController::tiltDamping)
        .Field("maxYawRate", &HelicopterController::maxYawRate)
        .Field("yawResponse", &HelicopterController::yawResponse)
        .Field("horizontalDrag", &HelicopterController::horizontalDrag)
        .Field("groundCheckHeight", &HelicopterController::groundCheckHeight)
        .Field("groundCheckDistance", &HelicopterController::groundCheckDistance)
        .Op("EngineOn", &HelicopterController::EngineOn)
        .Op("EngineOff", &HelicopterController::EngineOff)
        .Op("landed", &HelicopterController::landed);
}

void HelicopterController::EngineOn() {
    engineRunning = true;
}
void HelicopterController::EngineOff() {
    engineRunning = false;
}

// Clamped because maxRotorSpeed can be lowered while the rotor still turns faster; a maximum of
// zero or less gives 0 instead of a division by zero.
float HelicopterController::rotorFraction() const {
    return maxRotorSpeed > 0.0f ? std::clamp(rotorSpeed_ / maxRotorSpeed, 0.0f, 1.0f) : 0.0f;
}

void HelicopterController::FixedUpdate() {
    if (!body_) body_ = GetComponent<Rigidbody>();
    Rigidbody* body = body_.get();
    // Spooling comes before the body check, so the rotor speed that others read keeps changing
    // even with no body or a kinematic one.
    Spool(Time::fixedDeltaTime());
    // On this exit landed_ keeps its last value.
    if (!body || body->isKinematic) return;
    CheckGround(*body);
    if (rotorSpeed_ <= 0.0f) return;
    Lift(*body);
    Steer(*body);
}

// Speed changes linearly, by a fixed part of full speed per second. At 400 rpm with a 2 s
// spool-up, a 0.02 s step adds 4 rpm; with a 4 s spool-down it takes off 2. The 0.01 s floor on
// both times avoids dividing by zero.
void HelicopterController::Spool(float dt) {
    const float full = std::max(maxRotorSpeed, 0.0f);
    if (engineRunning)
        rotorSpeed_ = std::min(full, rotorSpeed_ + full * dt / std::max(spoolUpTime, 0.01f));
    else
        rotorSpeed_ = std::max(0.0f, rotorSpeed_ - full * dt / std::max(spoolDownTime, 0.01f));
}

void HelicopterController::CheckGround(const Rigidbody& body) {
    const glm::vec3 origin = transform().position() + glm::vec3(0.0f, groundCheckHeight, 0.0f);
    // The ray starts above the object's origin, so its length must include that height. With 0.5
    // and 0.3 it is 0.8 long and ends 0.3 below the origin.
    const float reach = groundCheckHeight + groundCheckDistance;
    bool ground = false;
    // The ray starts inside the helicopter's own colliders; those are not ground.
    for (const RaycastHit& hit : Physics::RaycastAll(origin, glm::vec3(0.0f, -1.0f, 0.0f), reach)) {
        // One hit on anything other than this body is enough, which is why all hits are gathered
        // and not just the nearest.
        if (hit.rigidbody().get() != &body) ground = true;
    }
    // Ground within reach isn't enough: climbing or sinking at 0.2 m/s or more still counts as
    // flying, as in a low pass or the moment of lift-off.
    landed_ = ground && body.velocity().y < 0.2f && body.velocity().y > -0.2f;
}

void HelicopterController::Lift(Rigidbody& body) {
    const float fraction = rotorFraction();
    // The floor keeps some lift available when gravity is set to zero.
    const float g = std::max(glm::length(Physics::gravity()), 0.1f);
    const float wantedClimb = std::clamp(collectiveInput, -1.0f, 1.0f) * maxClimbRate;
    // Lift carries the weight and corrects the climb rate toward the wanted one; a slow rotor
    // gives only its share of both.
    const float vertical = g + (wantedClimb - body.velocity().y) * climbResponse;
    // The rotor never pushes down: a fast climb with the collective lowered can at most cut lift
    // to zero, and gravity does the rest.
    const float accel = std::max(0.0f, vertical) * fraction;
    const glm::vec3 up = transform().up();
    // Tilted, the rotor must pull harder to hold height, and the extra pushes it sideways.
    const float upright = std::max(up.y, 0.5f);
    // Dividing by up.y keeps the vertical part equal to accel. At 20 degrees up.y is about 0.94,
    // so a hover at 9.81 pulls 10.44, of which about 3.57 goes sideways. Past 60 degrees the floor
    // of 0.5 limits the pull to twice accel, and height is lost.
    body.AddForce(up * (accel / upright), ForceMode::Acceleration);
    glm::vec3 flat = body.velocity();
    flat.y = 0.0f;
    // Drag grows with speed and so sets the cruise speed: a sideways push of 3.57 against 0.3 per
    // second balances near 11.9 m/s.
    body.AddForce(-flat * horizontalDrag * fraction, ForceMode::Acceleration);
}

// Builds the up direction that the stick asks for, relative to the current heading rather than the
// current attitude, so a held stick means a held tilt and not a steady rotation.
glm::vec3 HelicopterController::WantedUp() const {
    glm::vec3 forward = transform().forward();
    forward.y = 0.0f;
    // With the nose straight up or down there is no heading, and normalizing would divide by zero,
    // so +Z stands in.
    if (glm::dot(forward, forward) < 1e-6f) forward = glm::vec3(0.0f, 0.0f, 1.0f);
    forward = glm::normalize(forward);
    const glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
    const float pitch = glm::radians(std::clamp(pitchInput, -1.0f, 1.0f) * maxTilt);
    const float roll = glm::radians(std::clamp(rollInput, -1.0f, 1.0f) * maxTilt);
    // Nose down tips the rotor disc forward; roll right tips it right.
    const glm::quat tilt = glm::angleAxis(pitch, right) * glm::angleAxis(-roll, forward);
    return tilt * glm::vec3(0.0f, 1.0f, 0.0f);
}

void HelicopterController::Steer(Rigidbody& body) {
    const float fraction = rotorFraction();
    const glm::vec3 up = transform().up();
    const glm::vec3 spin = body.angularVelocity();
    const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
    // The cross product is the axis that turns the current up onto the wanted one, and its length
    // is the sine of the angle between them, so the torque fades as the attitude is reached.
    glm::vec3 level = glm::cross(up, WantedUp()) * tiltStiffness;
    // Only spin about the horizontal axes is damped here; yaw is left out because the turn term
    // below controls it, and damping it twice would hold the turn below the wanted rate.
    const glm::vec3 tumble = spin - worldUp * spin.y;
    level -= tumble * tiltDamping;
    const float wantedYaw = glm::radians(std::clamp(yawInput, -1.0f, 1.0f) * maxYawRate);
    const glm::vec3 turn = worldUp * (wantedYaw - spin.y) * yawResponse;
    // Acceleration mode makes the tuning values independent of the body's mass and inertia.
    body.AddTorque((level + turn) * fraction, ForceMode::Acceleration);
}

}  // namespace cd
