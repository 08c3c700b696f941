#pragma once

#include <glm/glm.hpp>

#include "platform/physics/RaycastHit.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class GameObject;
class Rigidbody;
class SkidmarksManager;
class Transform;

// A wheel on a ray: each fixed step it casts from its object (the top of the suspension) along
// the car's down axis, pushes the car's body up with a spring and damper, and grips the ground
// with a tyre that saturates at friction × load. Whoever drives the car sets motorTorque,
// brakeTorque and steerAngle; the wheel turns them into forces on the nearest Rigidbody above it.
//
// The wheel has no spin inertia of its own: it rolls with the ground while it touches it, so it
// stores no energy that could push a car that everything else wants stopped.
class CarWheel : public MonoBehaviour {
  public:
    float radius = 0.34f;
    float suspensionDistance = 0.2f;    // travel from full extension to bump stop
    float suspensionSpring = 35000.0f;  // N/m
    float suspensionDamper = 4000.0f;   // N/(m/s)
    float forwardFriction = 1.0f;       // friction coefficient along the tyre
    float sidewaysFriction = 1.0f;      // and across it
    // Slip angle (radians) at which the tyre gives its full side force.
    float peakSlipAngle = 0.12f;
    // Height above the contact where the tyre's forces act; above the road they roll the body less.
    float forceAppPointDistance = 0.25f;
    LayerMask groundLayers = ~(1 << 2);  // everything but Ignore Raycast
    // Optional visual that is placed at the wheel's centre, steered and spun.
    Ref<Transform> wheelModel{"wheelModel"};
    // Optional object switched on while the tyre slides (smoke, dust).
    Ref<GameObject> wheelParticles{"wheelParticles"};
    // Slip (m/s) above which the tyre leaves skid marks and shows its particles.
    float skidThreshold = 2.5f;

    // Set by the car's controller.
    float motorTorque = 0.0f;  // N·m, positive drives forward
    float brakeTorque = 0.0f;  // N·m
    float steerAngle = 0.0f;   // degrees, positive turns right
    float gripScale = 1.0f;    // hand brake and surfaces lower it

    // What the last step saw.
    bool isGrounded() const { return grounded_; }
    const RaycastHit& groundHit() const { return hit_; }
    float compression() const { return compression_; }  // 0 fully extended, 1 at the bump stop
    float rpm() const { return rpm_; }
    float forwardSlip() const { return forwardSlip_; }
    float sidewaysSlip() const { return sidewaysSlip_; }
    float load() const { return load_; }  // N
    // The wheel's centre in the world, at the suspension's current length.
    glm::vec3 center() const;

    // Makes the particle object when the designer set none: a child "WheelParticles", off until
    // the tyre slides.
    void CreateParticles();

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

  private:
    Rigidbody* Body();
    bool CastToGround(const glm::vec3& origin, const glm::vec3& down, float length);
    float Suspend(Rigidbody& body, float dt);
    void Grip(Rigidbody& body, float dt);
    void Airborne(float dt);
    void LeaveMarks(bool sliding);
    static void Push(Rigidbody& body, const glm::vec3& force, const glm::vec3& point);

    Ref<Rigidbody> body_;
    Ref<SkidmarksManager> skidmarks_;
    float skidmarksSearch_ = 0.0f;  // seconds until the next look for a skid-mark manager
    int lastMark_ = -1;
    RaycastHit hit_;
    bool grounded_ = false;
    float length_ = 0.0f;  // suspension length now, from the mount to the wheel's centre
    float compression_ = 0.0f;
    float rpm_ = 0.0f;
    float spin_ = 0.0f;  // degrees, for the visual
    float forwardSlip_ = 0.0f;
    float sidewaysSlip_ = 0.0f;
    float load_ = 0.0f;
};

}  // namespace cd
