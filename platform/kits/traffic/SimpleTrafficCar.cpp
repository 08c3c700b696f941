/*
 * Turns throttle, brake and steering inputs into torques and angles on four wheels at every
 * physics step. FixedUpdate measures the body's speed first, because the drive torque depends on
 * it, then steers with the front wheels, drives the rear ones and brakes all four. Wheels that are
 * not set are skipped.
 */
#include "platform/kits/traffic/SimpleTrafficCar.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/vehicles/CarWheel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(SimpleTrafficCar) {
    type.Field("FrontLeftWheel", &SimpleTrafficCar::FrontLeftWheel)
        .Field("FrontRightWheel", &SimpleTrafficCar::FrontRightWheel)
        .Field("RearLeftWheel", &SimpleTrafficCar::RearLeftWheel)
        .Field("RearRightWheel", &SimpleTrafficCar::RearRightWheel)
        .Field("motorTorque", &SimpleTrafficCar::motorTorque)
        .Field("brakeTorque", &SimpleTrafficCar::brakeTorque)
        .Field("maxSteerAngle", &SimpleTrafficCar::maxSteerAngle)
        .Field("maxSpeed", &SimpleTrafficCar::maxSpeed)
        .Field("throttleInput", &SimpleTrafficCar::throttleInput)
        .Field("brakeInput", &SimpleTrafficCar::brakeInput)
        .Field("steerInput", &SimpleTrafficCar::steerInput)
        .Field("speed", &SimpleTrafficCar::speed);
}

namespace {
constexpr float kParkingBrake = 3000.0f;
}

// The wheels keep the last values written to them, so without this a disabled car would go on with
// its old drive torque and steering.
void SimpleTrafficCar::OnDisable() {
    for (const Ref<CarWheel>* ref : {&FrontLeftWheel, &FrontRightWheel, &RearLeftWheel, &RearRightWheel}) {
        if (CarWheel* wheel = ref->get()) {
            wheel->motorTorque = 0.0f;
            wheel->brakeTorque = kParkingBrake;
            wheel->steerAngle = 0.0f;
        }
    }
}

void SimpleTrafficCar::FixedUpdate() {
    // Looked up again at each step until a Rigidbody is found; until then the wheels are left as
    // they are.
    if (!body_) body_ = GetComponent<Rigidbody>();
    const Rigidbody* body = body_.get();
    if (!body) return;
    const glm::vec3 velocity = body->velocity();
    // A velocity of 10 gives 36, the scale maxSpeed is compared in. `speed` has no sign, while
    // forwardSpeed goes negative in reverse.
    speed = glm::length(velocity) * 3.6f;
    forwardSpeed = glm::dot(velocity, transform().forward()) * 3.6f;
    const float throttle = std::clamp(throttleInput, -1.0f, 1.0f);
    // The limit holds in reverse too, as `speed` is unsigned. At maxSpeed the drive drops to 0 but
    // no brake is applied.
    const float drive = speed < maxSpeed ? throttle * motorTorque : 0.0f;
    const float brake = std::clamp(brakeInput, 0.0f, 1.0f) * brakeTorque;
    const float steer = std::clamp(steerInput, -1.0f, 1.0f) * maxSteerAngle;
    for (const Ref<CarWheel>* ref : {&FrontLeftWheel, &FrontRightWheel}) {
        if (CarWheel* wheel = ref->get()) {
            wheel->steerAngle = steer;
            wheel->motorTorque = 0.0f;
            wheel->brakeTorque = brake;
        }
    }
    for (const Ref<CarWheel>* ref : {&RearLeftWheel, &RearRightWheel}) {
        if (CarWheel* wheel = ref->get()) {
            wheel->motorTorque = drive;
            wheel->brakeTorque = brake;
        }
    }
}

}  // namespace cd
