#include "platform/nav/NavMeshSurface.h"

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(NavMeshSurface) {
    type.Field("bakeOnStart", &NavMeshSurface::bakeOnStart)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentClimb", &NavMeshSurface::agentClimb)
        .Field("agentSlope", &NavMeshSurface::agentSlope)
        .Field("voxelSize", &NavMeshSurface::voxelSize)
        .Field("voxelHeight", &NavMeshSurface::voxelHeight)
        .Field("minRegionArea", &NavMeshSurface::minRegionArea)
        .Op("BuildNavMesh", &NavMeshSurface::BuildNavMesh)
        .Op("RemoveData", &NavMeshSurface::RemoveData);
}

NavMeshBuildSettings NavMeshSurface::settings() const {
    NavMeshBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentClimb = agentClimb;
    settings.agentSlope = agentSlope;
    settings.voxelSize = voxelSize;
    settings.voxelHeight = voxelHeight;
    settings.minRegionArea = minRegionArea;
    return settings;
}

bool NavMeshSurface::BuildNavMesh() {
    return NavMeshBuilder::Build(settings());
}

void NavMeshSurface::RemoveData() {
    NavMesh::RemoveAllNavMeshData();
}

// Start comes after every object of the scene is awake and enabled, so all its sources are there.
void NavMeshSurface::Start() {
    if (bakeOnStart) BuildNavMesh();
}

}  // namespace cd
