/*
 * Simulates a car's drivetrain, steering and stability in fixed steps, turning the driver's inputs
 * into wheel torques, steer angles and body forces. FixedUpdate runs the game's extensions and the
 * driving gate first, then measures speed, which Steer, Drive and Stabilize read. Drive picks the
 * direction, updates engine speed and gear, and passes torques to ApplyWheels, which overwrites
 * what the wheels held. Engine speed comes from the wheels' rotation and in turn decides gear and
 * torque, so each step feeds the next. Enabled controllers are also kept in a shared list that
 * OnEnable and OnDisable maintain.
 */
#include "platform/kits/vehicles/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/vehicles/AntiRollBar.h"
#include "platform/kits/vehicles/CarWheel.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(CarController) {
    EnumNames<CarDriveType>::Register({{"FrontWheels", CarDriveType::FrontWheels},
                                       {"RearWheels", CarDriveType::RearWheels},
                                       {"AllWheels", CarDriveType::AllWheels}});
    type.Field("FrontLeftWheel", &CarController::FrontLeftWheel)
        .Field("FrontRightWheel", &CarController::FrontRightWheel)
        .Field("RearLeftWheel", &CarController::RearLeftWheel)
        .Field("RearRightWheel", &CarController::RearRightWheel)
        .Field("driveType", &CarController::driveType)
        .Field("runEngineAtAwake", &CarController::runEngineAtAwake)
        .Field("engineStartDelay", &CarController::engineStartDelay)
        .Field("maxEngineTorque", &CarController::maxEngineTorque)
        .Field("minEngineRPM", &CarController::minEngineRPM)
        .Field("maxEngineRPM", &CarController::maxEngineRPM)
        .Field("peakTorqueRPM", &CarController::peakTorqueRPM)
        .Field("gearRatios", &CarController::gearRatios)
        .Field("reverseGearRatio", &CarController::reverseGearRatio)
        .Field("finalDriveRatio", &CarController::finalDriveRatio)
        .Field("shiftUpRPM", &CarController::shiftUpRPM)
        .Field("shiftDownRPM", &CarController::shiftDownRPM)
        .Field("shiftTime", &CarController::shiftTime)
        .Field("maxspeed", &CarController::maxspeed)
        .Field("maxReverseSpeed", &CarController::maxReverseSpeed)
        .Field("brakeTorque", &CarController::brakeTorque)
        .Field("frontBrakeBias", &CarController::frontBrakeBias)
        .Field("handbrakeTorque", &CarController::handbrakeTorque)
        .Field("handbrakeGrip", &CarController::handbrakeGrip)
        .Field("engineBrakeTorque", &CarController::engineBrakeTorque)
        .Field("parkingBrakeTorque", &CarController::parkingBrakeTorque)
        .Field("maxSteerAngle", &CarController::maxSteerAngle)
        .Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
        .Field("steerSpeed", &CarController::steerSpeed)
        .Field("antiRollFront", &CarController::antiRollFront)
        .Field("antiRollRear", &CarController::antiRollRear)
        .Field("dragCoefficient", &CarController::dragCoefficient)
        .Field("downforce", &CarController::downforce)
        .Field("stabilityAssist", &CarController::stabilityAssist)
        .Field("throttleInput", &CarController::throttleInput)
        .Field("brakeInput", &CarController::brakeInput)
        .Field("steerInput", &CarController::steerInput)
        .Field("handbrakeInput", &CarController::handbrakeInput)
        .Field("boostInput", &CarController::boostInput)
        .Field("engineRunning", &CarController::engineRunning)
        .Field("engineRPM", &CarController::engineRPM)
        .Field("currentGear", &CarController::currentGear)
        .Field("speed", &CarController::speed)
        .Op("StartStopEngine", &CarController::StartStopEngine)
        .Op("StartEngine", &CarController::StartEngine)
        .Op("StopEngine", &CarController::StopEngine)
        .Op("ResetCar", &CarController::ResetCar);
}

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kDrivetrainEfficiency = 0.9f;
constexpr float kResetLift = 0.6f;       // metres above the ground the car is dropped from
constexpr float kResetSearch = 50.0f;    // how far above and below the car the ground is looked for
constexpr float kDirectionSpeed = 1.0f;  // km/h under which braking engages reverse
// Pedal values up to this count as released when choosing direction, shifting up or boosting. The
// engine torque itself still follows the unfiltered pedal.
constexpr float kInputDeadZone = 0.1f;
constexpr float kStandstill = 2.0f;          // km/h
constexpr float kSteerSlipAllowance = 6.0f;  // degrees of lock beyond the geometric angle
constexpr float kDefaultWheelbase = 2.6f;
constexpr float kAssistSpeed = 10.0f;  // km/h under which the stability program stays out
constexpr float kAssistRate = 8.0f;
constexpr float kHandbrakeAssistCut = 0.6f;  // share of the assist the hand brake takes away    // 1/s: how
                                             // fast it takes out extra yaw at full assist

std::vector<CarController*>& Enabled() {
    // Built on first use, so it exists however early a car is enabled. It holds plain pointers,
    // which is why OnDisable has to take the car out again.
    static std::vector<CarController*> cars;
    return cars;
}
}  // namespace

const std::vector<CarController*>& CarController::enabledCars() {
    return Enabled();
}

Ref<Rigidbody> CarController::rigidbody() const {
    // Before Awake has filled body_ this looks the component up on each call and, being const,
    // does not keep it.
    return body_ ? body_ : GetComponent<Rigidbody>();
}

std::vector<Ref<CarWheel>> CarController::wheels() const {
    return {FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel};
}

void CarController::Awake() {
    body_ = GetComponent<Rigidbody>();
    // This path skips engineStartDelay and begins at idle speed.
    if (runEngineAtAwake) {
        engineRunning = true;
        engineRPM = minEngineRPM;
    }
}

void CarController::OnEnable() {
    Enabled().push_back(this);
}

void CarController::OnDisable() {
    auto& cars = Enabled();
    // The order of the remaining cars is kept.
    cars.erase(std::remove(cars.begin(), cars.end(), this), cars.end());
    // A car nobody drives holds still on its brakes.
    for (const Ref<CarWheel>& ref : wheels()) {
        if (CarWheel* wheel = ref.get()) {
            // The wheels keep the last values written to them, so without this a car switched off
            // under throttle would still hold its motor torque. The engine's running state is left
            // alone.
            wheel->motorTorque = 0.0f;
            wheel->brakeTorque = parkingBrakeTorque;
            wheel->gripScale = 1.0f;
        }
    }
    boosting_ = false;
}

void CarController::StartStopEngine() {
    if (engineRunning || engineStarting)
        StopEngine();
    else
        StartEngine();
}

void CarController::StartEngine() {
    // A second call during the delay is ignored, so only one start is ever pending.
    if (engineRunning || engineStarting) return;
    if (engineStartDelay <= 0.0f) {
        FinishEngineStart();
        return;
    }
    engineStarting = true;
    Invoke(&CarController::FinishEngineStart, engineStartDelay);
}

void CarController::FinishEngineStart() {
    engineStarting = false;
    engineRunning = true;
    // An engine restarted while still spinning down at 2000 rpm keeps that speed; one at rest
    // jumps to idle.
    engineRPM = std::max(engineRPM, minEngineRPM);
}

void CarController::StopEngine() {
    // Without the cancel, a start still pending would switch the engine on after it was told to
    // stop. engineRPM is not cleared here: Drive lets it run down to 0.
    CancelInvoke(&CarController::FinishEngineStart);
    engineStarting = false;
    engineRunning = false;
}

void CarController::ResetCar() {
    Transform& t = transform();
    const glm::vec3 position = t.position();
    glm::vec3 heading = t.forward();
    // Dropping the vertical part leaves a pure compass direction, so the car comes back level even
    // when it stood on a slope.
    heading.y = 0.0f;
    // Upside down or on its nose the forward axis has no heading; the up axis then still has one.
    if (glm::dot(heading, heading) < 1e-6f) heading = glm::vec3(t.up().x, 0.0f, t.up().z);
    // Last resort, so that normalize never gets a zero vector.
    if (glm::dot(heading, heading) < 1e-6f) heading = glm::vec3(0.0f, 0.0f, 1.0f);
    heading = glm::normalize(heading);
    const float yaw = std::atan2(heading.x, heading.z);

    // With no ground hit the car keeps its own height and is only raised by kResetLift.
    float ground = position.y;
    const glm::vec3 from = position + glm::vec3(0.0f, kResetSearch, 0.0f);
    for (const RaycastHit& hit :
         Physics::RaycastAll(from, {0.0f, -1.0f, 0.0f}, 2.0f * kResetSearch, Physics::kDefaultRaycastLayers,
                             QueryTriggerInteraction::Ignore)) {
        // The ray starts above the car and can meet the car's own colliders, which must not count
        // as ground.
        if (hit.rigidbody().get() == body_.get()) continue;
        // The nearest ground at or below the car's middle, else the nearest above it (a car
        // buried in a slope comes up on top).
        ground = hit.point.y;
        // Relies on hits coming from the top down. With the car at y 10 and hits at 14 and 9.5,
        // ground becomes 14, then 9.5, and the loop stops: the car is put at 10.1, under the
        // bridge. With the hit at 14 alone it ends at 14.6.
        if (hit.point.y <= position.y + 1.0f) break;
    }
    t.SetPositionAndRotation({position.x, ground + kResetLift, position.z},
                             glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    if (Rigidbody* body = rigidbody().get()) {
        // The velocities are cleared so the car does not carry its old motion into the new pose.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    // The wheels receive this at the next Steer. Gear, engine state and inputs stay as they were.
    steerAngle = 0.0f;
}

// Negative when rolling backwards, and 0 while no body has been found.
float CarController::forwardSpeed() const {
    const Rigidbody* body = body_.get();
    return body ? glm::dot(body->velocity(), transform().forward()) * kMsToKmh : 0.0f;
}

void CarController::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    // Runs before the gate so that fuel burnt by an extension is seen by canDrive in the same
    // step. Extensions and the gate run even when the car has no body.
    fixedStepExtensions.Invoke(*this, dt);
    GateDriving();
    if (!body_) body_ = GetComponent<Rigidbody>();
    Rigidbody* body = body_.get();
    if (!body) return;
    speed = glm::length(body->velocity()) * kMsToKmh;
    // Steer comes before Stabilize, which compares the car's yaw with the new steerAngle.
    Steer(dt);
    Drive(dt);
    ApplyAero(*body);
    Stabilize(*body);
    // A bar needs both wheels of its axle; with one missing that axle goes without.
    if (CarWheel* l = FrontLeftWheel.get(); l && FrontRightWheel)
        AntiRollBar::Apply(*body, *l, *FrontRightWheel, antiRollFront);
    if (CarWheel* l = RearLeftWheel.get(); l && RearRightWheel)
        AntiRollBar::Apply(*body, *l, *RearRightWheel, antiRollRear);
}

void CarController::GateDriving() {
    // An unset canDrive permits driving. When it refuses, the brake and steering inputs still
    // work, and StopEngine also calls off a start in progress.
    if (!canDrive || canDrive(*this)) return;
    throttleInput = 0.0f;
    if (engineRunning || engineStarting) StopEngine();
}

void CarController::ChooseDirection(float forwardKmh) {
    const bool throttle = throttleInput > kInputDeadZone;
    const bool brake = brakeInput > kInputDeadZone;
    // Both speeds must be low: a car sliding sideways has almost no forward speed but is not
    // standing still, and must keep braking instead of going into reverse.
    if (currentGear > 0 && brake && !throttle && std::fabs(forwardKmh) < kDirectionSpeed &&
        speed < kStandstill) {
        currentGear = -1;
    } else if (currentGear < 0 && throttle && forwardKmh > -kDirectionSpeed) {
        // At -5 km/h the throttle still brakes; once the car is slower than 1 km/h backwards it
        // engages first gear. Zeroing the timer makes a gear change still in progress end at the
        // next Shift.
        currentGear = 1;
        shiftTimer_ = 0.0f;
    }
}

void CarController::Steer(float dt) {
    // Full lock only where the tyres can use it: at speed the angle shrinks to what turns the car
    // at about its grip limit (plus the tyres' slip angle), so a held button does not plough or spin it.
    const float v = speed / kMsToKmh;
    const float g = std::max(glm::length(Physics::gravity()), 0.1f);
    // With a 2.6 m wheelbase and g of 9.81, 20 m/s gives atan(25.5 / 400), about 3.7 degrees, plus
    // 6 of allowance: 9.7 degrees of lock. Near standstill the division by v squared is avoided
    // and full lock applies.
    const float gripAngle =
        v > 0.1f ? glm::degrees(std::atan(Wheelbase() * g / (v * v))) + kSteerSlipAllowance : maxSteerAngle;
    // The inner min keeps the lower bound from exceeding the upper one, which std::clamp requires.
    const float limit = std::clamp(gripAngle, std::min(highSpeedSteerAngle, maxSteerAngle), maxSteerAngle);
    const float target = std::clamp(steerInput, -1.0f, 1.0f) * limit;
    const float step = steerSpeed * dt;
    // At 150 degrees per second and a 0.02 s step the wheels turn by at most 3 degrees per step.
    steerAngle += std::clamp(target - steerAngle, -step, step);
    steerAngle = std::clamp(steerAngle, -maxSteerAngle, maxSteerAngle);
    if (CarWheel* w = FrontLeftWheel.get()) w->steerAngle = steerAngle;
    if (CarWheel* w = FrontRightWheel.get()) w->steerAngle = steerAngle;
}

// Measured between the left wheels along the car's own z axis, so the car's pose does not matter.
// A missing wheel or a length of 0.1 or less gives the default, which keeps the division in
// Stabilize sound.
float CarController::Wheelbase() const {
    const CarWheel* front = FrontLeftWheel.get();
    const CarWheel* rear = RearLeftWheel.get();
    if (!front || !rear) return kDefaultWheelbase;
    const float length = transform().InverseTransformPoint(front->transform().position()).z -
                         transform().InverseTransformPoint(rear->transform().position()).z;
    return length > 0.1f ? length : kDefaultWheelbase;
}

float CarController::TorqueCurve(float rpm) const {
    // A broad hump peaking at peakTorqueRPM, still pulling at idle and at the limiter.
    const float span = std::max(peakTorqueRPM, 1.0f);
    // With the default 4200 rpm peak, 800 rpm gives x = -0.81 and about 0.61 of the torque, 7000
    // rpm gives x = 0.67 and about 0.73. Further out the factor stops at 0.35.
    const float x = (rpm - peakTorqueRPM) / span;
    return std::clamp(1.0f - 0.6f * x * x, 0.35f, 1.0f);
}

float CarController::GearRatio() const {
    // The reverse ratio is used as a plain magnitude; Drive applies the sign of the direction
    // separately.
    if (currentGear < 0) return reverseGearRatio;
    if (gearRatios.empty()) return 1.0f;
    // Gears count from 1 and the list from 0. A gear past the end of the list uses the last ratio.
    const size_t index =
        static_cast<size_t>(std::clamp(currentGear, 1, static_cast<int>(gearRatios.size())) - 1);
    return gearRatios[index];
}

bool CarController::Driven(const CarWheel& wheel) const {
    // Wheels are told apart by identity: one that is neither front reference counts as rear.
    const bool front = &wheel == FrontLeftWheel.get() || &wheel == FrontRightWheel.get();
    switch (driveType) {
        case CarDriveType::FrontWheels:
            return front;
        case CarDriveType::RearWheels:
            return !front;
        default:
            return true;
    }
}

float CarController::DrivenWheelRPM(int& grounded) const {
    float sum = 0.0f;
    grounded = 0;
    for (const Ref<CarWheel>& ref : wheels()) {
        const CarWheel* wheel = ref.get();
        // A wheel in the air says nothing about road speed, so it would distort the average.
        if (!wheel || !Driven(*wheel) || !wheel->isGrounded()) continue;
        // The magnitude is summed, so engine speed comes out positive in reverse too.
        sum += std::fabs(wheel->rpm());
        ++grounded;
    }
    return grounded > 0 ? sum / static_cast<float>(grounded) : 0.0f;
}

void CarController::Shift(float dt) {
    // During a change no further shift is considered, and Drive gives no engine torque until the
    // timer has run out.
    if (changingGear) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0.0f) changingGear = false;
        return;
    }
    if (currentGear < 0) return;
    const int top = static_cast<int>(gearRatios.size());
    // Guards against a gear set from outside or a shortened list; with an empty list the gear
    // stays at 1.
    currentGear = std::clamp(currentGear, 1, std::max(top, 1));
    int next = currentGear;
    // The two thresholds must lie far enough apart to avoid hunting: leaving first at 6300 rpm
    // lands second at 6300 * 2.1 / 3.2, about 4130, well above the 3000 that would shift back
    // down. Shifting up needs throttle, shifting down does not.
    if (engineRPM > shiftUpRPM && currentGear < top && throttleInput > kInputDeadZone)
        next = currentGear + 1;
    else if (engineRPM < shiftDownRPM && currentGear > 1)
        next = currentGear - 1;
    if (next == currentGear) return;
    currentGear = next;
    changingGear = shiftTime > 0.0f;
    shiftTimer_ = shiftTime;
}

void CarController::Drive(float dt) {
    const float forwardKmh = forwardSpeed();
    ChooseDirection(forwardKmh);
    const float throttle = std::clamp(throttleInput, 0.0f, 1.0f);
    const float brake = std::clamp(brakeInput, 0.0f, 1.0f);
    // In reverse the pedals swap roles, so everything below works with drive and braking instead
    // of the raw inputs.
    const float drive = currentGear > 0 ? throttle : brake;
    const float braking = currentGear > 0 ? brake : throttle;

    // Engine speed follows the driven wheels through the gearbox; with the clutch slipping at a
    // launch, or the wheels off the ground, it follows the throttle.
    int grounded = 0;
    const float ratio = GearRatio() * finalDriveRatio;
    const float throughWheels = DrivenWheelRPM(grounded) * ratio;
    // With default values, full throttle on the ground frees the engine to 800 + 6200 * 0.35 =
    // 2970 rpm, enough to pull away before the wheels turn; with no driven wheel grounded it may
    // reach 7000.
    const float freeRev =
        minEngineRPM + drive * (maxEngineRPM - minEngineRPM) * (grounded > 0 ? 0.35f : 1.0f);
    const float targetRPM =
        engineRunning ? std::clamp(std::max(throughWheels, freeRev), minEngineRPM, maxEngineRPM) : 0.0f;
    // Moves a fifth of the way to the target in a 0.02 s step; the cap at 1 prevents overshoot in
    // long steps.
    engineRPM += (targetRPM - engineRPM) * std::min(1.0f, 10.0f * dt);
    Shift(dt);

    bool wantsBoost = boostInput > 1.0f && drive > kInputDeadZone && engineRunning;
    // canBoost is asked only when the boost would otherwise apply; an unset one permits it.
    if (wantsBoost && canBoost && !canBoost(*this)) wantsBoost = false;
    boosting_ = wantsBoost;
    const float boost = wantsBoost ? boostInput : 1.0f;

    // Boost also lifts the forward limit by a fifth, from 180 to 216 km/h.
    const float limit = currentGear > 0 ? maxspeed * (wantsBoost ? 1.2f : 1.0f) : maxReverseSpeed;
    float engineTorque = 0.0f;
    // At the speed limit the engine merely stops pushing; no brake is applied, so a downhill slope
    // can carry the car beyond it.
    if (engineRunning && !changingGear && std::fabs(forwardKmh) < limit && engineRPM < maxEngineRPM)
        engineTorque = maxEngineTorque * TorqueCurve(engineRPM) * drive * boost;
    const float direction = currentGear > 0 ? 1.0f : -1.0f;
    // In first gear at the torque peak: 260 * 3.2 * 4.1 * 0.9, about 3070 N·m for the driven
    // wheels together.
    const float wheelTorque = direction * engineTorque * ratio * kDrivetrainEfficiency;

    const float brakeTotal = brakeTorque * braking;
    const float engineBrake = (engineRunning && drive < kInputDeadZone) ? engineBrakeTorque : 0.0f;
    // The halves split each axle's share over its two wheels: 6000 at a bias of 0.6 gives 1800 per
    // front wheel and 1200 per rear wheel.
    ApplyWheels(wheelTorque, brakeTotal * frontBrakeBias * 0.5f, brakeTotal * (1.0f - frontBrakeBias) * 0.5f,
                std::clamp(handbrakeInput, 0.0f, 1.0f));
    // Must follow ApplyWheels, which assigns brakeTorque and would wipe out an earlier addition.
    for (const Ref<CarWheel>& ref : wheels())
        if (CarWheel* wheel = ref.get(); wheel && Driven(*wheel)) wheel->brakeTorque += engineBrake;
}

void CarController::ApplyWheels(float wheelTorque, float brakeFront, float brakeRear, float handbrake) {
    int driven = 0;
    // Counted first so that the torque is divided among the driven wheels that exist; with none
    // the share is 0.
    for (const Ref<CarWheel>& ref : wheels())
        if (const CarWheel* wheel = ref.get(); wheel && Driven(*wheel)) ++driven;
    const float share = driven > 0 ? wheelTorque / static_cast<float>(driven) : 0.0f;
    for (const Ref<CarWheel>& ref : wheels()) {
        CarWheel* wheel = ref.get();
        if (!wheel) continue;
        const bool front = wheel == FrontLeftWheel.get() || wheel == FrontRightWheel.get();
        wheel->motorTorque = Driven(*wheel) ? share : 0.0f;
        wheel->brakeTorque = front ? brakeFront : brakeRear + handbrakeTorque * handbrake;
        // Blends from full grip to handbrakeGrip: half a pull at 0.7 gives 0.85.
        wheel->gripScale = front ? 1.0f : 1.0f + (handbrakeGrip - 1.0f) * handbrake;
        // The hand brake declutches the rear wheels. Their share is dropped, not handed to the
        // front.
        if (!front && handbrake > kInputDeadZone) wheel->motorTorque = 0.0f;
    }
}

void CarController::Stabilize(Rigidbody& body) {
    // Holds the yaw near what the steering asks for, as a stability program does: a car that
    // turns faster than its wheels point is eased back. Softer with the hand brake, so it drifts
    // without spinning round.
    const float assist =
        stabilityAssist * (1.0f - kHandbrakeAssistCut * std::clamp(handbrakeInput, 0.0f, 1.0f));
    // At low speed small yaw errors matter little, and the car should stay free to manoeuvre.
    if (assist <= 0.0f || speed < kAssistSpeed) return;
    int grounded = 0;
    for (const Ref<CarWheel>& ref : wheels())
        if (const CarWheel* wheel = ref.get(); wheel && wheel->isGrounded()) ++grounded;
    // With fewer than three wheels down the steering no longer dictates the yaw, so jumps and
    // rolls are left to the physics.
    if (grounded < 3) return;
    const glm::vec3 up = transform().up();
    const float v = glm::dot(body.velocity(), transform().forward());
    const float g = std::max(glm::length(Physics::gravity()), 0.1f);
    // The yaw rate at which cornering takes one g: about 0.49 rad/s at 20 m/s. The floor of 1 m/s
    // keeps the quotient finite.
    const float reachable = g / std::max(std::fabs(v), 1.0f);
    // Yaw rate of a car rolling without slip along its steered arc. At 20 m/s and 5 degrees it
    // would be 0.67 rad/s, which the clamp cuts to 0.49.
    const float wanted =
        std::clamp(v / Wheelbase() * std::tan(glm::radians(steerAngle)), -reachable, reachable);
    const float yaw = glm::dot(body.angularVelocity(), up);
    const float excess = yaw - wanted;
    // Only the part that turns the same way as the car already does: never spin it the other way.
    if (excess * yaw <= 0.0f) return;
    // For example, a yaw of 0.8 against 0.49 wanted leaves 0.31 too much, answered at the default
    // assist with 0.31 * 0.7 * 8, about 1.7 rad/s² the other way.
    body.AddTorque(up * (-excess * assist * kAssistRate), ForceMode::Acceleration);
}

void CarController::ApplyAero(Rigidbody& body) {
    const glm::vec3 velocity = body.velocity();
    const float v = glm::length(velocity);
    if (v < 1e-3f) return;
    // Downforce uses forward speed alone, so a sideways slide adds none; squared, it presses down
    // in reverse as well.
    const float forward = glm::dot(velocity, transform().forward());
    // Velocity times its own length makes the drag grow with the square of speed: at 50 m/s
    // straight ahead, 1000 N of drag and 3750 N of downforce.
    body.AddForce(-velocity * (dragCoefficient * v) - transform().up() * (downforce * forward * forward));
}

}  // namespace cd
