#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveType.h"

namespace cd {

// The shared meshes of the built-in shapes, made once on first use.
class PrimitiveMeshes {
  public:
    // Empty for PrimitiveType::Custom.
    static std::shared_ptr<const Mesh> Get(PrimitiveType type);
    // Builders, for code that wants its own copy to change.
    static Mesh Cube();
    static Mesh Sphere(int segments = 24, int rings = 16);
    static Mesh Capsule(int segments = 24, int rings = 8);
    static Mesh Cylinder(int segments = 24);
    static Mesh Plane();
    static Mesh Quad();
};

}  // namespace cd
