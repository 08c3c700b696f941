/*
 * Turns build sources into world-space boxes and triangle meshes, then writes them as spans into a
 * Recast heightfield. The constructor checks each source and grows the common bounds, so a bad
 * source throws before anything is rasterised. Rasterize runs a blocked pass before a walkable
 * one; boxes go column by column through a line test, meshes through Recast's own triangle
 * rasteriser. Both take their area from SurfaceArea, which applies the slope limit or the blocked
 * marker. ClearBlocked is a separate step for after Rasterize.
 */
#include "platform/nav/NavMeshRasterizer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuildError.h"
#include "platform/runtime/FloatToInt.h"
#include "platform/runtime/Log.h"

namespace cd {

namespace {

// Outranks every walkable area id where spans merge; cleared to solid before filtering.
constexpr unsigned char kBlockedArea = RC_WALKABLE_AREA;

// Rejects NaN as well as infinity; either one would spread through the bounds and the cell
// arithmetic.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::mat4& m) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (!std::isfinite(m[column][row])) return false;
    return true;
}

// Never returns, so the checks that call it need no return of their own before the code that
// relies on them.
[[noreturn]] void Refuse(const NavMeshBuildSource& source, const std::string& what) {
    throw NavMeshBuildError(fmt::format("NavMeshSource on '{}': {}", source.name, what));
}

// Clamping keeps geometry on the far edge inside the grid: offset 5 with cells of 0.5 and a count
// of 10 gives cell 10, which becomes 9. Needs a count of at least 1.
int Cell(float offset, float cellSize, int count) {
    return std::clamp(FloatToInt::Floor(offset / cellSize), 0, count - 1);
}

// Where a vertical line meets a box, in box space: the entry and exit heights and the exit face.
struct ColumnHit {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    glm::vec3 exitNormal{0.0f};
};

// Slab test: each axis narrows the stretch of the line inside the box, and the line hits when
// something is left. The direction is not normalised, so enter and exit stay in the caller's
// units.
bool HitColumn(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& min,
               const glm::vec3& max, ColumnHit& hit) {
    hit = ColumnHit{};
    for (int axis = 0; axis < 3; ++axis) {
        // A line parallel to this pair of faces never crosses them, so it either lies between them
        // for its whole length or misses; dividing would blow up.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return false;
            continue;
        }
        float near = (min[axis] - origin[axis]) / direction[axis];
        float far = (max[axis] - origin[axis]) / direction[axis];
        // The line normally leaves through the max face, whose normal is positive. When it runs
        // against the axis the two swap and it leaves through the min face: from -1 to 1 with
        // direction -1, near is 1 and far is -1, so the exit normal turns negative.
        float farSide = 1.0f;
        if (near > far) {
            std::swap(near, far);
            farSide = -1.0f;
        }
        hit.enter = std::max(hit.enter, near);
        // The nearest exit over the axes is the real one, and its face gives the normal. On a tie
        // at an edge the earlier axis keeps it.
        if (far < hit.exit) {
            hit.exit = far;
            hit.exitNormal = glm::vec3(0.0f);
            hit.exitNormal[axis] = farSide;
        }
    }
    return hit.enter <= hit.exit;
}

}  // namespace

NavMeshRasterizer::NavMeshRasterizer(const std::vector<NavMeshBuildSource>& sources,
                                     const NavMeshBuildSettings& settings)
    : walkableNormalY_(std::cos(glm::radians(settings.agentSlope))) {
    for (const auto& source : sources) Add(source);
}

void NavMeshRasterizer::Add(const NavMeshBuildSource& source) {
    // Must come before RecastArea, which narrows the index to an unsigned char.
    if (source.area < 0 || source.area >= NavMesh::kAreaCount)
        Refuse(source,
               fmt::format("area {} is not a nav mesh area (0..{})", source.area, NavMesh::kAreaCount - 1));
    if (!Finite(source.transform)) Refuse(source, "its transform is not finite");
    // Being blocked travels as a flag beside the area, because SurfaceArea puts the marker in
    // place of the source's own id.
    const bool blocked = source.area == NavMesh::kNotWalkable;
    const unsigned char area = RecastArea(source.area);
    if (source.shape == NavMeshSourceShape::Box)
        AddBox(source, area, blocked);
    else if (source.shape == NavMeshSourceShape::Mesh)
        AddMesh(source, source.vertices, source.indices, area, blocked);
    else
        Refuse(source, fmt::format("shape {} is neither Box nor Mesh", static_cast<int>(source.shape)));
}

void NavMeshRasterizer::AddBox(const NavMeshBuildSource& source, unsigned char area, bool blocked) {
    if (!Finite(source.center)) Refuse(source, "center is not finite");
    // Finiteness is tested first since a NaN compares false with zero and would pass the negative
    // check.
    if (!Finite(source.size) || glm::any(glm::lessThan(source.size, glm::vec3(0.0f))))
        Refuse(source, fmt::format("size ({}, {}, {}) must be finite and not negative", source.size.x,
                                   source.size.y, source.size.z));
    const glm::mat3 linear(source.transform);
    // Looks at the transform alone: a zero in size passes, and such a flat box is still
    // rasterised. The inverses below need this determinant to be non-zero.
    if (std::abs(glm::determinant(linear)) < 1e-12f) {
        // A zero scale flattens the box to nothing that can be stood on or blocks anything.
        Log::Warning(fmt::format("NavMeshSource on '{}': its object has zero scale; the box is left out",
                                 source.name));
        return;
    }
    Box box;
    box.toLocal = glm::inverse(source.transform);
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale. The
    // result is not unit length; SurfaceArea divides by the length.
    box.normalToWorld = glm::transpose(glm::inverse(linear));
    box.min = source.center - source.size * 0.5f;
    box.max = source.center + source.size * 0.5f;
    box.area = area;
    box.blocked = blocked;
    // The three bits of corner pick min or max per axis: 5 is max x, min y, max z. Corner 0 starts
    // the box's world bounds and the others widen them.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                              (corner & 4) ? box.max.z : box.min.z);
        const glm::vec3 world(source.transform * glm::vec4(local, 1.0f));
        box.world.min = corner ? glm::min(box.world.min, world) : world;
        box.world.max = corner ? glm::max(box.world.max, world) : world;
        Grow(world);
    }
    boxes_.push_back(box);
}

void NavMeshRasterizer::AddMesh(const NavMeshBuildSource& source, const std::vector<glm::vec3>& vertices,
                                const std::vector<int>& indices, unsigned char area, bool blocked) {
    if (indices.size() % 3 != 0)
        Refuse(source, fmt::format("indices has {} entries; expected three per triangle", indices.size()));
    // Keeps three floats per vertex within the range of int, which Recast uses for its counts and
    // indices.
    if (vertices.size() > static_cast<size_t>(std::numeric_limits<int>::max() / 3))
        Refuse(source, "vertices has too many entries");
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!Finite(vertices[i])) Refuse(source, fmt::format("vertices item {} is not finite", i));
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size())
            Refuse(source, fmt::format("indices item {} is {}; expected 0..{}", i, indices[i],
                                       static_cast<long long>(vertices.size()) - 1));
    // Without triangles no mesh is stored, so empty() can stay true; bad vertices have been
    // refused by now all the same.
    if (indices.empty()) return;
    Mesh mesh;
    mesh.blocked = blocked;
    mesh.vertices.reserve(vertices.size() * 3);
    std::vector<glm::vec3> world;
    world.reserve(vertices.size());
    for (const auto& vertex : vertices) {
        world.emplace_back(source.transform * glm::vec4(vertex, 1.0f));
        mesh.vertices.insert(mesh.vertices.end(), {world.back().x, world.back().y, world.back().z});
    }
    // Only the vertices a triangle uses count towards the bounds.
    for (int index : indices) Grow(world[static_cast<size_t>(index)]);
    mesh.triangles = indices;
    mesh.areas.reserve(indices.size() / 3);
    for (size_t i = 0; i < indices.size(); i += 3) {
        const glm::vec3& a = world[static_cast<size_t>(indices[i])];
        // The order of the indices decides which way is up: (0,0,0), (0,0,1), (1,0,0) gives
        // (0,1,0), and swapping the last two gives (0,-1,0), which is not walkable.
        const glm::vec3 normal = glm::cross(world[static_cast<size_t>(indices[i + 1])] - a,
                                            world[static_cast<size_t>(indices[i + 2])] - a);
        mesh.areas.push_back(SurfaceArea(normal, area, blocked));
    }
    meshes_.push_back(std::move(mesh));
}

void NavMeshRasterizer::Grow(const glm::vec3& point) {
    // The first point replaces the initial bounds, so they begin at the geometry itself.
    bounds_.min = hasBounds_ ? glm::min(bounds_.min, point) : point;
    bounds_.max = hasBounds_ ? glm::max(bounds_.max, point) : point;
    hasBounds_ = true;
}

unsigned char NavMeshRasterizer::SurfaceArea(const glm::vec3& normal, unsigned char area,
                                             bool blocked) const {
    // Comes before the slope test, so steep and downward blocked surfaces carry the marker too.
    if (blocked) return kBlockedArea;
    const float length = glm::length(normal);
    // A triangle without area has no direction; the negated test also catches NaN.
    if (!(length > 0.0f)) return RC_NULL_AREA;
    // With a slope of 45 degrees the limit is about 0.707: normal (0,2,1) gives 0.894 and keeps
    // its area, (0,1,2) gives 0.447 and becomes plain solid.
    return normal.y / length > walkableNormalY_ ? area : RC_NULL_AREA;
}

void NavMeshRasterizer::Rasterize(rcContext& context, rcHeightfield& heightfield,
                                  int flagMergeThreshold) const {
    // The marker has to stay until both passes are done: a span cleared to 0 earlier would lose
    // its area to any walkable span merging with it.
    for (bool blockedPass : {true, false}) {
        for (const auto& box : boxes_)
            if (box.blocked == blockedPass) RasterizeBox(context, heightfield, box, flagMergeThreshold);
        for (const auto& mesh : meshes_)
            if (mesh.blocked == blockedPass) RasterizeMesh(context, heightfield, mesh, flagMergeThreshold);
    }
}

void NavMeshRasterizer::RasterizeBox(rcContext& context, rcHeightfield& heightfield, const Box& box,
                                     int flagMergeThreshold) const {
    const float cs = heightfield.cs, ch = heightfield.ch;
    const float* origin = heightfield.bmin;
    const int x0 = Cell(box.world.min.x - origin[0], cs, heightfield.width);
    const int x1 = Cell(box.world.max.x - origin[0], cs, heightfield.width);
    const int z0 = Cell(box.world.min.z - origin[2], cs, heightfield.height);
    const int z1 = Cell(box.world.max.z - origin[2], cs, heightfield.height);
    // With w at 0 the translation drops out. As this is world up carried into box space, one unit
    // along it is one unit of world height, also for a scaled or tilted box.
    const glm::vec3 up(box.toLocal * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
    ColumnHit hit;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // The column through the cell's centre, from world height 0: its parameter is the height.
            const glm::vec4 base(origin[0] + (static_cast<float>(x) + 0.5f) * cs, 0.0f,
                                 origin[2] + (static_cast<float>(z) + 0.5f) * cs, 1.0f);
            // The cell range comes from the world bounds, which are larger than a tilted box, so
            // columns whose centre misses the box are dropped here.
            if (!HitColumn(glm::vec3(box.toLocal * base), up, box.min, box.max, hit)) continue;
            const int low =
                std::clamp(FloatToInt::Floor((hit.enter - origin[1]) / ch), 0, RC_SPAN_MAX_HEIGHT);
            // Rounding outwards keeps partly filled cells. A flat box with enter and exit at 1, ch
            // 0.5 and the origin at 0 has low 2 and would have high 2; the lower limit makes it 3,
            // a span one cell thick.
            const int high =
                std::clamp(FloatToInt::Ceil((hit.exit - origin[1]) / ch), low + 1, RC_SPAN_MAX_HEIGHT);
            // The exit face is the top of this column, so one tilted box can be walkable in some
            // columns and too steep in others.
            const unsigned char area = SurfaceArea(box.normalToWorld * hit.exitNormal, box.area, box.blocked);
            if (!rcAddSpan(&context, heightfield, x, z, static_cast<unsigned short>(low),
                           static_cast<unsigned short>(high), area, flagMergeThreshold))
                throw NavMeshBuildError("out of memory while rasterising a box");
        }
    }
}

void NavMeshRasterizer::RasterizeMesh(rcContext& context, rcHeightfield& heightfield, const Mesh& mesh,
                                      int flagMergeThreshold) const {
    // There is one area per triangle, so the size of areas is also the triangle count.
    if (!rcRasterizeTriangles(&context, mesh.vertices.data(), static_cast<int>(mesh.vertices.size() / 3),
                              mesh.triangles.data(), mesh.areas.data(), static_cast<int>(mesh.areas.size()),
                              heightfield, flagMergeThreshold))
        throw NavMeshBuildError("out of memory while rasterising triangles");
}

void NavMeshRasterizer::ClearBlocked(rcHeightfield& heightfield) {
    const int columns = heightfield.width * heightfield.height;
    // Each column is a linked list, so a blocked span beneath a deck is reached as well.
    for (int i = 0; i < columns; ++i)
        for (rcSpan* span = heightfield.spans[i]; span; span = span->next)
            if (span->area == kBlockedArea) span->area = RC_NULL_AREA;
}

}  // namespace cd
