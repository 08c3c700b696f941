#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class CarWheel;
class Rigidbody;

// A traffic car's simple drive: rear-wheel torque, four-wheel brakes and front steering straight
// from its inputs, with a speed cap. A TrafficDriver (or any AI) writes the inputs. Lighter than
// the player's CarController: no gearbox, no engine, no stability aids.
class SimpleTrafficCar : public MonoBehaviour {
  public:
    Ref<CarWheel> FrontLeftWheel{"FrontLeftWheel"};
    Ref<CarWheel> FrontRightWheel{"FrontRightWheel"};
    Ref<CarWheel> RearLeftWheel{"RearLeftWheel"};
    Ref<CarWheel> RearRightWheel{"RearRightWheel"};
    float motorTorque = 900.0f;   // N·m per rear wheel at full throttle
    float brakeTorque = 2500.0f;  // N·m per wheel at full brake
    float maxSteerAngle = 30.0f;
    float maxSpeed = 60.0f;  // km/h

    float throttleInput = 0.0f;  // -1 (reverse) .. 1
    float brakeInput = 0.0f;
    float steerInput = 0.0f;

    float speed = 0.0f;  // km/h
    // Signed, along the car's forward axis, km/h.
    float forwardSpeed = 0.0f;

    void OnDisable() override;
    void FixedUpdate() override;

  private:
    Ref<Rigidbody> body_;
};

}  // namespace cd
