#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveType.h"
#include "platform/runtime/Component.h"

namespace cd {

// The shape its object's MeshRenderer draws: one of the built-in primitives, or (primitive
// Custom) the vertex and triangle lists given here, as a scene file writes them:
//
//   { "type": "MeshFilter", "fields": { "primitive": "Custom",
//       "vertices": [[0,0,0], [0,1,0], [1,0,0]], "triangles": [0, 1, 2] } }
//
// Normals left out are computed; uv left out read (0, 0). A custom mesh whose lists do not fit
// together draws nothing and says why in the log once.
class MeshFilter : public Component {
  public:
    PrimitiveType primitive = PrimitiveType::Cube;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<int> triangles;

    // The mesh drawn: the primitive's shared one, the one built from the lists, or the one set
    // in code. Null when a custom mesh is invalid.
    std::shared_ptr<const Mesh> sharedMesh() const;
    // Draws `mesh` from now on, whatever `primitive` says; null goes back to the fields.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    // Rebuilds the custom mesh from the lists after they changed at run time.
    void RebuildMesh();

  private:
    std::shared_ptr<const Mesh> assigned_;
    mutable std::shared_ptr<const Mesh> built_;
    mutable bool builtValid_ = false;
    mutable bool failed_ = false;
};

}  // namespace cd
