#pragma once

#include "platform/physics/Joint.h"

namespace cd {

// A ball joint for limbs: the body twists about `axis` and swings about `swingAxis` (swing1) and
// the axis square to both (swing2), each within its limit in degrees. Bullet's cone-twist joint
// twists alike both ways, so the twist range is the larger of the two twist limits either way.
class CharacterJoint : public Joint {
  public:
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

  protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                      const btTransform& ownFrame,
                                                      const btTransform& otherFrame) const override;
    glm::quat FrameRotation() const override;
};

}  // namespace cd
