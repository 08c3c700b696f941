#pragma once

#include <glm/glm.hpp>

namespace cd {

// One live particle of a ParticleSystem, in the system's simulation space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;  // at birth
};

}  // namespace cd
