#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/kits/vehicles/CarDriveType.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class CarWheel;
class Rigidbody;

// A car on four ray wheels: engine with a torque curve and an automatic gearbox, brakes, hand
// brake, speed-sensitive steering, anti-roll and air drag. The driver (on-screen controls, AI,
// tests) writes the inputs; every fixed step turns them into wheel torques and angles.
//
// Inputs: throttle and brake 0..1, steer -1..1, hand brake 0..1, boost 1 (none) and up (a
// multiplier of engine torque). Braking at a standstill engages reverse, in which the brake
// input drives backwards and the throttle brakes, as arcade cars do.
//
// Games extend the car without this kit knowing them: `fixedStepExtensions` run first in each
// fixed step (fuel use, nitro), `canDrive` gates the engine (an empty tank: the throttle reads 0
// and a running engine stops), `canBoost` may veto the boost input (no nitro left).
class CarController : public MonoBehaviour {
  public:
    Ref<CarWheel> FrontLeftWheel{"FrontLeftWheel"};
    Ref<CarWheel> FrontRightWheel{"FrontRightWheel"};
    Ref<CarWheel> RearLeftWheel{"RearLeftWheel"};
    Ref<CarWheel> RearRightWheel{"RearRightWheel"};
    CarDriveType driveType = CarDriveType::AllWheels;

    // Engine and gearbox.
    bool runEngineAtAwake = false;
    float engineStartDelay = 0.75f;  // seconds from the key to a running engine
    float maxEngineTorque = 260.0f;  // N·m at the peak of the curve
    float minEngineRPM = 800.0f;
    float maxEngineRPM = 7000.0f;
    float peakTorqueRPM = 4200.0f;
    std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.15f, 0.92f};
    float reverseGearRatio = 3.3f;
    float finalDriveRatio = 4.1f;
    float shiftUpRPM = 6300.0f;
    float shiftDownRPM = 3000.0f;
    float shiftTime = 0.2f;         // seconds without drive while changing gear
    float maxspeed = 180.0f;        // km/h
    float maxReverseSpeed = 40.0f;  // km/h

    // Brakes: total torque of the four, the front's share, the hand brake on the rear wheels.
    float brakeTorque = 6000.0f;
    float frontBrakeBias = 0.6f;
    float handbrakeTorque = 4000.0f;
    float handbrakeGrip = 0.7f;          // rear tyre grip with the hand brake pulled
    float engineBrakeTorque = 150.0f;    // per driven wheel, off the throttle
    float parkingBrakeTorque = 3000.0f;  // per wheel while the controller is off

    // Steering: the front wheels' lock at low speed, the least at high speed, how fast they turn.
    float maxSteerAngle = 35.0f;
    float highSpeedSteerAngle = 4.0f;  // the least lock at any speed
    float steerSpeed = 150.0f;         // degrees per second

    // Stability.
    float antiRollFront = 8000.0f;  // N per unit of compression difference
    float antiRollRear = 6000.0f;
    float dragCoefficient = 0.4f;  // N per (m/s)²
    float downforce = 1.5f;        // N per (m/s)² of forward speed
    float stabilityAssist = 0.7f;  // 0 off .. 1: how firmly extra yaw is taken out

    // Inputs.
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;
    float boostInput = 1.0f;

    // State, as the last step left it.
    bool engineRunning = false;
    bool engineStarting = false;
    float engineRPM = 0.0f;
    int currentGear = 1;  // 1.. forward, -1 reverse
    bool changingGear = false;
    float speed = 0.0f;       // km/h, never negative
    float steerAngle = 0.0f;  // degrees, of the front wheels

    // Extension points for the game's own rules.
    Event<CarController&, float> fixedStepExtensions;
    std::function<bool(const CarController&)> canDrive;
    std::function<bool(const CarController&)> canBoost;

    // Starts a stopped engine (after engineStartDelay), stops a running or starting one.
    void StartStopEngine();
    void StartEngine();
    void StopEngine();
    // Puts the car back on its wheels where it is, facing its heading, at rest.
    void ResetCar();

    Ref<Rigidbody> rigidbody() const;
    // Signed speed along the car's forward axis, km/h.
    float forwardSpeed() const;
    bool isBoosting() const { return boosting_; }
    // The wheels set, front left, front right, rear left, rear right.
    std::vector<Ref<CarWheel>> wheels() const;

    // Controllers enabled now, in the order they came on (the driving controls feed these).
    static const std::vector<CarController*>& enabledCars();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    void FinishEngineStart();
    void GateDriving();
    void ChooseDirection(float forwardKmh);
    void Steer(float dt);
    void Drive(float dt);
    void Shift(float dt);
    float TorqueCurve(float rpm) const;
    float Wheelbase() const;
    float GearRatio() const;
    float DrivenWheelRPM(int& grounded) const;
    void ApplyWheels(float wheelTorque, float brakeFront, float brakeRear, float handbrake);
    void ApplyAero(Rigidbody& body);
    void Stabilize(Rigidbody& body);
    bool Driven(const CarWheel& wheel) const;

    Ref<Rigidbody> body_;
    float shiftTimer_ = 0.0f;
    bool boosting_ = false;
};

}  // namespace cd
