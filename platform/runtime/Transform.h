#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"

namespace cd {

// Position, rotation and scale of a GameObject relative to its parent. World Y is up, +Z forward,
// +X right; a positive heading (rotation about Y) turns right. Euler angles are in degrees and
// apply roll (z), then pitch (x), then heading (y); they read back in [0, 360).
class Transform : public Component {
  public:
    ~Transform() override;

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    const glm::mat4& localToWorldMatrix() const;

    void Translate(const glm::vec3& offset, bool inWorldSpace = false);
    // Rotates by Euler degrees about the local axes (or the world axes).
    void Rotate(const glm::vec3& degrees, bool inWorldSpace = false);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as the engine does.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a path of names separated by '/': "Canvas/Panel/Button".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

  private:
    friend class GameObject;
    friend class World;
    void Invalidate();
    void Detach();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;  // hierarchy links; children are destroyed with their parent
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldDirty_ = true;
};

}  // namespace cd
