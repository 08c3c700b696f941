/*
 * Turns source geometry into a Detour tile through the Recast stages: voxels, walkable regions,
 * contours, polygons and a detail mesh for the heights. Each stage reads what the one before it
 * made, so their order is fixed, and one RecastLog runs through them so that a failure can say
 * why. Failures travel as NavMeshBuildError up to Build, which logs them and touches the world's
 * mesh only after a bake has succeeded. Geometry that gives no polygons is not a failure but
 * yields an empty NavMeshData.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <cmath>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuildError.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshRasterizer.h"
#include "platform/nav/NavMeshService.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/RecastLog.h"
#include "platform/nav/RecastPtr.h"
#include "platform/runtime/FloatToInt.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

using Heightfield = RecastPtr<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = RecastPtr<rcContourSet, rcFreeContourSet>;
using PolyMesh = RecastPtr<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// Detour accepts at most six vertices per polygon and refuses a mesh made with more.
constexpr int kVerticesPerPolygon = 6;
// Counted in cells, so its real area changes with voxelSize: at the default sixth of a metre, 400
// cells are about 11 m².
constexpr int kMergeRegionCells = 400;
// Lengths that are whole numbers of cells must not lose or gain a cell to rounding.
constexpr float kCellSlack = 1e-3f;

[[noreturn]] void Fail(const RecastLog& log, const char* step) {
    throw NavMeshBuildError(log.messages().empty() ? fmt::format("{} failed", step)
                                                   : fmt::format("{} failed: {}", step, log.messages()));
}

template <class T>
T Allocated(T made) {
    // Recast's allocators return null when memory runs out, so each result passes through here
    // before it is dereferenced.
    if (!made) throw NavMeshBuildError("out of memory for the bake");
    return made;
}

rcConfig MakeConfig(const NavMeshBuildSettings& settings, const NavMeshBounds& bounds) {
    rcConfig config{};
    config.cs = settings.voxelSize;
    config.ch = settings.voxelHeight;
    config.walkableSlopeAngle = settings.agentSlope;
    // Height and radius round up and climb rounds down, so the mesh never promises more than the
    // agent can do. With the defaults, 2.0 / 0.1 gives 20 cells of height, 0.4 / 0.1 gives 4 of
    // climb and 0.5 / (0.5 / 3) gives 3 of radius; without the slack, a quotient of 3.0000002
    // would round up to 4.
    config.walkableHeight = FloatToInt::Ceil(settings.agentHeight / config.ch - kCellSlack);
    config.walkableClimb = FloatToInt::Floor(settings.agentClimb / config.ch + kCellSlack);
    config.walkableRadius = FloatToInt::Ceil(settings.agentRadius / config.cs - kCellSlack);
    config.maxEdgeLen = FloatToInt::Truncate(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Recast wants this as a number of cells, hence the division by the area of one cell: 2 m² is
    // about 72 cells at the default size.
    config.minRegionArea = FloatToInt::Truncate(settings.minRegionArea / (config.cs * config.cs));
    config.mergeRegionArea = kMergeRegionCells;
    config.maxVertsPerPoly = kVerticesPerPolygon;
    // Height samples lie six cells apart, 1 m by default, and the detail surface may stray from
    // them by one cell height.
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    for (int axis = 0; axis < 3; ++axis) {
        config.bmin[axis] = bounds.min[axis];
        config.bmax[axis] = bounds.max[axis];
    }
    return config;
}

// Checked in double before Recast turns the extent into whole cells, which overflows for absurd sizes.
void CheckSize(const NavMeshBounds& bounds, const NavMeshBuildSettings& settings) {
    const glm::dvec3 extent = glm::dvec3(bounds.max) - glm::dvec3(bounds.min);
    // The added half matches the rounding in rcCalcGridSize. At the default voxelSize a 680 m
    // square gives 4080.5 cells a side, about 16.65 million in all, and passes; a 700 m square
    // gives 4200.5 a side, about 17.6 million, and is refused.
    const double across = extent.x / settings.voxelSize + 0.5, deep = extent.z / settings.voxelSize + 0.5;
    if (across * deep > static_cast<double>(NavMeshBuilder::kMaxCells))
        throw NavMeshBuildError(
            fmt::format("the geometry spans {:.0f} × {:.0f} m, {:.0f} × {:.0f} cells at voxelSize {}, more "
                        "than one bake holds "
                        "({}); use a larger voxelSize",
                        extent.x, extent.z, across, deep, settings.voxelSize, NavMeshBuilder::kMaxCells));
    // Recast stores span heights in a limited number of bits, 8191 cells at most, which is about
    // 819 m at the default voxelHeight.
    if (extent.y / settings.voxelHeight > RC_SPAN_MAX_HEIGHT)
        throw NavMeshBuildError(
            fmt::format("the geometry is {:.0f} m high, more than one bake holds ({:.0f} m)", extent.y,
                        RC_SPAN_MAX_HEIGHT * settings.voxelHeight));
}

Heightfield Rasterize(RecastLog& log, const rcConfig& config, const NavMeshRasterizer& geometry) {
    Heightfield solid = Allocated(Heightfield(rcAllocHeightfield()));
    if (!rcCreateHeightfield(&log, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                             config.ch))
        Fail(log, "rcCreateHeightfield");
    geometry.Rasterize(log, *solid, config.walkableClimb);
    // This filter lets a low unwalkable span take the walkable area below it; while blocked spans
    // still carry their marker it leaves them alone, so they turn solid only after it.
    rcFilterLowHangingWalkableObstacles(&log, config.walkableClimb, *solid);
    NavMeshRasterizer::ClearBlocked(*solid);
    // Both filters take walkable marks away: the first from spans beside a drop deeper than the
    // climb, the second from spans with too little headroom for the agent.
    rcFilterLedgeSpans(&log, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&log, config.walkableHeight, *solid);
    return solid;
}

// Keeps the open space above the solid spans and splits its walkable part into regions.
CompactHeightfield Partition(RecastLog& log, const rcConfig& config, rcHeightfield& solid) {
    CompactHeightfield compact = Allocated(CompactHeightfield(rcAllocCompactHeightfield()));
    if (!rcBuildCompactHeightfield(&log, config.walkableHeight, config.walkableClimb, solid, *compact))
        Fail(log, "rcBuildCompactHeightfield");
    // Shrinking the walkable area by the agent's radius lets paths treat the agent as a point:
    // wherever its centre may go, its body fits. It comes before the regions so that they are
    // built from the shrunken area.
    if (!rcErodeWalkableArea(&log, config.walkableRadius, *compact)) Fail(log, "rcErodeWalkableArea");
    // rcBuildRegions grows its regions from this distance field, so the field must exist first.
    if (!rcBuildDistanceField(&log, *compact)) Fail(log, "rcBuildDistanceField");
    // The border size is 0 because the whole bake is a single tile with no neighbours to overlap.
    if (!rcBuildRegions(&log, *compact, 0, config.minRegionArea, config.mergeRegionArea))
        Fail(log, "rcBuildRegions");
    return compact;
}

// Traces the region outlines, simplifies them and cuts them into convex polygons; the contours are
// needed only in between and are freed on return.
PolyMesh Polygons(RecastLog& log, const rcConfig& config, rcCompactHeightfield& compact) {
    ContourSet contours = Allocated(ContourSet(rcAllocContourSet()));
    if (!rcBuildContours(&log, compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
        Fail(log, "rcBuildContours");
    PolyMesh polygons = Allocated(PolyMesh(rcAllocPolyMesh()));
    if (!rcBuildPolyMesh(&log, *contours, config.maxVertsPerPoly, *polygons)) Fail(log, "rcBuildPolyMesh");
    return polygons;
}

// Polygon areas become NavMesh area indices and their flags 1 << area, which query masks select.
void LabelAreas(rcPolyMesh& polygons) {
    for (int i = 0; i < polygons.npolys; ++i) {
        const int area = NavMeshRasterizer::AreaOf(polygons.areas[i]);
        // An area outside the known range gets flags 0, which no query mask can match, so such a
        // polygon is never walked on. Area 3, for example, gets flags 8.
        const bool known = area >= 0 && area < NavMesh::kAreaCount;
        polygons.areas[i] = static_cast<unsigned char>(known ? area : 0);
        polygons.flags[i] = static_cast<unsigned short>(known ? 1u << area : 0u);
    }
}

std::shared_ptr<NavMeshData> Tile(const NavMeshBuildSettings& settings, const rcConfig& config,
                                  const rcPolyMesh& polygons, const rcPolyMeshDetail& detail) {
    // Zeroed first, so the fields not set below, such as the off-mesh connections, count as none.
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // These three are in metres, unlike the cell counts that rcConfig holds for the same limits.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    for (int axis = 0; axis < 3; ++axis) {
        params.bmin[axis] = polygons.bmin[axis];
        params.bmax[axis] = polygons.bmax[axis];
    }
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* tile = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tile, &tileSize)) {
        // Detour only answers false, so the likeliest cause is worked out afterwards: its vertex
        // indices are 16 bits wide.
        if (polygons.nverts >= 0xffff)
            throw NavMeshBuildError(fmt::format(
                "the mesh has {} vertices, more than one tile holds (65534); use a larger voxelSize",
                polygons.nverts));
        throw NavMeshBuildError("dtCreateNavMeshData failed");
    }
    // The buffer comes from Detour's allocator, and the NavMeshData takes it over.
    return std::make_shared<NavMeshData>(settings, tile, tileSize);
}

}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(
    const NavMeshBuildSettings& settings, const std::vector<NavMeshBuildSource>& sources) {
    if (const std::string problem = settings.Problem(); !problem.empty())
        throw NavMeshBuildError("bad settings: " + problem);
    const NavMeshRasterizer geometry(sources, settings);
    if (geometry.empty()) return std::make_shared<NavMeshData>(settings);
    // Must come before rcCalcGridSize, which converts the extent to int.
    CheckSize(geometry.bounds(), settings);
    rcConfig config = MakeConfig(settings, geometry.bounds());
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // Geometry thinner than half a cell rounds to no cells: 0.05 m at the default size is 0.3 +
    // 0.5, cut to 0.
    if (config.width < 1 || config.height < 1) return std::make_shared<NavMeshData>(settings);

    RecastLog log;
    Heightfield solid = Rasterize(log, config, geometry);
    CompactHeightfield compact = Partition(log, config, *solid);
    // The compact field holds its own copy of what later stages need, so the voxels are freed
    // early to lower the peak memory use.
    solid.reset();
    PolyMesh polygons = Polygons(log, config, *compact);
    // Detour refuses a mesh without polygons, so this case has to leave as an empty result before
    // Tile.
    if (polygons->npolys == 0) return std::make_shared<NavMeshData>(settings);
    LabelAreas(*polygons);
    PolyMeshDetail detail = Allocated(PolyMeshDetail(rcAllocPolyMeshDetail()));
    // The detail mesh takes its heights from the compact field, which therefore has to live until
    // here.
    if (!rcBuildPolyMeshDetail(&log, *polygons, *compact, config.detailSampleDist,
                               config.detailSampleMaxError, *detail))
        Fail(log, "rcBuildPolyMeshDetail");
    return Tile(settings, config, *polygons, *detail);
}

std::vector<NavMeshBuildSource> NavMeshBuilder::CollectSources() {
    std::vector<NavMeshBuildSource> sources;
    for (const auto& source : World::Current().FindObjectsOfType<NavMeshSource>())
        if (source->enabled()) sources.push_back(source->ToBuildSource());
    return sources;
}

bool NavMeshBuilder::Build(const NavMeshBuildSettings& settings) {
    std::shared_ptr<NavMeshData> data;
    try {
        // Collecting is inside the try as well, so a source that throws NavMeshBuildError also
        // leaves the old mesh in place; other exceptions pass through to the caller.
        data = BuildNavMeshData(settings, CollectSources());
    } catch (const NavMeshBuildError& error) {
        Log::Error(fmt::format("Nav mesh bake failed: {}; the previous nav mesh stays", error.what()));
        return false;
    }
    // An empty result is set too and replaces the previous mesh, and Build still returns true.
    World::Current().Service<NavMeshService>().Set(data);
    if (data->empty())
        Log::Warning("Nav mesh bake found nothing walkable; the world has no nav mesh now");
    else
        Log::Info(fmt::format("Nav mesh baked: {} polygons", data->polygonCount()));
    return true;
}

}  // namespace cd
