#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavMeshTriangulation.h"
#include "platform/nav/RecastPtr.h"

namespace cd {

// A baked nav mesh (one Detour tile) and the queries on it. Main thread only: the queries share
// scratch buffers, so that steady use does not allocate.
class NavMeshData {
  public:
    // A mesh with nothing walkable in it.
    explicit NavMeshData(const NavMeshBuildSettings& settings);
    // Takes the tile that dtCreateNavMeshData made (and frees it, also when this throws).
    NavMeshData(const NavMeshBuildSettings& settings, unsigned char* tile, int tileSize);
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    bool empty() const { return !mesh_; }
    int polygonCount() const;
    const NavMeshBuildSettings& settings() const { return settings_; }

    // As NavMesh::CalculatePath and NavMesh::SamplePosition.
    bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path);
    bool SamplePosition(const glm::vec3& point, NavMeshHit& hit, float maxDistance, int areaMask);
    NavMeshTriangulation Triangulation() const;

    // A baked mesh kept in a file, so a scene loads it instead of baking at every start. Save
    // returns false (logged) when the file cannot be written or there is nothing to save. Load
    // gives null (logged, with why) for a missing, truncated, altered or foreign file.
    bool Save(const std::filesystem::path& file) const;
    static std::shared_ptr<NavMeshData> Load(const std::filesystem::path& file);

    // A path searches at most this many polygons; a longer one comes back partial.
    static constexpr int kMaxPathPolygons = 4096;

  private:
    static dtQueryFilter Filter(int areaMask);
    bool NearestEnd(const glm::vec3& point, const dtQueryFilter& filter, dtPolyRef& ref,
                    glm::vec3& nearest) const;
    const dtMeshTile* Tile() const;
    int AreaOf(dtPolyRef ref) const;

    NavMeshBuildSettings settings_;
    RecastPtr<dtNavMesh, dtFreeNavMesh> mesh_;
    RecastPtr<dtNavMeshQuery, dtFreeNavMeshQuery> query_;
    std::vector<dtPolyRef> polygons_;
    std::vector<float> corners_;
};

}  // namespace cd
