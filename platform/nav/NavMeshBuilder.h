#pragma once

#include <memory>
#include <vector>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshBuildSource.h"

namespace cd {

class NavMeshData;

// Bakes nav meshes with Recast into one Detour tile.
class NavMeshBuilder {
  public:
    // Bakes every active, enabled NavMeshSource of the current world into the world's nav mesh.
    // A bake that fails is logged and leaves the mesh there was; one that finds nothing walkable
    // leaves the world with an empty mesh.
    static bool Build(const NavMeshBuildSettings& settings = {});
    // The current world's active, enabled sources, placed in the world.
    static std::vector<NavMeshBuildSource> CollectSources();
    // Bakes the given sources; the same sources and settings give the same mesh. Throws
    // NavMeshBuildError, saying why, when the settings or a source are bad or Recast refuses.
    static std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                         const std::vector<NavMeshBuildSource>& sources);

    // One bake covers at most this many cells (4096 × 4096): 680 m square at the default voxel size.
    static constexpr long long kMaxCells = 4096LL * 4096LL;
};

}  // namespace cd
