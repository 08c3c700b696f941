/*
 * Owns one baked tile as a Detour mesh with a query object, answers path and nearest-point
 * questions on it, and saves it to or loads it from a file. A path is found by snapping both ends
 * to polygons, searching a corridor of polygons between them and pulling that corridor straight
 * into corners. The query object and the corridor and corner buffers are shared by all calls on
 * one instance, so calls must not overlap. Loading checks the file step by step before Detour sees
 * a byte, then goes through the same constructor as a fresh bake.
 */
#include "platform/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourStatus.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <memory>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuildError.h"
#include "platform/nav/NearestPointQuery.h"
#include "platform/runtime/Log.h"

namespace cd {

namespace {

// The search node pool; when a search uses it up, Detour returns the best path so far, which
// CalculatePath reports as partial.
constexpr int kSearchNodes = 8192;
// Sample distances are capped here; no mesh is that large.
constexpr float kFarthestSample = 1e6f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Tiles are allocated by Detour, so they have to go back through dtFree, not delete.
struct TileFree {
    void operator()(unsigned char* tile) const { dtFree(tile); }
};

// A baked file: this mark, the build settings, the tile's size and checksum, then the tile.
constexpr char kFileMark[8] = {'C', 'D', 'N', 'A', 'V', 0, 0, 1};
// Save's array and Load's assignments must both match this count and share one order. The header
// comes to 8 + 28 + 4 + 8 = 48 bytes.
constexpr size_t kSettingsFloats = 7;
constexpr size_t kFileHeader =
    sizeof(kFileMark) + kSettingsFloats * sizeof(float) + sizeof(uint32_t) + sizeof(uint64_t);
// Small enough for the tile size to fit the int that Detour takes.
constexpr uint32_t kLargestTile = 512u * 1024u * 1024u;

// Save and Load must compute the same sum, so changing either constant makes existing files
// unloadable. The multiplication is meant to wrap around.
uint64_t Checksum(const unsigned char* bytes, size_t size) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// Rounds up to a multiple of 4, as Detour pads each part of a tile: 5 becomes 8 and 8 stays 8.
int Align4(int size) {
    return (size + 3) & ~3;
}

// The size Detour lays the tile out in from its header's counts: a tile whose bytes do not add
// up to it would send Detour's pointers outside the buffer.
bool TileSizeMatches(const unsigned char* tile, size_t size) {
    if (size < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    // Copied out because the bytes may not be aligned for the header type.
    std::memcpy(&h, tile, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    // The cap of 2^24 per count keeps each product below within an int; the sum is taken in long
    // long.
    for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                      h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
        if (count < 0 || count > (1 << 24)) return false;
    const long long expected = static_cast<long long>(Align4(sizeof(dtMeshHeader))) +
                               Align4(static_cast<int>(sizeof(float)) * 3 * h.vertCount) +
                               Align4(static_cast<int>(sizeof(dtPoly)) * h.polyCount) +
                               Align4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount) +
                               Align4(static_cast<int>(sizeof(dtPolyDetail)) * h.detailMeshCount) +
                               Align4(static_cast<int>(sizeof(float)) * 3 * h.detailVertCount) +
                               Align4(4 * h.detailTriCount) +
                               Align4(static_cast<int>(sizeof(dtBVNode)) * h.bvNodeCount) +
                               Align4(static_cast<int>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
    return expected == static_cast<long long>(size);
}

}  // namespace

NavMeshData::NavMeshData(const NavMeshBuildSettings& settings) : settings_(settings) {}

NavMeshData::NavMeshData(const NavMeshBuildSettings& settings, unsigned char* tile, int tileSize)
    : settings_(settings) {
    // Guards the tile until the mesh has taken it, so a throw before then still frees it.
    std::unique_ptr<unsigned char, TileFree> owned(tile);
    mesh_.reset(dtAllocNavMesh());
    query_.reset(dtAllocNavMeshQuery());
    if (!mesh_ || !query_) throw NavMeshBuildError("out of memory for the nav mesh");
    const dtStatus added = mesh_->init(owned.get(), tileSize, DT_TILE_FREE_DATA);
    if (dtStatusFailed(added))
        throw NavMeshBuildError(fmt::format("Detour refused the baked tile ({:#x})", added));
    owned.release();  // the mesh frees it now
    // The query keeps a pointer to the mesh, so the mesh has to outlive it. If this fails, mesh_
    // is destroyed with the unfinished object and frees the tile.
    if (dtStatusFailed(query_->init(mesh_.get(), kSearchNodes)))
        throw NavMeshBuildError("out of memory for nav mesh queries");
    // Working buffers for CalculatePath, sized once so that it need not allocate them per call; a
    // corner takes three floats.
    polygons_.resize(kMaxPathPolygons);
    corners_.resize(static_cast<size_t>(kMaxPathPolygons) * 3);
}

const dtMeshTile* NavMeshData::Tile() const {
    if (!mesh_) return nullptr;
    // The cast picks the public const getTile; the non-const overload is private to Detour. A mesh
    // set up from a single tile keeps it in slot 0.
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
    // An invalid reference reads as area 0. The mesh is dereferenced unchecked, so there must be
    // one.
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return poly->getArea();
}

dtQueryFilter NavMeshData::Filter(int areaMask) {
    dtQueryFilter filter;
    // Polygon flags are 1 << area, so the mask is the include set; areas 16..31 do not exist here.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    // Distance through this area counts double: 10 m of it costs as much as 20 m elsewhere, so a
    // path takes it only when the way round is more than twice as long.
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
    // Detour reports success even when the box holds no polygon, and leaves the reference 0.
    return !dtStatusFailed(status) && ref != 0;
}

bool NavMeshData::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                                NavMeshPath& path) {
    // Cleared before any check, so a failed call never leaves the corners of an earlier path
    // behind.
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
    // The corridor ends elsewhere when the target cannot be reached, when the nodes run out or
    // when the buffer is full.
    bool partial =
        polygons_[static_cast<size_t>(count - 1)] != end || dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (partial) {
        // Towards the reachable point nearest the target.
        glm::vec3 reachable = to;
        query_->closestPointOnPoly(polygons_[static_cast<size_t>(count - 1)], glm::value_ptr(to),
                                   glm::value_ptr(reachable), nullptr);
        // The end must lie on the last polygon of the corridor, or the straight path would aim at
        // a point the corridor does not reach.
        to = reachable;
    }

    int corners = 0;
    // Pulls the path taut through the corridor, so corners remain only at the start, at the turns
    // and at the end. Option 0 adds no extra points where polygon edges are crossed.
    status = query_->findStraightPath(glm::value_ptr(from), glm::value_ptr(to), polygons_.data(), count,
                                      corners_.data(), nullptr, nullptr, &corners, kMaxPathPolygons, 0);
    if (dtStatusFailed(status) || corners == 0) return false;
    // The corners that fitted are still usable, but they stop short of the end.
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
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (empty() || !Finite(point) || !(maxDistance >= 0.0f)) return false;
    const float reach = std::min(maxDistance, kFarthestSample);
    // Detour walks every tile cell a query box spans, so the box is kept to the mesh's own.
    const dtMeshHeader& header = *Tile()->header;
    const glm::vec3 low = glm::max(point - reach, glm::make_vec3(header.bmin));
    const glm::vec3 high = glm::min(point + reach, glm::make_vec3(header.bmax));
    // No overlap means no mesh within reach: a point at x 10 with reach 2 starts at 8, past a mesh
    // that ends at 7.
    if (glm::any(glm::greaterThan(low, high))) return false;
    const glm::vec3 center = (low + high) * 0.5f, extents = (high - low) * 0.5f;
    const dtQueryFilter filter = Filter(areaMask);
    NearestPointQuery nearest(*query_, point);
    if (dtStatusFailed(
            query_->queryPolygons(glm::value_ptr(center), glm::value_ptr(extents), &filter, &nearest)))
        return false;
    // The query covers a box but the distance limit is a sphere: with reach 2, a box corner is
    // about 3.46 away and must not count.
    if (!nearest.nearest || nearest.distanceSquared > reach * reach) return false;
    hit.position = nearest.point;
    hit.distance = std::sqrt(nearest.distanceSquared);
    // Given as a mask bit, in the same form as areaMask: area 3 gives 8.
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
        // Off-mesh connections are links between two points and have no surface to draw.
        if (poly.getType() != DT_POLYTYPE_GROUND) continue;
        // A fan over the polygon; Detour polygons are convex.
        for (int corner = 2; corner < poly.vertCount; ++corner) {
            // All triangles share vertex 0: a polygon of six gives 0 1 2, 0 2 3, 0 3 4 and 0 4 5.
            // One area is stored per triangle, so areas is a third as long as indices.
            result.indices.insert(result.indices.end(),
                                  {poly.verts[0], poly.verts[corner - 1], poly.verts[corner]});
            result.areas.push_back(poly.getArea());
        }
    }
    for (size_t i = 0; i < result.vertices.size(); ++i) {
        // The first vertex starts the box, since starting from the default zero box would always
        // pull the world origin into it.
        result.bounds.min = i ? glm::min(result.bounds.min, result.vertices[i]) : result.vertices[i];
        result.bounds.max = i ? glm::max(result.bounds.max, result.vertices[i]) : result.vertices[i];
    }
    return result;
}

}  // namespace cd

namespace cd {

bool NavMeshData::Save(const std::filesystem::path& file) const {
    const dtMeshTile* tile = Tile();
    if (!tile || !tile->data || tile->dataSize <= 0) {
        Log::Warning("Nav mesh not saved to " + file.string() + ": nothing is baked");
        return false;
    }
    const float settings[kSettingsFloats] = {
        settings_.agentRadius, settings_.agentHeight, settings_.agentClimb,   settings_.agentSlope,
        settings_.voxelSize,   settings_.voxelHeight, settings_.minRegionArea};
    const uint32_t size = static_cast<uint32_t>(tile->dataSize);
    const uint64_t sum = Checksum(tile->data, size);
    std::error_code error;
    // An error here is not reported by itself: if the folder is still missing, opening the file
    // fails, the writes do nothing and the check after them reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(kFileMark, sizeof(kFileMark));
    // Numbers are written in the machine's own byte order and read back the same way.
    out.write(reinterpret_cast<const char*>(settings), sizeof(settings));
    out.write(reinterpret_cast<const char*>(&size), sizeof(size));
    out.write(reinterpret_cast<const char*>(&sum), sizeof(sum));
    out.write(reinterpret_cast<const char*>(tile->data), size);
    if (!out) {
        Log::Error("Nav mesh not saved: cannot write " + file.string());
        return false;
    }
    return true;
}

// Returns null after logging the reason whenever the file is refused.
std::shared_ptr<NavMeshData> NavMeshData::Load(const std::filesystem::path& file) {
    const auto refuse = [&](const std::string& why) -> std::shared_ptr<NavMeshData> {
        Log::Error("Baked nav mesh " + file.string() + " not loaded: " + why);
        return nullptr;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse("no such file");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // The length is tested first, so the fixed-size reads below stay inside the buffer.
    if (bytes.size() < kFileHeader || std::memcmp(bytes.data(), kFileMark, sizeof(kFileMark)) != 0)
        return refuse("not a baked nav mesh");
    float values[kSettingsFloats];
    uint32_t size = 0;
    uint64_t sum = 0;
    const unsigned char* at = bytes.data() + sizeof(kFileMark);
    std::memcpy(values, at, sizeof(values));
    std::memcpy(&size, at + sizeof(values), sizeof(size));
    std::memcpy(&sum, at + sizeof(values) + sizeof(size), sizeof(sum));
    // Has to pass before the checksum, which reads size bytes: a tile of 1000 bytes needs a file
    // of exactly 1048.
    if (size > kLargestTile || bytes.size() != kFileHeader + size) return refuse("its length does not match");
    const unsigned char* payload = bytes.data() + kFileHeader;
    if (Checksum(payload, size) != sum) return refuse("its contents were altered");
    // A matching checksum only shows that the bytes are as they were written; this tests that they
    // form a tile of the layout Detour expects here.
    if (!TileSizeMatches(payload, size)) return refuse("its tile is not one this game bakes");
    NavMeshBuildSettings settings;
    settings.agentRadius = values[0];
    settings.agentHeight = values[1];
    settings.agentClimb = values[2];
    settings.agentSlope = values[3];
    settings.voxelSize = values[4];
    settings.voxelHeight = values[5];
    settings.minRegionArea = values[6];
    // The mesh frees its tile with dtFree, so it needs a copy from Detour's allocator rather than
    // a pointer into the local vector.
    auto* tile = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
    if (!tile) return refuse("out of memory");
    std::memcpy(tile, payload, size);
    try {
        // The constructor owns the tile from here and frees it if it throws.
        return std::make_shared<NavMeshData>(settings, tile, static_cast<int>(size));
    } catch (const NavMeshBuildError& error) {
        return refuse(error.what());
    }
}

}  // namespace cd
