#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace cd {

// A triangle mesh in the object's axes: `vertices`, and `indices` three to a triangle. For static
// geometry (roads, kerbs, buildings) and kinematic bodies; a body that forces move cannot carry one
// and leaves it out with an error in the log. The mesh is read when the collider is enabled; to
// change it at run time use SetMesh.
class MeshCollider : public Collider {
  public:
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;

    MeshCollider();
    ~MeshCollider() override;

    void SetMesh(std::vector<glm::vec3> newVertices, std::vector<int> newIndices);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, std::string& error) override;
    float Volume(const glm::vec3&) const override { return 0.0f; }
    bool ShapeChanged() const override { return version_ != builtVersion_; }
    void KeepShapeFields() override { builtVersion_ = version_; }
    bool ConvexShape() const override { return false; }

  private:
    // The triangles the shape refers to, scaled, as Bullet reads them.
    std::vector<float> meshVertices_;
    std::vector<int> meshIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    uint32_t version_ = 0;
    uint32_t builtVersion_ = 0;
};

}  // namespace cd
