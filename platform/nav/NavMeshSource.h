#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/nav/NavMeshBuildSource.h"
#include "platform/nav/NavMeshSourceShape.h"
#include "platform/runtime/Behaviour.h"

namespace cd {

// Marks an object's geometry for the nav mesh bake: a solid box (`center` and `size` in the
// object's space, as a box collider's) or the triangles in `vertices` and `indices`. `area` is a
// NavMesh area index: 0 "Walkable" (where slope, height and step allow), 1 "Not Walkable" (an
// obstacle: nothing on or under it is walkable), 2 "Jump". Only active, enabled sources count.
class NavMeshSource : public Behaviour {
  public:
    NavMeshSourceShape shape = NavMeshSourceShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;  // three per triangle, clockwise seen from the walkable side
    int area = 0;

    // The source as the bake takes it, placed by the object's transform.
    NavMeshBuildSource ToBuildSource() const;
};

}  // namespace cd
