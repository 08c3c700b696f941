#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/nav/NavMeshBounds.h"

namespace cd {

// The baked mesh as triangles: for drawing it, for minimaps and for placing things on it.
struct NavMeshTriangulation {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;  // three per triangle
    std::vector<int> areas;    // one per triangle
    NavMeshBounds bounds;      // of the vertices; all zero when there are none
};

}  // namespace cd
