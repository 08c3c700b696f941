#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Rigidbody;

// A helicopter on its Rigidbody. The rotor spools up over `spoolUpTime` once the engine runs and
// winds down after `EngineOff()`; lift scales with rotor speed. At full speed the collective asks
// for a climb rate (up to `maxClimbRate`) and the lift holds it, so with the stick centred it
// hovers instead of drifting. Pitch and roll tilt it up to `maxTilt`, and the tilted lift pushes it
// that way; yaw turns it. It reads as landed when a short ray under it meets ground and it has
// stopped sinking.
class HelicopterController : public MonoBehaviour {
  public:
    // Inputs, each -1..1: collective up, nose down (forward), roll right, yaw right.
    float collectiveInput = 0.0f;
    float pitchInput = 0.0f;
    float rollInput = 0.0f;
    float yawInput = 0.0f;

    bool engineRunning = false;
    float maxRotorSpeed = 400.0f;      // rpm
    float spoolUpTime = 2.0f;          // s from still to full speed
    float spoolDownTime = 4.0f;        // s from full speed to still
    float maxClimbRate = 6.0f;         // m/s at full collective
    float climbResponse = 1.5f;        // 1/s: how fast the climb rate follows the collective
    float maxTilt = 20.0f;             // degrees
    float tiltStiffness = 12.0f;       // 1/s² toward the wanted attitude
    float tiltDamping = 6.0f;          // 1/s
    float maxYawRate = 60.0f;          // degrees/s
    float yawResponse = 3.0f;          // 1/s
    float horizontalDrag = 0.3f;       // 1/s
    float groundCheckHeight = 0.5f;    // ray origin above the object's origin
    float groundCheckDistance = 0.3f;  // below the object's origin that still counts as ground

    void EngineOn();
    void EngineOff();

    float rotorSpeed() const { return rotorSpeed_; }  // rpm
    float rotorFraction() const;
    bool landed() const { return landed_; }

    void FixedUpdate() override;

  private:
    void Spool(float dt);
    void CheckGround(const Rigidbody& body);
    void Lift(Rigidbody& body);
    void Steer(Rigidbody& body);
    glm::vec3 WantedUp() const;

    Ref<Rigidbody> body_;
    float rotorSpeed_ = 0.0f;
    bool landed_ = false;
};

}  // namespace cd
