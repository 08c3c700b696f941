#pragma once

#include "platform/physics/Joint.h"
#include "platform/physics/JointLimits.h"

namespace cd {

// Lets its body turn about `axis` only, like a door or a knee; with `useLimits`, between
// limits.min and limits.max degrees.
class HingeJoint : public Joint {
  public:
    bool useLimits = false;
    JointLimits limits;

    // Degrees the body has turned about the axis from where it was when the joint was switched on,
    // positive by the right-hand rule.
    float angle() const;

  protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                      const btTransform& ownFrame,
                                                      const btTransform& otherFrame) const override;
    glm::quat FrameRotation() const override;
};

}  // namespace cd
