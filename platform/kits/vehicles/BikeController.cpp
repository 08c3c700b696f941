/*
 * Each fixed step this turns the rider's inputs into wheel torques, a steering angle and forces on
 * the body. The order matters: speed is measured first because steering, gears and sound read it,
 * and Shift runs before Drive and UpdateEngine, which use its gear-change flag and revs. The
 * wheels receive their values through fields, while balance and drag act on the rigidbody
 * directly. Disabling the component leaves the wheels on the parking brake until the next step
 * overwrites it.
 */
#include "platform/kits/vehicles/BikeController.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/vehicles/BikeSettings.h"
#include "platform/kits/vehicles/CarWheel.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(BikeController) {
    EnumNames<BikeEngineSound>::Register({{"None", BikeEngineSound::None},
                                          {"Idle", BikeEngineSound::Idle},
                                          {"Low", BikeEngineSound::Low},
                                          {"High", BikeEngineSound::High}});
    type.Field("frontWheel", &BikeController::frontWheel)
        .Field("rearWheel", &BikeController::rearWheel)
        .Field("settings", &BikeController::settings)
        .Field("isBicycle", &BikeController::isBicycle)
        .Field("maxDriveForce", &BikeController::maxDriveForce)
        .Field("enginePower", &BikeController::enginePower)
        .Field("maxSpeed", &BikeController::maxSpeed)
        .Field("gearTopSpeeds", &BikeController::gearTopSpeeds)
        .Field("shiftTime", &BikeController::shiftTime)
        .Field("idleRPM", &BikeController::idleRPM)
        .Field("maxRPM", &BikeController::maxRPM)
        .Field("pedalForce", &BikeController::pedalForce)
        .Field("pedalPower", &BikeController::pedalPower)
        .Field("bicycleMaxSpeed", &BikeController::bicycleMaxSpeed)
        .Field("brakeTorque", &BikeController::brakeTorque)
        .Field("frontBrakeBias", &BikeController::frontBrakeBias)
        .Field("parkingBrakeTorque", &BikeController::parkingBrakeTorque)
        .Field("hardBrakeInput", &BikeController::hardBrakeInput)
        .Field("dragCoefficient", &BikeController::dragCoefficient)
        .Field("maxSteerAngle", &BikeController::maxSteerAngle)
        .Field("highSpeedSteerAngle", &BikeController::highSpeedSteerAngle)
        .Field("steerSpeed", &BikeController::steerSpeed)
        .Field("maxLeanAngle", &BikeController::maxLeanAngle)
        .Field("leanStiffness", &BikeController::leanStiffness)
        .Field("leanDamping", &BikeController::leanDamping)
        .Field("throttleInput", &BikeController::throttleInput)
        .Field("brakeInput", &BikeController::brakeInput)
        .Field("steerInput", &BikeController::steerInput)
        .Field("speed", &BikeController::speed)
        .Field("currentGear", &BikeController::currentGear)
        .Field("engineRPM", &BikeController::engineRPM)
        .Field("engineSound", &BikeController::engineSound)
        .Field("engineSoundPitch", &BikeController::engineSoundPitch);
}

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kInputDeadZone = 0.1f;
constexpr float kDefaultWheelbase = 1.45f;
constexpr float kSteerSlipAllowance = 2.0f;  // degrees of lock beyond the geometric angle
constexpr float kShiftUpShare = 0.95f;       // of a gear's top speed
constexpr float kShiftDownShare = 0.8f;      // of the gear below's top speed
constexpr float kIdleSpeed = 3.0f;           // km/h under which a motorbike off the throttle idles
constexpr float kParticleSpeed = 5.0f;       // km/h under which hard braking raises no particles
const glm::vec3 kWorldUp(0.0f, 1.0f, 0.0f);

// Gravity's strength in m/s², kept above zero so that the lean and steering formulas still have
// something to work with in a weightless scene.
float Gravity() {
    return std::max(glm::length(Physics::gravity()), 0.1f);
}

// Accepts a null object, and calls SetActive only on a change, since the brake code asks for the
// same state step after step.
void Show(GameObject* object, bool on) {
    if (object && object->activeSelf() != on) object->SetActive(on);
}
}  // namespace

// Looks the body up without caching it when called before Awake has run.
Ref<Rigidbody> BikeController::rigidbody() const {
    return body_ ? body_ : GetComponent<Rigidbody>();
}

BikeSettings* BikeController::Settings() {
    if (!settings) settings = GetComponent<BikeSettings>();
    return settings.get();
}

// Negative when rolling backwards, and 0 until the body has been cached.
float BikeController::forwardSpeed() const {
    const Rigidbody* body = body_.get();
    return body ? glm::dot(body->velocity(), transform().forward()) * kMsToKmh : 0.0f;
}

void BikeController::Awake() {
    body_ = GetComponent<Rigidbody>();
    engineRPM = isBicycle ? 0.0f : idleRPM;
}

void BikeController::OnDisable() {
    // A bike nobody rides holds still on its brakes, dark and silent.
    for (CarWheel* wheel : {frontWheel.get(), rearWheel.get()}) {
        // Each wheel gets the full parking torque, not a share split by the front bias.
        if (!wheel) continue;
        wheel->motorTorque = 0.0f;
        wheel->brakeTorque = parkingBrakeTorque;
    }
    // Cleared before ShowBrakes, which reads it to switch the light.
    braking = false;
    ShowBrakes(false);
    engineSound = BikeEngineSound::None;
}

void BikeController::FixedUpdate() {
    if (!body_) body_ = GetComponent<Rigidbody>();
    Rigidbody* body = body_.get();
    if (!body) return;
    const float dt = Time::fixedDeltaTime();
    speed = glm::length(body->velocity()) * kMsToKmh;
    const float forwardKmh = forwardSpeed();
    Steer(dt);
    Shift(dt);
    Drive(forwardKmh);
    Brake();
    Balance(*body);
    ApplyDrag(*body);
    UpdateEngine();
}

// Measured along the bike's own forward axis, so lean and slope do not change it. A missing wheel,
// or a rear wheel level with or ahead of the front one, gives the default.
float BikeController::Wheelbase() const {
    const CarWheel* front = frontWheel.get();
    const CarWheel* rear = rearWheel.get();
    if (!front || !rear) return kDefaultWheelbase;
    const float length = transform().InverseTransformPoint(front->transform().position()).z -
                         transform().InverseTransformPoint(rear->transform().position()).z;
    return length > 0.1f ? length : kDefaultWheelbase;
}

void BikeController::Steer(float dt) {
    // At speed the lock shrinks to what the bike can turn at its deepest lean, so a held button
    // does not ask for more than it can lean into.
    const float v = speed / kMsToKmh;
    // The sideways acceleration that the deepest lean can balance: g · tan(lean), about 6.9 m/s²
    // at 35 degrees. The clamp keeps the tangent away from 90 degrees.
    const float reach = Gravity() * std::tan(glm::radians(std::clamp(maxLeanAngle, 0.0f, 80.0f)));
    // The angle for a turn is atan(wheelbase · a / v²). With a wheelbase of 1.45 m, 10 m/s gives
    // 5.7 degrees plus the allowance, so 7.7. Near standstill v² would blow the quotient up, so
    // the full lock applies.
    const float reachable = v > 0.1f
                                ? glm::degrees(std::atan(Wheelbase() * reach / (v * v))) + kSteerSlipAllowance
                                : maxSteerAngle;
    // At 40 m/s the formula gives only about 2.4 degrees, which highSpeedSteerAngle raises to 3.
    // The inner min keeps the bounds in order if that field is set above maxSteerAngle.
    const float limit = std::clamp(reachable, std::min(highSpeedSteerAngle, maxSteerAngle), maxSteerAngle);
    const float target = std::clamp(steerInput, -1.0f, 1.0f) * limit;
    // The wheel turns at a limited rate: 120 degrees per second is 2.4 degrees in a 0.02 s step.
    const float step = steerSpeed * dt;
    steerAngle += std::clamp(target - steerAngle, -step, step);
    steerAngle = std::clamp(steerAngle, -maxSteerAngle, maxSteerAngle);
    if (CarWheel* wheel = frontWheel.get()) wheel->steerAngle = steerAngle;
}

// Picks the gear from speed alone and derives the revs from it. Without gears the revs of a
// motorbike rise evenly up to maxSpeed.
void BikeController::Shift(float dt) {
    const int top = static_cast<int>(gearTopSpeeds.size());
    if (isBicycle || top == 0) {
        currentGear = 1;
        changingGear = false;
        engineRPM = isBicycle ? 0.0f
                              : idleRPM + (maxRPM - idleRPM) *
                                              std::clamp(speed / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
        return;
    }
    // The gear is a public field and the list can be edited, so it is brought into range before it
    // serves as an index.
    currentGear = std::clamp(currentGear, 1, top);
    if (changingGear) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0.0f) changingGear = false;
    } else {
        // The two thresholds lie apart so the gears do not hunt: with a first gear of 45 km/h the
        // bike shifts up above 42.75 and back down below 36. One change moves one gear, and no
        // other is considered until the timer has run out.
        int next = currentGear;
        if (currentGear < top && speed > gearTopSpeeds[currentGear - 1] * kShiftUpShare)
            next = currentGear + 1;
        else if (currentGear > 1 && speed < gearTopSpeeds[currentGear - 2] * kShiftDownShare)
            next = currentGear - 1;
        if (next != currentGear) {
            currentGear = next;
            changingGear = shiftTime > 0.0f;
            shiftTimer_ = shiftTime;
        }
    }
    // The band starts at zero speed in every gear, so an upshift drops the revs: at 43 km/h from
    // about 9100 in first to about 6000 in second, whose top is 75.
    const float band = std::max(gearTopSpeeds[currentGear - 1], 1.0f);
    engineRPM = idleRPM + (maxRPM - idleRPM) * std::clamp(speed / band, 0.0f, 1.0f);
}

// Force is capped by the peak at low speed and by power / v beyond it. With 1600 N and 40000 W the
// two meet at 25 m/s (90 km/h); at 40 m/s 1000 N remain.
void BikeController::Drive(float forwardKmh) {
    CarWheel* rear = rearWheel.get();
    if (!rear) return;
    const float throttle = std::clamp(throttleInput, 0.0f, 1.0f);
    const float limit = isBicycle ? bicycleMaxSpeed : maxSpeed;
    const float peak = isBicycle ? pedalForce : maxDriveForce;
    const float power = isBicycle ? pedalPower : enginePower;
    // The floor of 1 m/s avoids dividing by zero at rest and a negative force when rolling
    // backwards.
    const float v = std::max(forwardKmh / kMsToKmh, 1.0f);
    float force = std::min(peak, power / v) * throttle;
    if (changingGear || forwardKmh >= limit) force = 0.0f;
    // The wheel takes a torque, so the force at the tyre is multiplied by its radius.
    rear->motorTorque = force * rear->radius;
}

// Splits the torque by the bias: 600 N·m at 0.65 gives 390 front and 210 rear at full input. Input
// inside the dead zone still brakes lightly, but does not count as `braking`.
void BikeController::Brake() {
    const float brake = std::clamp(brakeInput, 0.0f, 1.0f);
    braking = brake > kInputDeadZone;
    const float bias = std::clamp(frontBrakeBias, 0.0f, 1.0f);
    if (CarWheel* wheel = frontWheel.get()) wheel->brakeTorque = brakeTorque * brake * bias;
    if (CarWheel* wheel = rearWheel.get()) wheel->brakeTorque = brakeTorque * brake * (1.0f - bias);
    ShowBrakes(braking && brake >= hardBrakeInput && speed > kParticleSpeed);
}

void BikeController::ShowBrakes(bool hard) {
    BikeSettings* parts = Settings();
    if (!parts) return;
    Show(parts->firstBrakeLight.get(), braking);
    Show(parts->brakeParticles.get(), hard);
}

// A spring and damper about the level forward axis. It works in a level frame so that pitching on
// a slope does not read as lean.
void BikeController::Balance(Rigidbody& body) {
    glm::vec3 forward = transform().forward();
    forward -= kWorldUp * glm::dot(forward, kWorldUp);
    if (glm::dot(forward, forward) < 1e-6f) return;  // on its nose or tail: nothing to lean about
    forward = glm::normalize(forward);
    const glm::vec3 right = glm::cross(kWorldUp, forward);
    const glm::vec3 up = transform().up();
    leanAngle = glm::degrees(std::atan2(glm::dot(up, right), glm::dot(up, kWorldUp)));

    // The lean at which gravity and the turn's pull add up along the bike: tan(lean) = a / g.
    const glm::vec3 spin = body.angularVelocity();
    const glm::vec3 velocity = body.velocity() - kWorldUp * glm::dot(body.velocity(), kWorldUp);
    // Yaw rate times ground speed, taken to the right: 0.5 rad/s at 10 m/s is 5 m/s², which asks
    // for a lean of about 27 degrees.
    const float lateral = glm::dot(glm::cross(kWorldUp * glm::dot(spin, kWorldUp), velocity), right);
    const float maxLean = glm::radians(std::clamp(maxLeanAngle, 0.0f, 80.0f));
    const float target = std::clamp(std::atan2(lateral, Gravity()), -maxLean, maxLean);

    // Leaning right turns the bike the negative way about its forward axis.
    const float error = target - glm::radians(leanAngle);
    const float rollRate = glm::dot(spin, forward);
    // Applied as an acceleration, so the tuning does not depend on mass. Damping of 35 is close to
    // 2·√300, the value at which the lean settles without swinging past.
    body.AddTorque(forward * (-leanStiffness * error - leanDamping * rollRate), ForceMode::Acceleration);
}

// Drag grows with the square of speed: 0.3 at 20 m/s gives 120 N against the motion.
void BikeController::ApplyDrag(Rigidbody& body) {
    const glm::vec3 velocity = body.velocity();
    const float v = glm::length(velocity);
    if (v > 1e-3f) body.AddForce(-velocity * (dragCoefficient * v));
}

// Reads the revs Shift has just set, so the pitch falls with each upshift. It runs from 0.8 at
// idle revs to 1.7 at the maximum.
void BikeController::UpdateEngine() {
    if (isBicycle) {
        engineSound = BikeEngineSound::None;
        engineSoundPitch = 1.0f;
        return;
    }
    // The divisor is floored so that equal idle and maximum revs do not divide by zero.
    const float share = std::clamp((engineRPM - idleRPM) / std::max(maxRPM - idleRPM, 1.0f), 0.0f, 1.0f);
    const bool throttle = throttleInput > kInputDeadZone;
    if (!throttle && speed < kIdleSpeed) {
        engineSound = BikeEngineSound::Idle;
        engineSoundPitch = 1.0f;
        return;
    }
    // On the throttle the high loop plays, coasting the low one; both rise with the revs.
    engineSound = throttle ? BikeEngineSound::High : BikeEngineSound::Low;
    engineSoundPitch = 0.8f + 0.9f * share;
}

}  // namespace cd
