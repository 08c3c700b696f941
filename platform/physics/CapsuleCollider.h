#pragma once

#include "platform/physics/Collider.h"

namespace cd {

// A capsule centred on `center` along the object's X (direction 0), Y (1) or Z (2) axis.
// `height` is the whole length, caps included; a height under twice the radius gives a sphere.
class CapsuleCollider : public Collider {
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, std::string& error) override;
    glm::vec3 ShapeCenter() const override { return center; }
    float Volume(const glm::vec3& scale) const override;
    bool ShapeChanged() const override;
    void KeepShapeFields() override;

  private:
    // The scaled radius and whole height.
    void Scaled(const glm::vec3& scale, float& radius, float& height) const;

    glm::vec3 builtCenter_{0.0f};
    float builtRadius_ = 0.5f;
    float builtHeight_ = 2.0f;
    int builtDirection_ = 1;
};

}  // namespace cd
