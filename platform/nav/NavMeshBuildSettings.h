#pragma once

#include <string>

namespace cd {

// The agent a mesh is baked for, and how finely. Lengths in metres, angles in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;  // the highest step the agent walks up
    float agentSlope = 45.0f;
    // Cell size across: a third of the default radius, so that keeping clear of walls by a whole
    // number of cells keeps exactly the radius. Cell height: a quarter of the default climb.
    float voxelSize = 0.5f / 3.0f;
    float voxelHeight = 0.1f;
    float minRegionArea = 2.0f;  // m²: smaller isolated patches are left out

    // Empty when the settings can be baked with, else what is wrong with them.
    std::string Problem() const;
};

}  // namespace cd
