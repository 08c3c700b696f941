#include "platform/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourStatus.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <memory>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuildError.h"
#include "platform/nav/NearestPointQuery.h"

namespace cd {

namespace {

constexpr int kSearchNodes = 8192;
// Sample distances are capped here; no mesh is that large.
constexpr float kFarthestSample = 1e6f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct TileFree {
    void operator()(unsigned char* tile) const { dtFree(tile); }
};

}  // namespace

NavMeshData::NavMeshData(const NavMeshBuildSettings& settings) : settings_(settings) {}

NavMeshData::NavMeshData(const NavMeshBuildSettings& settings, unsigned char* tile, int tileSize)
    : settings_(settings) {
    std::unique_ptr<unsigned char, TileFree> owned(tile);
    mesh_.reset(dtAllocNavMesh());
    query_.reset(dtAllocNavMeshQuery());
    if (!mesh_ || !query_) throw NavMeshBuildError("out of memory for the nav mesh");
    const dtStatus added = mesh_->init(owned.get(), tileSize, DT_TILE_FREE_DATA);
    if (dtStatusFailed(added))
        throw NavMeshBuildError(fmt::format("Detour refused the baked tile ({:#x})", added));
    owned.release();  // the mesh frees it now
    if (dtStatusFailed(query_->init(mesh_.get(), kSearchNodes)))
        throw NavMeshBuildError("out of memory for nav mesh queries");
    polygons_.resize(kMaxPathPolygons);
    corners_.resize(static_cast<size_t>(kMaxPathPolygons) * 3);
}

const dtMeshTile* NavMeshData::Tile() const {
    if (!mesh_) return nullptr;
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh_).getTile(0);
    return tile && tile->header ? tile : nullptr;
}

int NavMeshData::polygonCount() const {
    const dtMeshTile* tile = Tile();
    return tile ? tile->header->polyCount : 0;
}

int NavMeshData::AreaOf(dtPolyRef ref) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return poly->getArea();
}

dtQueryFilter NavMeshData::Filter(int areaMask) {
    dtQueryFilter filter;
    // Polygon flags are 1 << area, so the mask is the include set; areas 16..31 do not exist here.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    filter.setAreaCost(NavMesh::kJump, 2.0f);
    return filter;
}

bool NavMeshData::NearestEnd(const glm::vec3& point, const dtQueryFilter& filter, dtPolyRef& ref,
                             glm::vec3& nearest) const {
    const float across = std::max(1.0f, 2.0f * settings_.agentRadius);
    const glm::vec3 extents(across, settings_.agentHeight, across);
    ref = 0;
    const dtStatus status = query_->findNearestPoly(glm::value_ptr(point), glm::value_ptr(extents), &filter,
                                                    &ref, glm::value_ptr(nearest));
    return !dtStatusFailed(status) && ref != 0;
}

bool NavMeshData::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                                NavMeshPath& path) {
    path.ClearCorners();
    if (empty() || !Finite(source) || !Finite(target)) return false;
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef start = 0, end = 0;
    glm::vec3 from, to;
    if (!NearestEnd(source, filter, start, from) || !NearestEnd(target, filter, end, to)) return false;

    int count = 0;
    dtStatus status = query_->findPath(start, end, glm::value_ptr(from), glm::value_ptr(to), &filter,
                                       polygons_.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    bool partial =
        polygons_[static_cast<size_t>(count - 1)] != end || dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (partial) {
        // Towards the reachable point nearest the target.
        glm::vec3 reachable = to;
        query_->closestPointOnPoly(polygons_[static_cast<size_t>(count - 1)], glm::value_ptr(to),
                                   glm::value_ptr(reachable), nullptr);
        to = reachable;
    }

    int corners = 0;
    status = query_->findStraightPath(glm::value_ptr(from), glm::value_ptr(to), polygons_.data(), count,
                                      corners_.data(), nullptr, nullptr, &corners, kMaxPathPolygons, 0);
    if (dtStatusFailed(status) || corners == 0) return false;
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) partial = true;
    for (int i = 0; i < corners; ++i) {
        const float* corner = &corners_[static_cast<size_t>(i) * 3];
        path.corners.emplace_back(corner[0], corner[1], corner[2]);
    }
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshData::SamplePosition(const glm::vec3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    if (empty() || !Finite(point) || !(maxDistance >= 0.0f)) return false;
    const float reach = std::min(maxDistance, kFarthestSample);
    // Detour walks every tile cell a query box spans, so the box is kept to the mesh's own.
    const dtMeshHeader& header = *Tile()->header;
    const glm::vec3 low = glm::max(point - reach, glm::make_vec3(header.bmin));
    const glm::vec3 high = glm::min(point + reach, glm::make_vec3(header.bmax));
    if (glm::any(glm::greaterThan(low, high))) return false;
    const glm::vec3 center = (low + high) * 0.5f, extents = (high - low) * 0.5f;
    const dtQueryFilter filter = Filter(areaMask);
    NearestPointQuery nearest(*query_, point);
    if (dtStatusFailed(
            query_->queryPolygons(glm::value_ptr(center), glm::value_ptr(extents), &filter, &nearest)))
        return false;
    if (!nearest.nearest || nearest.distanceSquared > reach * reach) return false;
    hit.position = nearest.point;
    hit.distance = std::sqrt(nearest.distanceSquared);
    hit.mask = 1 << AreaOf(nearest.nearest);
    hit.hit = true;
    return true;
}

NavMeshTriangulation NavMeshData::Triangulation() const {
    NavMeshTriangulation result;
    const dtMeshTile* tile = Tile();
    if (!tile) return result;
    const dtMeshHeader& header = *tile->header;
    result.vertices.reserve(static_cast<size_t>(header.vertCount));
    for (int i = 0; i < header.vertCount; ++i) {
        const float* v = &tile->verts[i * 3];
        result.vertices.emplace_back(v[0], v[1], v[2]);
    }
    for (int i = 0; i < header.polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        if (poly.getType() != DT_POLYTYPE_GROUND) continue;
        // A fan over the polygon; Detour polygons are convex.
        for (int corner = 2; corner < poly.vertCount; ++corner) {
            result.indices.insert(result.indices.end(),
                                  {poly.verts[0], poly.verts[corner - 1], poly.verts[corner]});
            result.areas.push_back(poly.getArea());
        }
    }
    for (size_t i = 0; i < result.vertices.size(); ++i) {
        result.bounds.min = i ? glm::min(result.bounds.min, result.vertices[i]) : result.vertices[i];
        result.bounds.max = i ? glm::max(result.bounds.max, result.vertices[i]) : result.vertices[i];
    }
    return result;
}

}  // namespace cd
