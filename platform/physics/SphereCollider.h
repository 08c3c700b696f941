#pragma once

#include "platform/physics/Collider.h"

namespace cd {

// A sphere centred on `center`; its radius scales with the object's largest scale.
class SphereCollider : public Collider {
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, std::string& error) override;
    glm::vec3 ShapeCenter() const override { return center; }
    float Volume(const glm::vec3& scale) const override;
    bool ShapeChanged() const override { return center != builtCenter_ || radius != builtRadius_; }
    void KeepShapeFields() override;

  private:
    glm::vec3 builtCenter_{0.0f};
    float builtRadius_ = 0.5f;
};

}  // namespace cd
