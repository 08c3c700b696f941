#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/nav/NavMeshPathStatus.h"

namespace cd {

// A path as NavMesh::CalculatePath and the agent give it: corner points in world space, the
// start first, and how far it gets.
class NavMeshPath {
  public:
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    // Keeps the storage, so a path reused every frame does not allocate.
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Length along the corners.
    float Length() const {
        float length = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
        return length;
    }
};

}  // namespace cd
