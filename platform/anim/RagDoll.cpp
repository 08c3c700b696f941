/*
 * Turns a character's nodes into jointed physics bodies and hands the character back to animation
 * afterwards. FindParts resolves ten body parts into parts_, whose fixed order the other methods
 * rely on for parents and for direct lookups such as the torso at 0. The first Activate switches
 * off the animation and the character's own colliders, then builds a collider, a body and a joint
 * on the nodes; later falls reuse them. Restore makes those bodies kinematic and returns control,
 * leaving everything built in place.
 */
#include "platform/anim/RagDoll.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

namespace {

// Shares of the body's mass, roughly a person's.
constexpr float kTorsoShare = 0.40f, kHeadShare = 0.08f, kArmShare = 0.035f, kForearmShare = 0.025f,
                kLegShare = 0.10f, kShinShare = 0.06f;
// Limb thickness as a share of the bone's length.
constexpr float kArmRadius = 0.18f, kLegRadius = 0.2f;

// The node axis (0 x, 1 y, 2 z) nearest to a direction in the node's space.
int NearestAxis(const glm::vec3& v) {
    // The sign of the direction plays no part: (0.1, -0.4, 0.2) gives 1. On a tie, x goes before y
    // and y before z.
    const glm::vec3 a = glm::abs(v);
    return a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
}

}  // namespace

// Activate is overloaded, and the cast picks the form that takes no arguments.
CD_REFLECT(RagDoll) {
    type.Field("torso", &RagDoll::torso)
        .Field("head", &RagDoll::head)
        .Field("upperArmLeft", &RagDoll::upperArmLeft)
        .Field("lowerArmLeft", &RagDoll::lowerArmLeft)
        .Field("upperArmRight", &RagDoll::upperArmRight)
        .Field("lowerArmRight", &RagDoll::lowerArmRight)
        .Field("upperLegLeft", &RagDoll::upperLegLeft)
        .Field("lowerLegLeft", &RagDoll::lowerLegLeft)
        .Field("upperLegRight", &RagDoll::upperLegRight)
        .Field("lowerLegRight", &RagDoll::lowerLegRight)
        .Field("totalMass", &RagDoll::totalMass)
        .Op("Activate", static_cast<void (RagDoll::*)()>(&RagDoll::Activate))
        .Op("Restore", &RagDoll::Restore)
        .Op("isActive", &RagDoll::isActive);
}

void RagDoll::Awake() {
    // Done early because FindParts also records each node's present rotation as its rest rotation,
    // which should be the model's and not that of a running animation.
    FindParts();
}

void RagDoll::FindParts() {
    const auto part = [](const char* field, const std::string* path, Kind kind, int parent, float share) {
        Part p;
        p.field = field;
        p.path = path;
        p.kind = kind;
        p.parent = parent;
        p.massShare = share;
        return p;
    };
    // The number after the kind is the parent's index in this list, and BoneEnd and BuildShape
    // also use fixed indices: 0 torso, 1 head, 2 and 4 upper arms. Reordering or inserting entries
    // means changing all of them.
    parts_.clear();
    parts_.push_back(part("torso", &torso, Kind::Torso, -1, kTorsoShare));
    parts_.push_back(part("head", &head, Kind::Head, 0, kHeadShare));
    parts_.push_back(part("upperArmLeft", &upperArmLeft, Kind::Arm, 0, kArmShare));
    parts_.push_back(part("lowerArmLeft", &lowerArmLeft, Kind::Forearm, 2, kForearmShare));
    parts_.push_back(part("upperArmRight", &upperArmRight, Kind::Arm, 0, kArmShare));
    parts_.push_back(part("lowerArmRight", &lowerArmRight, Kind::Forearm, 4, kForearmShare));
    parts_.push_back(part("upperLegLeft", &upperLegLeft, Kind::Leg, 0, kLegShare));
    parts_.push_back(part("lowerLegLeft", &lowerLegLeft, Kind::Shin, 6, kShinShare));
    parts_.push_back(part("upperLegRight", &upperLegRight, Kind::Leg, 0, kLegShare));
    parts_.push_back(part("lowerLegRight", &lowerLegRight, Kind::Shin, 8, kShinShare));
    for (Part& part : parts_) {
        Transform* node = part.path->empty() ? nullptr : transform().Find(*part.path);
        if (!node) {
            Log::Warning("RagDoll on '" + gameObject().Path() + "': no " + part.field + " node at '" +
                         *part.path + "'");
            // The entry stays in the list without a node, so the indices of the others still hold.
            continue;
        }
        part.node = Ref<Transform>(*node);
        part.restRotation = node->localRotation();
    }
}

// The nearest part upwards that has a node, or -1. Without a left upper arm, the left forearm's
// parent 2 is passed over and the torso, 0, is returned.
int RagDoll::Above(int index) const {
    int above = parts_[static_cast<size_t>(index)].parent;
    while (above >= 0 && !parts_[static_cast<size_t>(above)].node)
        above = parts_[static_cast<size_t>(above)].parent;
    return above;
}

glm::vec3 RagDoll::BoneEnd(const Part& part) const {
    // Where the bone ends, in world space: the next part's node, else the node's first child (a
    // hand, a foot), else as far again as the bone above.
    const auto index = static_cast<int>(&part - parts_.data());
    for (const Part& other : parts_)
        if (other.parent == index && other.node && part.kind != Kind::Torso) return other.node->position();
    // Several parts have the torso as parent, so the loop above leaves it out and its bone runs to
    // the head, or half a unit up when there is none.
    if (part.kind == Kind::Torso) {
        const Part& h = parts_[1];
        return h.node ? h.node->position() : part.node->position() + transform().up() * 0.5f;
    }
    if (part.node->childCount() > 0) return part.node->GetChild(0).position();
    const int above = Above(index);
    const glm::vec3 start = part.node->position();
    if (above < 0) return start - transform().up() * 0.3f;
    // The bone above runs from its own node to this one; 0.8 of that is added in the same
    // direction. An upper arm of 0.30 gives a forearm of 0.24.
    return start + (start - parts_[static_cast<size_t>(above)].node->position()) * 0.8f;
}

void RagDoll::Build() {
    built_ = true;
    // The shares of all ten parts add up to 0.92, and less when some are missing. Dividing by the
    // sum of those found makes the masses add up to totalMass: with 92 and every part present, the
    // torso gets 40.
    float shares = 0.0f;
    for (const Part& part : parts_)
        if (part.node) shares += part.massShare;
    for (Part& part : parts_) {
        if (!part.node) continue;
        BuildShape(part);
        Rigidbody& body = part.node->gameObject().AddComponent<Rigidbody>();
        body.mass = totalMass * part.massShare / shares;
        // A little damping lets the limbs come to rest instead of trembling on their joints.
        body.drag = 0.05f;
        body.angularDrag = 1.0f;
        part.body = Ref<Rigidbody>(body);
    }
    // A second pass, because a joint connects to the body of the part above, so all bodies must
    // exist first.
    for (Part& part : parts_)
        if (part.node) BuildJoint(part);
    CaptureRestPose();
}

void RagDoll::BuildShape(Part& part) {
    Transform& node = *part.node;
    GameObject& object = node.gameObject();
    const glm::vec3 start = node.position();
    const glm::vec3 end = BoneEnd(part);
    const glm::vec3 bone = node.InverseTransformPoint(end);  // from the node's origin, in its space
    // The lower limit keeps colliders from having no size when a bone's two ends coincide.
    const float length = std::max(glm::length(bone), 0.05f);
    switch (part.kind) {
        case Kind::Torso: {
            const Part& left = parts_[2];
            const Part& right = parts_[4];
            // Used when a shoulder is missing; otherwise the width is 0.7 of the distance between
            // the upper arm nodes. Shoulders 0.4 apart and a bone of 0.5 along y give a box of
            // 0.28 by 0.5 by 0.14.
            float width = length * 0.6f;
            if (left.node && right.node)
                width = 0.7f * glm::length(node.InverseTransformPoint(right.node->position()) -
                                           node.InverseTransformPoint(left.node->position()));
            glm::vec3 size(width);
            const int along = NearestAxis(bone);
            size[along] = length;
            size[(along + 1) % 3] = width * 0.5f;  // front to back, for a bone along y
            BoxCollider& box = object.AddComponent<BoxCollider>();
            box.center = bone * 0.5f;
            box.size = size;
            break;
        }
        case Kind::Head: {
            const Part& t = parts_[0];
            const float neck = t.node ? glm::length(start - t.node->position()) : 0.6f;
            // A quarter of the distance from torso to head: 0.6 gives a radius of 0.15. Moving the
            // centre up by the radius sets the sphere on top of the head's node instead of around
            // it.
            const float radius = std::max(0.05f, 0.25f * neck);
            const glm::vec3 up = node.InverseTransformDirection(
                t.node ? glm::normalize(start - t.node->position()) : transform().up());
            SphereCollider& sphere = object.AddComponent<SphereCollider>();
            sphere.radius = radius;
            sphere.center = up * radius;
            break;
        }
        default: {
            const float share =
                part.kind == Kind::Arm || part.kind == Kind::Forearm ? kArmRadius : kLegRadius;
            CapsuleCollider& capsule = object.AddComponent<CapsuleCollider>();
            // A capsule can only lie along a node axis, so a slanting bone gets the nearest one,
            // while the centre stays halfway along the real bone. A forearm 0.3 long gets a radius
            // of 0.054.
            capsule.direction = NearestAxis(bone);
            capsule.center = bone * 0.5f;
            capsule.radius = share * length;
            capsule.height = length;
            break;
        }
    }
}

void RagDoll::BuildJoint(Part& part) {
    const auto index = static_cast<int>(&part - parts_.data());
    const int above = Above(index);
    // The torso has nothing above it and gets no joint: it is the free body the rest hangs from.
    if (above < 0) return;
    Transform& node = *part.node;
    const glm::vec3 along = glm::normalize(BoneEnd(part) - node.position());
    const glm::vec3 boneAxis = node.InverseTransformDirection(along);
    Ref<Rigidbody> parent = parts_[static_cast<size_t>(above)].body;
    // The kind decides the joint, not the parent, so a forearm whose upper arm is missing is
    // hinged straight to the torso.
    if (part.kind == Kind::Forearm || part.kind == Kind::Shin) {
        HingeJoint& hinge = node.gameObject().AddComponent<HingeJoint>();
        hinge.connectedBody = parent;
        // Turning about (bone x forward) swings the far end forwards: elbows bend that way, knees back.
        hinge.axis = node.InverseTransformDirection(glm::normalize(glm::cross(along, transform().forward())));
        hinge.useLimits = true;
        // Both hinges are straight at 0. The axis is found the same way for both, so the opposite
        // signs are what make elbows and knees bend in opposite directions.
        hinge.limits = part.kind == Kind::Forearm ? JointLimits{0.0f, 130.0f} : JointLimits{-130.0f, 0.0f};
        part.joint = Ref<Joint>(hinge);
        return;
    }
    CharacterJoint& joint = node.gameObject().AddComponent<CharacterJoint>();
    joint.connectedBody = parent;
    joint.axis = boneAxis;
    joint.swingAxis = node.InverseTransformDirection(transform().right());
    // Only the head, upper arms and upper legs get this far, so whatever is neither head nor arm
    // below is a leg.
    const bool arm = part.kind == Kind::Arm;
    joint.lowTwistLimit = arm ? -40.0f : -20.0f;
    joint.highTwistLimit = arm ? 40.0f : 20.0f;
    joint.swing1Limit = part.kind == Kind::Head ? 30.0f : (arm ? 80.0f : 60.0f);
    joint.swing2Limit = part.kind == Kind::Head ? 30.0f : (arm ? 80.0f : 30.0f);
    part.joint = Ref<Joint>(joint);
}

void RagDoll::CaptureRestPose() {
    // The joints' zero is the model's rest pose, whatever pose the fall starts from.
    std::vector<glm::quat> now;
    // Parts without a node get a placeholder, so that the list has the same indices as parts_ when
    // the rotations are put back.
    for (Part& part : parts_) now.push_back(part.node ? part.node->localRotation() : glm::quat(1, 0, 0, 0));
    // All nodes are turned before any joint captures its reference, since a joint relates two
    // parts and both must be at rest. An elbow bent by 60 degrees at the start of the fall then
    // counts as 60 of its 130, not as 0.
    for (Part& part : parts_)
        if (part.node) part.node->SetLocalRotation(part.restRotation);
    for (Part& part : parts_)
        if (part.joint) part.joint->CaptureReference();
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].node) parts_[i].node->SetLocalRotation(now[i]);
}

void RagDoll::Activate(const glm::vec3& velocity) {
    // A call during a fall changes nothing, not even the velocity. It also keeps HandOver from
    // noting the switched-off state as the one to return to.
    if (active_) return;
    if (parts_.empty()) FindParts();
    // Checked before anything is switched off, so a character without a torso goes on as it was.
    if (!parts_[0].node) {
        Log::Warning("RagDoll on '" + gameObject().Path() + "' has no torso: it cannot fall");
        return;
    }
    HandOver(true);
    if (!built_) Build();
    for (Part& part : parts_) {
        if (!part.body) continue;
        // Needed from the second fall on, as Restore left the bodies kinematic. They may also
        // still have the spin of the last fall, which is cleared below.
        part.body->isKinematic = false;
        part.body->SetVelocity(velocity);
        part.body->SetAngularVelocity(glm::vec3(0.0f));
    }
    active_ = true;
}

void RagDoll::Restore() {
    if (!active_) return;
    // The nodes stay where the fall left them; nothing here moves them back.
    for (Part& part : parts_)
        if (part.body) part.body->isKinematic = true;
    HandOver(false);
    active_ = false;
}

// Calls must alternate, true and then false: the first records what was on, the second turns just
// that back on. active_ in Activate and Restore sees to this.
void RagDoll::HandOver(bool toPhysics) {
    Ref<Animator> animator = GetComponent<Animator>();
    Ref<Animation> animation = GetComponent<Animation>();
    Ref<Rigidbody> root = GetComponent<Rigidbody>();
    if (toPhysics) {
        animatorWasOn_ = animator && animator->enabled();
        animationWasOn_ = animation && animation->enabled();
        if (animator) animator->SetEnabled(false);
        if (animation) animation->SetEnabled(false);
        // The character's own capsule would stand inside the limbs.
        switchedOff_.clear();
        for (const auto& component : gameObject().components())
            if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->enabled()) {
                // Only colliders that were enabled are listed, so one that was already off stays
                // off after Restore.
                collider->SetEnabled(false);
                switchedOff_.emplace_back(*collider);
            }
        rootWasKinematic_ = root && root->isKinematic;
        // Kept from moving under physics by itself while its colliders are off.
        if (root) root->isKinematic = true;
        return;
    }
    if (animator && animatorWasOn_) animator->SetEnabled(true);
    if (animation && animationWasOn_) animation->SetEnabled(true);
    for (const Ref<Collider>& collider : switchedOff_)
        if (collider) collider->SetEnabled(true);
    switchedOff_.clear();
    if (root) root->isKinematic = rootWasKinematic_;
}

// Takes the field's name, such as "upperArmLeft", not the node's path. The result is empty for an
// unknown name, for a part without a node and before the first fall has built the bodies.
Ref<Rigidbody> RagDoll::PartBody(std::string_view name) const {
    for (const Part& part : parts_)
        if (name == part.field) return part.body;
    return Ref<Rigidbody>();
}

// Follows the order of parts_, torso first, and leaves out parts without a body. After Restore the
// bodies are still listed.
std::vector<Ref<Rigidbody>> RagDoll::bodies() const {
    std::vector<Ref<Rigidbody>> found;
    for (const Part& part : parts_)
        if (part.body) found.push_back(part.body);
    return found;
}

}  // namespace cd
