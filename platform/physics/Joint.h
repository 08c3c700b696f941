#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace cd {

class PhysicsWorld;
class Rigidbody;

// Ties the Rigidbody on its object to `connectedBody` (or, when that is empty, to a fixed point in
// the world) at `anchor`, a point in the object's own space. The joint's reference pose is taken
// at the first physics step after it is switched on (or when CaptureReference is called): with
// `autoConfigureConnectedAnchor` the connected anchor is the point of the connected body where the
// anchor is then, and the two bodies' relative rotation then is where the joint's angles are zero.
// The bodies it ties do not collide with each other unless `enableCollision`.
//
// The fields are read when the joint is tied into the physics; to change them later, switch the
// joint's object off and on, or destroy and add the joint again.
class Joint : public Component {
  public:
    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    bool autoConfigureConnectedAnchor = true;
    glm::vec3 connectedAnchor{0.0f};  // in the connected body's space, or the world's without one
    bool enableCollision = false;

    ~Joint() override;

    void OnEnable() override;
    void OnDisable() override;

    // Whether it holds its bodies together now (both are in the physics).
    bool connected() const { return constraint_ != nullptr; }
    // Takes the present pose as the reference pose, for a joint built on a posed hierarchy (a rag
    // doll built in its rest pose). Applies from the next time the joint is tied.
    void CaptureReference();

  protected:
    Joint();

    // The constraint between Bullet's bodies, given each body's joint frame in its centre-of-mass
    // space. `frameRotation` maps the constraint's axes to the object's.
    virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                              const btTransform& ownFrame,
                                                              const btTransform& otherFrame) const = 0;
    // The rotation from the constraint's own axes (Bullet's convention for the kind) to the object's.
    virtual glm::quat FrameRotation() const = 0;

    // The rotation of the object relative to where it was against the connected body when switched
    // on, in the object's space.
    glm::quat RelativeRotation() const;

  private:
    friend class PhysicsWorld;

    std::unique_ptr<btTypedConstraint> constraint_;
    PhysicsWorld* world_ = nullptr;
    // The bodies its constraint ties while it has one, only compared, never followed.
    const Rigidbody* tiedOwn_ = nullptr;
    const Rigidbody* tiedOther_ = nullptr;
    glm::quat referenceRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // own rotation in the connected body's space
    glm::vec3 builtConnectedAnchor_{0.0f};
    bool captured_ = false;
    bool capturedWithBody_ = false;  // the reference was taken against a connected body
};

}  // namespace cd
