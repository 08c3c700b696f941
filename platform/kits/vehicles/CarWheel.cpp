/*
 * Turns a downward ray into spring, damper and tyre forces on the car's body. The fixed step casts
 * for ground, derives the spring force and keeps it as the load, then lets the tyre spend that
 * load as grip, so the cast, Suspend and Grip must run in that order. They share the stored hit
 * and the suspension length. Grip stores the slips before it decides on skid marks, and LateUpdate
 * only reads the resulting length and rpm to pose the model.
 */
#include "platform/kits/vehicles/CarWheel.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/kits/vehicles/SkidmarksManager.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(CarWheel) {
    type.Field("radius", &CarWheel::radius)
        .Field("suspensionDistance", &CarWheel::suspensionDistance)
        .Field("suspensionSpring", &CarWheel::suspensionSpring)
        .Field("suspensionDamper", &CarWheel::suspensionDamper)
        .Field("forwardFriction", &CarWheel::forwardFriction)
        .Field("sidewaysFriction", &CarWheel::sidewaysFriction)
        .Field("peakSlipAngle", &CarWheel::peakSlipAngle)
        .Field("forceAppPointDistance", &CarWheel::forceAppPointDistance)
        .Field("groundLayers", &CarWheel::groundLayers)
        .Field("wheelModel", &CarWheel::wheelModel)
        .Field("wheelParticles", &CarWheel::wheelParticles)
        .Field("skidThreshold", &CarWheel::skidThreshold)
        .Field("motorTorque", &CarWheel::motorTorque)
        .Field("brakeTorque", &CarWheel::brakeTorque)
        .Field("steerAngle", &CarWheel::steerAngle)
        .Op("CreateParticles", &CarWheel::CreateParticles)
        .Op("isGrounded", &CarWheel::isGrounded)
        .Op("rpm", &CarWheel::rpm);
}

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * 3.14159265f);
// Slide speed (m/s) below which a tyre holds fully, so a car at rest does not creep.
constexpr float kMinSlipSpeed = 0.5f;
constexpr float kRollingResistance = 0.015f;  // of the load
constexpr float kSkidSearchInterval = 1.0f;   // seconds between looks for a skid-mark manager
}  // namespace

void CarWheel::Awake() {
    length_ = suspensionDistance;
}

Rigidbody* CarWheel::Body() {
    if (!body_) body_ = GetComponentInParent<Rigidbody>();
    return body_.get();
}

glm::vec3 CarWheel::center() const {
    const Rigidbody* body = body_.get();
    // A const method cannot fill the cached body, so until a fixed step has found one the wheel's
    // own up axis stands in.
    const glm::vec3 up = body ? body->transform().up() : transform().up();
    return transform().position() - up * length_;
}

void CarWheel::CreateParticles() {
    if (wheelParticles) return;
    GameObject& particles = GameObject::Create("WheelParticles");
    particles.transform().SetParent(&transform(), false);
    particles.SetActive(false);
    wheelParticles = Ref<GameObject>(particles);
}

void CarWheel::OnDisable() {
    grounded_ = false;
    load_ = 0.0f;
    forwardSlip_ = sidewaysSlip_ = 0.0f;
    // A slide after the wheel is switched on again then starts with no previous mark, instead of
    // naming one from where it left off.
    lastMark_ = -1;
    if (auto* particles = wheelParticles.get(); particles && particles->activeSelf())
        particles->SetActive(false);
}

void CarWheel::FixedUpdate() {
    Rigidbody* body = Body();
    const float dt = Time::fixedDeltaTime();
    if (!body || body->isKinematic || !body->isActiveAndEnabled()) {
        grounded_ = false;
        Airborne(dt);
        return;
    }
    const glm::vec3 down = -body->transform().up();
    if (!CastToGround(transform().position(), down, suspensionDistance + radius)) {
        grounded_ = false;
        // The next contact measures its damper speed from this length, so a landing compresses
        // from full extension and not from the length before take-off.
        length_ = suspensionDistance;
        compression_ = 0.0f;
        load_ = 0.0f;
        Airborne(dt);
        LeaveMarks(false);
        return;
    }
    grounded_ = true;
    load_ = Suspend(*body, dt);
    Grip(*body, dt);
}

bool CarWheel::CastToGround(const glm::vec3& origin, const glm::vec3& down, float length) {
    const Rigidbody* own = body_.get();
    if (!Physics::Raycast(origin, down, length, groundLayers, hit_, QueryTriggerInteraction::Ignore))
        return false;
    // Ground without a rigidbody gives null here, which differs from the car's body and so counts
    // as ground.
    if (hit_.rigidbody().get() != own) return true;
    // The car's own colliders hang below the mount: look past them. Rare, so the list is fine.
    for (const RaycastHit& hit :
         Physics::RaycastAll(origin, down, length, groundLayers, QueryTriggerInteraction::Ignore)) {
        if (hit.rigidbody().get() == own) continue;
        hit_ = hit;
        return true;
    }
    return false;
}

float CarWheel::Suspend(Rigidbody& body, float dt) {
    const float travel = std::max(suspensionDistance, 0.0f);
    // With the defaults a hit at 0.44 m leaves 0.10 of the 0.2 m travel: compression 0.5 and a
    // spring force of 3500 N. A hit closer than the radius clamps to 0, the bump stop.
    const float length = std::clamp(hit_.distance - radius, 0.0f, travel);
    const float speed = (length_ - length) / dt;  // positive while compressing
    length_ = length;
    compression_ = travel > 0.0f ? 1.0f - length / travel : 1.0f;
    // If the length was 0.102 m one 0.02 s step earlier, the damper adds 4000 × 0.1 = 400 N to
    // that. While the suspension extends the damper term is negative, and the floor at zero keeps
    // it from pulling the car down to the road.
    const float force = std::max(0.0f, suspensionSpring * (travel - length) + suspensionDamper * speed);
    Push(body, body.transform().up() * force, hit_.point);
    return force;
}

void CarWheel::Grip(Rigidbody& body, float dt) {
    const glm::vec3 normal = hit_.normal;
    const glm::vec3 up = body.transform().up();
    glm::vec3 forward = glm::angleAxis(glm::radians(steerAngle), up) * body.transform().forward();
    forward -= normal * glm::dot(forward, normal);
    if (glm::dot(forward, forward) < 1e-8f) return;  // the car stands on its nose
    forward = glm::normalize(forward);
    const glm::vec3 right = glm::cross(normal, forward);

    const glm::vec3 offset = hit_.point - body.worldCenterOfMass();
    // Taken at the contact and not at the centre of mass, so a car spinning on the spot still
    // slides its tyres.
    const glm::vec3 velocity = body.velocity() + glm::cross(body.angularVelocity(), offset);
    const float vLong = glm::dot(velocity, forward);
    const float vLat = glm::dot(velocity, right);
    const float g = std::max(glm::length(Physics::gravity()), 0.1f);
    const float mass = load_ / g;  // the share of the car this tyre holds up
    const float grip = std::max(gripScale, 0.0f);

    // Side force: linear in the slip angle up to its peak, never more than stops the slide this step.
    const float slipRef = std::max(kMinSlipSpeed, peakSlipAngle * std::fabs(vLong));
    // At 20 m/s the peak comes at a slide of 0.12 × 20 = 2.4 m/s, so sliding at 1.2 m/s gives half
    // the full side force. Below about 4.2 m/s the 0.5 floor takes over and keeps the divisor off
    // zero.
    float lateral = -sidewaysFriction * grip * load_ * std::clamp(vLat / slipRef, -1.0f, 1.0f);
    lateral = std::clamp(lateral, -std::fabs(vLat) * mass / dt, std::fabs(vLat) * mass / dt);

    // Brakes and rolling resistance oppose the rolling, down to a stop and no further.
    const float holdLimit = std::max(brakeTorque, 0.0f) / radius + kRollingResistance * load_;
    // With 400 kg on the tyre and 0.02 s steps, rolling at 0.05 m/s takes 1000 N to stop. Brakes
    // that could give 2000 N then give only 1000, so they do not push the car backwards.
    const float hold = std::clamp(-vLong * mass / dt, -holdLimit, holdLimit);
    float longitudinal = motorTorque / radius + hold;

    // Friction ellipse: what the tyre cannot pass to the road becomes slip.
    const float maxLong = std::max(forwardFriction * grip * load_, 1e-3f);
    // Both floors keep the divisions below finite when the load or gripScale is zero.
    const float maxLat = std::max(sidewaysFriction * grip * load_, 1e-3f);
    const float demand = std::hypot(longitudinal / maxLong, lateral / maxLat);
    const float wanted = longitudinal;
    // Asking for 1.2 of the limit along and 0.9 across gives a demand of 1.5; dividing both by it
    // leaves 0.8 and 0.6, exactly on the ellipse.
    if (demand > 1.0f) {
        longitudinal /= demand;
        lateral /= demand;
    }
    // In that example 0.4 of the limit is lost, which becomes 4 m/s of slip. Too much drive makes
    // it positive and raises the rpm; too much braking while rolling forward makes it negative and
    // lowers it.
    const float spin = (wanted - longitudinal) / maxLong * 10.0f;  // wheel spin or lock, m/s
    forwardSlip_ = spin;
    sidewaysSlip_ = vLat;
    rpm_ = (vLong + spin) / radius * kRadPerSecToRpm;

    const glm::vec3 at = hit_.point + up * forceAppPointDistance;
    Push(body, forward * longitudinal + right * lateral, at);
    LeaveMarks(std::fabs(vLat) > skidThreshold || std::fabs(spin) > skidThreshold);
}

// Also runs while the body is kinematic or switched off. Each step takes the share dt of the rpm,
// so 600 becomes 588 after 0.02 s; the cap at 1 keeps a very long step from reversing the spin.
void CarWheel::Airborne(float dt) {
    // Off the ground a wheel spins down; a braked one stops at once.
    rpm_ -= rpm_ * std::min(1.0f, dt);
    if (brakeTorque > 0.0f) rpm_ = 0.0f;
    forwardSlip_ = sidewaysSlip_ = 0.0f;
}

void CarWheel::LeaveMarks(bool sliding) {
    if (auto* particles = wheelParticles.get(); particles && particles->activeSelf() != sliding)
        particles->SetActive(sliding);
    if (!sliding) {
        lastMark_ = -1;
        return;
    }
    if (!skidmarks_) {
        skidmarksSearch_ -= Time::fixedDeltaTime();
        // The countdown starts at zero, so the first slide searches at once. It runs down only
        // while sliding, which limits a scene without a manager to about one search per second of
        // skidding.
        if (skidmarksSearch_ > 0.0f) return;
        skidmarksSearch_ = kSkidSearchInterval;
        skidmarks_ = World::Current().FindObjectOfType<SkidmarksManager>();
        if (!skidmarks_) return;
    }
    const float intensity =
        std::clamp(std::max(std::fabs(sidewaysSlip_), std::fabs(forwardSlip_)) / 10.0f, 0.1f, 1.0f);
    lastMark_ = skidmarks_->AddSkidMark(hit_.point + hit_.normal * 0.02f, hit_.normal, intensity, lastMark_);
}

void CarWheel::LateUpdate() {
    Transform* model = wheelModel.get();
    if (!model) return;
    // Rpm times 6 is degrees per second: 600 rpm turns the model 60 degrees in a 1/60 s frame. The
    // remainder keeps the angle small, so the float stays precise on a long drive.
    spin_ = std::fmod(spin_ + rpm_ * 6.0f * Time::deltaTime(), 360.0f);
    const Rigidbody* body = body_.get();
    const glm::quat car = body ? body->transform().rotation() : transform().rotation();
    const glm::quat steer = glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0));
    const glm::quat roll = glm::angleAxis(glm::radians(spin_), glm::vec3(1, 0, 0));
    // Applied from right to left: the model rolls about its axle, then steers, then takes the
    // car's rotation, so the axle turns with the steering.
    model->SetPositionAndRotation(center(), car * steer * roll);
}

// A force off the centre of mass acts like the same force at the centre plus its torque about it,
// which lets a single wheel lift its corner of the car.
void CarWheel::Push(Rigidbody& body, const glm::vec3& force, const glm::vec3& point) {
    body.AddForce(force);
    body.AddTorque(glm::cross(point - body.worldCenterOfMass(), force));
}

}  // namespace cd
