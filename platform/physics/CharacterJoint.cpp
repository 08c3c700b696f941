#include "platform/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(CharacterJoint) {
    type.Base<Joint>()
        .Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit);
}

namespace {

// Bullet's cone-twist joint misbehaves on spans near zero.
constexpr float kSmallestSpan = 0.05f;

float Span(float degrees) {
    return std::max(kSmallestSpan, glm::radians(std::abs(degrees)));
}

}  // namespace

glm::quat CharacterJoint::FrameRotation() const {
    // Bullet twists about X and swings about Y and Z: X is the twist axis, Y the swing axis.
    glm::vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    glm::vec3 y = swingAxis - x * glm::dot(swingAxis, x);
    if (glm::length(y) < 1e-4f)
        y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

std::unique_ptr<btTypedConstraint> CharacterJoint::MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                                  const btTransform& ownFrame,
                                                                  const btTransform& otherFrame) const {
    auto joint = std::make_unique<btConeTwistConstraint>(own, other, ownFrame, otherFrame);
    // Bullet's first swing span turns about Z (the engine's swing2), its second about Y (swing1).
    joint->setLimit(Span(swing2Limit), Span(swing1Limit),
                    Span(std::max(std::abs(lowTwistLimit), std::abs(highTwistLimit))));
    return joint;
}

}  // namespace cd
