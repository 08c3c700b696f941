/*
 * Each LateUpdate turns the pending look movement into a yaw and pitch, and Place turns those
 * angles into a position and rotation behind a pivot on the followed character. The angles are
 * kept in yaw_ and pitch_ rather than read back from the transform, so they carry over from frame
 * to frame. Place asks ClearDistance how far back the camera may sit, and that ray cast skips the
 * character's own colliders. SnapBehindTarget sets the angles directly and goes through the same
 * Place.
 */
#include "platform/kits/walker/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/kits/vehicles/Heading.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(ThirdPersonCamera) {
    type.Field("target", &ThirdPersonCamera::target)
        .Field("lockTarget", &ThirdPersonCamera::lockTarget)
        .Field("distance", &ThirdPersonCamera::distance)
        .Field("minDistance", &ThirdPersonCamera::minDistance)
        .Field("height", &ThirdPersonCamera::height)
        .Field("rightOffset", &ThirdPersonCamera::rightOffset)
        .Field("defaultPitch", &ThirdPersonCamera::defaultPitch)
        .Field("xSpeed", &ThirdPersonCamera::xSpeed)
        .Field("ySpeed", &ThirdPersonCamera::ySpeed)
        .Field("yMinLimit", &ThirdPersonCamera::yMinLimit)
        .Field("yMaxLimit", &ThirdPersonCamera::yMaxLimit)
        .Field("behindSpeed", &ThirdPersonCamera::behindSpeed)
        .Field("lockOnSpeed", &ThirdPersonCamera::lockOnSpeed)
        .Field("collisionOffset", &ThirdPersonCamera::collisionOffset)
        .Field("collisionLayers", &ThirdPersonCamera::collisionLayers)
        .Field("autoBehindTarget", &ThirdPersonCamera::autoBehindTarget)
        .Field("lookX", &ThirdPersonCamera::lookX)
        .Field("lookY", &ThirdPersonCamera::lookY)
        .Op("yaw", &ThirdPersonCamera::yaw)
        .Op("pitch", &ThirdPersonCamera::pitch)
        .Op("currentDistance", &ThirdPersonCamera::currentDistance)
        .Op("SnapBehindTarget", &ThirdPersonCamera::SnapBehindTarget)
        .Op("SetLockTarget", &ThirdPersonCamera::SetLockTarget)
        .Op("ClearLockTarget", &ThirdPersonCamera::ClearLockTarget);
}

namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Whether a hit collider belongs to the followed character (its body or its hierarchy).
bool IsOf(const RaycastHit& hit, const Transform& followed) {
    const Collider* collider = hit.collider.get();
    if (!collider) return false;
    if (collider->transform().IsChildOf(followed)) return true;
    const Rigidbody* body = collider->attachedRigidbody().get();
    return body && &body->transform() == &followed;
}

// Closes a fraction of the remaining angle, in radians, rather than a fixed step, so the swing
// slows as it nears its goal. At rate 4 and dt 0.02 it covers 8% of the gap. The cap at 1 stops a
// long frame from overshooting, and a negative rate counts as 0.
float Approach(float from, float to, float rate, float dt) {
    return from + Heading::Between(from, to) * std::min(1.0f, std::max(0.0f, rate) * dt);
}

}  // namespace

void ThirdPersonCamera::Awake() {
    // The starting yaw comes from how the rig already faces, but its pitch is replaced by the
    // default. Nothing is moved until the first LateUpdate that has a target.
    yaw_ = glm::degrees(Heading::Of(transform().forward()));
    pitch_ = std::clamp(defaultPitch, yMinLimit, yMaxLimit);
    currentDistance_ = distance;
}

void ThirdPersonCamera::SnapBehindTarget() {
    const Transform* followed = target.get();
    if (!followed) return;
    yaw_ = glm::degrees(Heading::Of(followed->forward()));
    pitch_ = std::clamp(defaultPitch, yMinLimit, yMaxLimit);
    Place(*followed);
}

void ThirdPersonCamera::LateUpdate() {
    // A non-finite value would stay in yaw_ for good, since each frame adds to the last, so it
    // counts as no movement.
    const float x = std::isfinite(lookX) ? lookX : 0.0f;
    const float y = std::isfinite(lookY) ? lookY : 0.0f;
    // Cleared ahead of the target check, so movement made while there is no target is dropped
    // instead of piling up into one big turn.
    lookX = lookY = 0.0f;
    const Transform* followed = target.get();
    if (!followed) return;
    const float dt = Time::deltaTime();

    yaw_ += x * xSpeed;
    // Subtracted because positive pitch looks down: with ySpeed 2, a lookY of 1 takes the pitch
    // from 12 to 10. The lower limit must not exceed the upper one, as std::clamp requires.
    pitch_ = std::clamp(pitch_ - y * ySpeed, yMinLimit, yMaxLimit);
    if (const Transform* locked = lockTarget.get()) {
        const glm::vec3 toward = locked->position() - followed->position();
        // With one almost directly above the other there is no usable heading, so the yaw is left
        // as it is.
        if (toward.x * toward.x + toward.z * toward.z > 1e-6f)
            yaw_ = glm::degrees(Approach(glm::radians(yaw_), Heading::Of(toward), lockOnSpeed, dt));
    } else if (autoBehindTarget) {
        yaw_ = glm::degrees(Approach(glm::radians(yaw_), Heading::Of(followed->forward()), behindSpeed, dt));
    }
    // Kept in [0, 360) so that it reads like the Euler angles do.
    yaw_ = std::fmod(yaw_, 360.0f);
    // fmod keeps the sign of its input, so -30 stays -30 there and becomes 330 here.
    if (yaw_ < 0.0f) yaw_ += 360.0f;
    Place(*followed);
}

void ThirdPersonCamera::Place(const Transform& followed) {
    // Pitch is applied first and yaw then turns the result about the world's vertical, which keeps
    // the horizon level.
    const glm::quat rotation = glm::angleAxis(glm::radians(yaw_), kUp) *
                               glm::angleAxis(glm::radians(pitch_), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 pivot =
        followed.position() + kUp * height + rotation * glm::vec3(rightOffset, 0.0f, 0.0f);
    const glm::vec3 back = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
    currentDistance_ = ClearDistance(followed, pivot, back, std::max(0.0f, distance));
    transform().SetPositionAndRotation(pivot + back * currentDistance_, rotation);
}

float ThirdPersonCamera::ClearDistance(const Transform& followed, const glm::vec3& pivot,
                                       const glm::vec3& direction, float wanted) const {
    // The closest the camera may be pulled in. It never exceeds the wanted distance, so a large
    // minDistance cannot push the camera farther out.
    const float nearest = std::min(wanted, std::max(0.0f, minDistance));
    glm::vec3 from = pivot;
    float travelled = 0.0f;
    // The character's own colliders do not count; look past them (a few times at most).
    for (int tries = 0; tries < 3; ++tries) {
        RaycastHit hit;
        if (!Physics::Raycast(from, direction, wanted - travelled, collisionLayers, hit,
                              QueryTriggerInteraction::Ignore))
            return wanted;
        // A wall 2.0 from the pivot with an offset of 0.2 gives 1.8. One at 0.4 would give 0.2, so
        // a minDistance of 0.5 wins, even though that is beyond the wall.
        if (!IsOf(hit, followed)) return std::max(nearest, travelled + hit.distance - collisionOffset);
        // The extra centimetre starts the next ray just past the surface, so it does not hit the
        // same spot again.
        travelled += hit.distance + 0.01f;
        from = pivot + direction * travelled;
        if (travelled >= wanted) return wanted;
    }
    return wanted;
}

}  // namespace cd
