#pragma once

#include <glm/glm.hpp>

namespace cd {

class Material;
class Mesh;

// One mesh to draw in a camera's pass (or into the sun's shadow map).
struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // null: plain white
    glm::mat4 model{1.0f};
    float viewDepth = 0.0f;  // distance along the camera's view, for see-through ordering
    bool receiveShadows = true;
};

}  // namespace cd
