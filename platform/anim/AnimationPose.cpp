/*
 * Blends weighted samples of node properties and writes the result to the Transforms. Reset and
 * Bind set up the targets; each frame then runs Begin, any number of Add calls and finally Apply.
 * Every target sums its samples and their weights separately, so Write can tell how much of the
 * rest value has to fill in.
 */
#include "platform/anim/AnimationPose.h"

namespace cd {

void AnimationPose::Reset(Transform& root) {
    root_ = Ref<Transform>(root);
    targets_.clear();
}

int AnimationPose::Bind(std::string_view nodePath, Property property) {
    Transform* node = root_ ? root_->Find(nodePath) : nullptr;
    if (!node) return -1;
    // Clips that move the same property of a node share one target, which is what lets their
    // samples blend.
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].node.get() == node && targets_[i].property == property) return static_cast<int>(i);
    // The rest values are taken here, at the first binding, so they are whatever the node holds at
    // that moment. Later calls for the same property do not refresh them.
    Target target{Ref<Transform>(*node), property, glm::vec3(0.0f), node->localRotation(), glm::vec3(0.0f),
                  glm::vec4(0.0f),       0.0f,     glm::vec3(0.0f), node->localRotation()};
    target.restVector = property == Property::Scale ? node->localScale() : node->localPosition();
    target.frozenVector = target.restVector;
    targets_.push_back(target);
    return static_cast<int>(targets_.size() - 1);
}

void AnimationPose::Begin() {
    for (Target& target : targets_) {
        target.sumVector = glm::vec3(0.0f);
        target.sumRotation = glm::vec4(0.0f);
        target.weight = 0.0f;
    }
}

void AnimationPose::AddVector(int target, const glm::vec3& value, float weight) {
    Target& t = targets_[static_cast<size_t>(target)];
    t.sumVector += value * weight;
    t.weight += weight;
}

void AnimationPose::AddRotation(int target, const glm::quat& value, float weight) {
    Target& t = targets_[static_cast<size_t>(target)];
    // q and -q are one rotation: sum them on one side so that blends take the short way.
    const float side = glm::dot(value, t.restRotation) < 0.0f ? -weight : weight;
    t.sumRotation += glm::vec4(value.x, value.y, value.z, value.w) * side;
    t.weight += weight;
}

void AnimationPose::Freeze() {
    for (Target& target : targets_) {
        Transform* node = target.node.get();
        // A target whose node is gone keeps its earlier frozen value; Apply skips it anyway.
        if (!node) continue;
        target.frozenRotation = node->localRotation();
        target.frozenVector = target.property == Property::Scale ? node->localScale() : node->localPosition();
    }
}

void AnimationPose::AddFrozen(float weight) {
    // Written this way round so that a NaN weight is turned away too.
    if (!(weight > 0.0f)) return;
    for (size_t i = 0; i < targets_.size(); ++i) {
        const Target& t = targets_[i];
        if (t.property == Property::Rotation)
            AddRotation(static_cast<int>(i), t.frozenRotation, weight);
        else
            AddVector(static_cast<int>(i), t.frozenVector, weight);
    }
}

void AnimationPose::Apply() {
    for (Target& target : targets_)
        if (target.node) Write(target);
}

void AnimationPose::Write(Target& target) {
    Transform& node = *target.node;
    // Weights over 1 (players that do not share it out) are scaled down; under 1 the rest fills in.
    const float scale = target.weight > 1.0f ? 1.0f / target.weight : 1.0f;
    // A total weight of 0.25 leaves 0.75 for the rest value; a total of 2 halves the sum and
    // leaves nothing for it.
    const float rest = target.weight < 1.0f ? 1.0f - target.weight : 0.0f;
    if (target.property == Property::Rotation) {
        const glm::quat& r = target.restRotation;
        const glm::vec4 sum = target.sumRotation * scale + glm::vec4(r.x, r.y, r.z, r.w) * rest;
        const float length = glm::length(sum);
        // Opposite rotations can cancel out to a sum without direction. The node then keeps its
        // rotation instead of getting a division by almost zero.
        if (!(length > 1e-12f)) return;
        // The quaternion's constructor takes w first, while the sum stores it last.
        const glm::quat value(sum.w / length, sum.x / length, sum.y / length, sum.z / length);
        if (value != node.localRotation()) node.SetLocalRotation(value);
        return;
    }
    const glm::vec3 value = target.sumVector * scale + target.restVector * rest;
    if (target.property == Property::Scale) {
        if (value != node.localScale()) node.SetLocalScale(value);
    } else if (value != node.localPosition()) {
        node.SetLocalPosition(value);
    }
}

}  // namespace cd
