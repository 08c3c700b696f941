#pragma once

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/runtime/Behaviour.h"

namespace cd {

// Bakes the world's nav mesh from every NavMeshSource, for the agent its fields describe: once
// the scene has started when `bakeOnStart` is set, and whenever BuildNavMesh is called. The
// world keeps one nav mesh, so the latest bake of any surface is the one agents walk on.
class NavMeshSurface : public Behaviour {
  public:
    bool bakeOnStart = true;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float voxelSize = 0.5f / 3.0f;
    float voxelHeight = 0.1f;
    float minRegionArea = 2.0f;

    NavMeshBuildSettings settings() const;
    // False when the bake failed (logged); the previous mesh then stays.
    bool BuildNavMesh();
    void RemoveData();

    void Start() override;
};

}  // namespace cd
