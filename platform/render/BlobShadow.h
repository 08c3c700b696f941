#pragma once

#include <glm/glm.hpp>

namespace cd {

// A soft dark patch on the ground under one object, the low-quality stand-in for its shadow.
struct BlobShadow {
    glm::vec3 center{0.0f};    // on the ground, under the object
    glm::vec2 halfSize{0.5f};  // across x and z
    float strength = 0.6f;
};

}  // namespace cd
