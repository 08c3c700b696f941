#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace cd {

// One node of a loaded model: a named transform with what it draws and its children, in the
// game's axes (the loader has turned glTF's right-handed ones round).
struct ModelNode {
    // One mesh drawn with one material (a glTF primitive).
    struct Part {
        std::shared_ptr<const Mesh> mesh;
        std::shared_ptr<Material> material;  // null: drawn plain white
    };

    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<Part> parts;
    std::vector<int> children;  // indices into the model's nodes
};

}  // namespace cd
