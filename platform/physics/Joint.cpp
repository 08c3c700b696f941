/*
 * Hands a joint to the PhysicsWorld and keeps the pose its angles are measured from. OnEnable
 * drops the old reference, CaptureReference records the anchor and relative rotation, and
 * RelativeRotation compares the present pose with them.
 */
#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(Joint) {
    type.Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis)
        .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
        .Field("connectedAnchor", &Joint::connectedAnchor)
        .Field("enableCollision", &Joint::enableCollision);
}

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::OnEnable() {
    if (!GetComponent<Rigidbody>()) {
        Log::Error(Reflection::NameOf(*this) + " on '" + gameObject().Path() +
                   "' needs a Rigidbody on its object");
        return;
    }
    // The reference is taken afresh after each enable, so a CaptureReference call made before this
    // point does not count.
    captured_ = false;
    World::Current().Service<PhysicsWorld>().AddJoint(*this);
}

void Joint::CaptureReference() {
    const Transform& self = transform();
    const glm::vec3 worldAnchor = self.TransformPoint(anchor);
    if (Rigidbody* other = connectedBody.get()) {
        const Transform& t = other->transform();
        // This is the object's rotation in the connected body's space: about one shared axis, 50
        // degrees against the body's 30 gives 20.
        referenceRotation_ = glm::normalize(glm::inverse(t.rotation()) * self.rotation());
        builtConnectedAnchor_ =
            autoConfigureConnectedAnchor ? t.InverseTransformPoint(worldAnchor) : connectedAnchor;
    } else {
        referenceRotation_ = self.rotation();
        builtConnectedAnchor_ = autoConfigureConnectedAnchor ? worldAnchor : connectedAnchor;
    }
    // The public field is overwritten with the point found, so it shows the anchor in use.
    if (autoConfigureConnectedAnchor) connectedAnchor = builtConnectedAnchor_;
    captured_ = true;
    capturedWithBody_ = connectedBody.get() != nullptr;
}

void Joint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

glm::quat Joint::RelativeRotation() const {
    const glm::quat base = connectedBody ? connectedBody->transform().rotation() : glm::quat(1, 0, 0, 0);
    // The product is where the object would be had it only followed the connected body. With a
    // reference of 20 degrees and the body now at 40, that is 60, so an object at 75 has turned
    // 15.
    return glm::normalize(glm::inverse(base * referenceRotation_) * transform().rotation());
}

}  // namespace cd
