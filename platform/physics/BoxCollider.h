#pragma once

#include "platform/physics/Collider.h"

namespace cd {

// A box of `size` (in the object's axes, scaled with the object) centred on `center`.
class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, std::string& error) override;
    glm::vec3 ShapeCenter() const override { return center; }
    float Volume(const glm::vec3& scale) const override;
    bool ShapeChanged() const override { return center != builtCenter_ || size != builtSize_; }
    void KeepShapeFields() override;

  private:
    glm::vec3 builtCenter_{0.0f};
    glm::vec3 builtSize_{1.0f};
};

}  // namespace cd
