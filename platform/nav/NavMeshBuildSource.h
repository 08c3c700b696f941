#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/nav/NavMeshSourceShape.h"

namespace cd {

// One piece of geometry for a bake, already placed in the world by `transform`.
struct NavMeshBuildSource {
    NavMeshSourceShape shape = NavMeshSourceShape::Box;
    glm::mat4 transform{1.0f};        // local to world
    glm::vec3 center{0.0f};           // box, local
    glm::vec3 size{1.0f};             // box, local
    std::vector<glm::vec3> vertices;  // mesh, local
    std::vector<int> indices;         // mesh, three per triangle
    int area = 0;                     // NavMesh area index
    std::string name;                 // where it came from, for messages
};

}  // namespace cd
