/*
 * Builds a Bullet hinge about the joint's axis and measures how far it has turned. MakeConstraint
 * and angle must agree on the axis, so both fall back to X when it is near zero.
 */
#include "platform/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(HingeJoint) {
    type.Base<Joint>().Field("useLimits", &HingeJoint::useLimits).Field("limits", &HingeJoint::limits);
}

namespace {

// A rotation whose Z axis is `axis` (Bullet's hinge turns about Z).
glm::quat ZTo(const glm::vec3& axis) {
    const glm::vec3 z = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    return glm::rotation(glm::vec3(0, 0, 1), z);
}

}  // namespace

glm::quat HingeJoint::FrameRotation() const {
    return ZTo(axis);
}

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                              const btTransform& ownFrame,
                                                              const btTransform& otherFrame) const {
    auto hinge = std::make_unique<btHingeConstraint>(own, other, ownFrame, otherFrame);
    // Bullet measures the turn of the first body against the second, as angle() does.
    if (useLimits) hinge->setLimit(glm::radians(limits.min), glm::radians(limits.max));
    return hinge;
}

float HingeJoint::angle() const {
    const glm::quat q = RelativeRotation();
    const glm::vec3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    // The vector part along the axis is the sine of half the turn and w its cosine, hence the
    // doubling.
    float degrees = glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), a), q.w));
    // A quaternion and its negative are the same rotation but can come out as -90 and 270 degrees;
    // wrapping brings both to -90.
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

}  // namespace cd
