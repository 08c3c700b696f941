#pragma once

#include <filesystem>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/runtime/AssetRef.h"
#include "platform/runtime/Behaviour.h"

namespace cd {

// Bakes the world's nav mesh from every NavMeshSource, for the agent its fields describe: once
// the scene has started when `bakeOnStart` is set, and whenever BuildNavMesh is called. The
// world keeps one nav mesh, so the latest bake of any surface is the one agents walk on.
//
// With `bakedMesh` ("nav/City": assets/nav/City.navmesh) the scene starts on that file instead of
// baking; SaveBaked writes the world's mesh there (a tool's bake, committed with the scene). A
// file that does not load is logged and the surface bakes as if it had none.
class NavMeshSurface : public Behaviour {
  public:
    bool bakeOnStart = true;
    AssetRef bakedMesh;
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
    // Loads `bakedMesh` as the world's nav mesh; false (logged) when it cannot.
    bool LoadBaked();
    // Writes the world's nav mesh to `bakedMesh` in the source tree's assets.
    bool SaveBaked();
    // Where `bakedMesh` is read from (the source tree's assets, else ./assets); empty for a bad name.
    std::filesystem::path BakedPath() const;

    void Start() override;
};

}  // namespace cd
