#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/kits/vehicles/BikeEngineSound.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class BikeSettings;
class CarWheel;
class Rigidbody;

// A motorbike or a bicycle on two ray wheels (the car kit's CarWheel). The rider (on-screen
// controls, tests) writes throttle and brake 0..1 and steer -1..1; every fixed step they become
// a drive force through the rear tyre, brakes on both, and the front wheel's angle.
//
// Two wheels in line cannot stand by themselves, so the controller leans the bike as a rider
// does: it turns the bike about its forward axis toward the lean at which gravity and the turn's
// pull add up along the bike, clamped to maxLeanAngle. At rest that is upright.
//
// A motorbike has an engine with automatic gears (speed bands in gearTopSpeeds) and keeps an
// engine-sound state (which loop plays and at what pitch) for the audio to follow. A bicycle
// (isBicycle) is pushed by pedalling: less power, a low top speed, always in gear 1, silent.
// Neither reverses: the brake at a standstill holds the bike where it is.
class BikeController : public MonoBehaviour {
  public:
    Ref<CarWheel> frontWheel{"frontWheel"};
    Ref<CarWheel> rearWheel{"rearWheel"};
    Ref<BikeSettings> settings{"settings"};  // the bike's own when not set
    bool isBicycle = false;

    // Motorbike drive: the rear tyre's force is capped by maxDriveForce, then falls with speed
    // as enginePower / v.
    float maxDriveForce = 1600.0f;                                           // N
    float enginePower = 40000.0f;                                            // W
    float maxSpeed = 160.0f;                                                 // km/h
    std::vector<float> gearTopSpeeds{45.0f, 75.0f, 105.0f, 135.0f, 165.0f};  // km/h, one a gear
    float shiftTime = 0.1f;  // seconds without drive while changing gear
    float idleRPM = 1200.0f;
    float maxRPM = 9500.0f;

    // Bicycle drive.
    float pedalForce = 250.0f;      // N
    float pedalPower = 450.0f;      // W
    float bicycleMaxSpeed = 30.0f;  // km/h

    // Brakes: total torque of the two, the front's share; and a hold while nobody rides it.
    float brakeTorque = 600.0f;  // N·m
    float frontBrakeBias = 0.65f;
    float parkingBrakeTorque = 400.0f;
    float hardBrakeInput = 0.7f;   // brake input from which the brake particles show
    float dragCoefficient = 0.3f;  // N per (m/s)²

    // Steering and balance.
    float maxSteerAngle = 30.0f;
    float highSpeedSteerAngle = 3.0f;
    float steerSpeed = 120.0f;     // degrees per second
    float maxLeanAngle = 35.0f;    // degrees
    float leanStiffness = 300.0f;  // 1/s²: angular acceleration per radian of lean error
    float leanDamping = 35.0f;     // 1/s

    // Inputs.
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;

    // State, as the last step left it.
    float speed = 0.0f;  // km/h, never negative
    int currentGear = 1;
    bool changingGear = false;
    float engineRPM = 0.0f;
    float steerAngle = 0.0f;  // degrees, of the front wheel
    float leanAngle = 0.0f;   // degrees, positive leaning right
    bool braking = false;
    BikeEngineSound engineSound = BikeEngineSound::None;
    float engineSoundPitch = 1.0f;

    Ref<Rigidbody> rigidbody() const;
    BikeSettings* Settings();
    // Signed speed along the bike's forward axis, km/h.
    float forwardSpeed() const;

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    float Wheelbase() const;
    void Steer(float dt);
    void Shift(float dt);
    void Drive(float forwardKmh);
    void Brake();
    void Balance(Rigidbody& body);
    void ApplyDrag(Rigidbody& body);
    void UpdateEngine();
    void ShowBrakes(bool hard);

    Ref<Rigidbody> body_;
    float shiftTimer_ = 0.0f;
};

}  // namespace cd
