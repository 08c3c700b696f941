/*
 * Keeps the local pose as the source of truth and derives the world matrix and world rotation from
 * it on demand. A local setter marks the node and its subtree dirty; the next world read
 * recomputes the node after its ancestors and caches the result. World setters convert their value
 * into the parent's space and go through the local setters. The cache relies on one rule: below a
 * dirty node every descendant is dirty too, so any change to a pose or a parent link must end in
 * Invalidate.
 */
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// Maps any finite angle into [0, 360): -450 leaves -90 after fmod and becomes 270.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a value just under 0 can round up to 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Transform::~Transform() = default;

glm::quat Transform::Euler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat heading = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first, so the order of this product is the rotation
    // order, and ToEuler is written to match it.
    return heading * pitch * roll;
}

// Recovers the angles from where the rotation sends the three axes. The forward axis has y =
// -sin(pitch), so a positive pitch looks down.
glm::vec3 Transform::ToEuler(const glm::quat& rotation) {
    const glm::quat q = glm::normalize(rotation);
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    const glm::vec3 r = q * glm::vec3(1, 0, 0);
    const glm::vec3 u = q * glm::vec3(0, 1, 0);
    // Rounding can push the value slightly past 1, where asin would return NaN.
    float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    float heading, roll;
    if (std::abs(f.y) < 0.99999f) {
        heading = std::atan2(f.x, f.z);
        // r.y is sin(roll) * cos(pitch) and u.y is cos(roll) * cos(pitch). Away from the vertical
        // cos(pitch) is positive, so it cancels inside atan2.
        roll = std::atan2(r.y, u.y);
    } else {
        // Looking straight up or down: roll and heading share an axis, put it all in heading.
        roll = 0.0f;
        // Only the combined turn can be recovered here: looking straight down, Euler angles (90,
        // 30, 10) read back as (90, 20, 0). Looking straight up, heading and roll add instead.
        heading = std::atan2(-r.z, r.x);
    }
    return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(heading)),
            WrapDegrees(glm::degrees(roll))};
}

void Transform::Invalidate() {
    if (worldDirty_) return;  // descendants are already dirty
    worldDirty_ = true;
    for (Transform* child : children_) child->Invalidate();
}

// The returned reference points at the cache, so its contents change when this transform is next
// recomputed; copy it to keep an old pose.
const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Scale acts first, then rotation, then translation, so the local position is not affected
        // by the node's own scale or rotation.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        // Asking the parent also cleans every dirty ancestor. A clean node therefore never sits
        // under a dirty one, which is what lets Invalidate stop early.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        // Rotation is cached on its own because the matrix mixes it with scale and could not give
        // it back directly.
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        worldDirty_ = false;
    }
    return world_;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    // Clearing the flag keeps Invalidate from returning early on this node, so it marks the node
    // and goes on to the children. The other local setters do the same.
    worldDirty_ = false;
    Invalidate();
}
void Transform::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    worldDirty_ = false;
    Invalidate();
}
void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    worldDirty_ = false;
    Invalidate();
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(Euler(degrees));
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

// Under a parent at (10, 0, 0) with scale 2 and no rotation, world x = 14 is stored as local x =
// 2. The parent's matrix must be invertible, so no ancestor may have zero scale on an axis.
void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(parent_
                         ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(position, 1.0f))
                         : position);
}

glm::quat Transform::rotation() const {
    localToWorldMatrix();
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Euler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

// Multiplies scales axis by axis and ignores rotation, so it is approximate when a rotated child
// sits under an unevenly scaled parent. With parent scale (2, 1, 1) and a child turned 90 degrees
// about Z, it reports x = 2 although the stretch falls on the child's y axis.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}
glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(point, 1.0f));
}

// A local offset is rotated but not scaled, so the distance moved is in world units even under a
// scaled parent.
void Transform::Translate(const glm::vec3& offset, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? offset : TransformDirection(offset)));
}

// Multiplying the delta on the left turns about the world axes; on the right it turns about the
// object's own axes.
void Transform::Rotate(const glm::vec3& degrees, bool inWorldSpace) {
    const glm::quat delta = Euler(degrees);
    if (inWorldSpace)
        SetRotation(delta * rotation());
    else
        SetLocalRotation(localRotation_ * delta);
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPoint - position();
    if (glm::length(direction) < 1e-6f) return;
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 r = glm::cross(worldUp, f);
    // The cross product vanishes when the view direction is parallel to worldUp. With the default
    // up vector, looking straight up or down then takes +Z as the top of the view.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are the images of the X, Y and Z axes. They must be unit length and
    // perpendicular, since quat_cast expects a pure rotation.
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

// Only unlinks the two sides and leaves the cached world pose as it was; SetParent invalidates
// afterwards.
void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make every walk up the parents endless. The check runs before any link
    // changes, so a throw leaves the hierarchy intact.
    for (Transform* walk = parent; walk; walk = walk->parent_)
        if (walk == this)
            throw std::invalid_argument("SetParent: '" + name() + "' cannot become its own descendant");
    // The world pose has to be read while the old parent is still linked, because it is derived
    // from that parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            const glm::vec3 parentScale = parent_->lossyScale();
            // A parent scale of -2 and a world scale of 6 give 6 / 2 * -1 = -3, and -3 * -2 is 6
            // again. The floor avoids division by zero; on an axis where the parent's scale is 0,
            // sign makes the local scale 0.
            localScale_ =
                worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
        } else {
            localScale_ = worldScale;
        }
        // The scale was written straight to the field, so these setters also do the invalidation
        // it needs.
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    } else {
        // The local values stay, but the world pose now follows another parent, so the whole
        // subtree's cache is stale.
        worldDirty_ = false;
        Invalidate();
    }
    gameObject().OnParentChanged();
}

Transform& Transform::root() {
    Transform* walk = this;
    while (walk->parent_) walk = walk->parent_;
    return *walk;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("GetChild(" + std::to_string(index) + ") on '" + name() + "' with " +
                                std::to_string(childCount()) + " children");
    return *children_[static_cast<size_t>(index)];
}

// Empty parts are skipped, so "/A//B" means "A/B", and an empty path returns this transform. At
// each level the first child with the name is taken without backtracking: if two children are
// called A and only the second has a B, "A/B" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* walk = this; walk; walk = walk->parent_)
        if (walk == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The range is that of the list without this node. Moving a to 2 in [a, b, c, d] gives [b, c,
    // a, d], and any index above 3 puts it last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

}  // namespace cd
