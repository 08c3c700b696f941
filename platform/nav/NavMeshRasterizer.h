#pragma once

#include <Recast.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/nav/NavMeshBounds.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshBuildSource.h"

namespace cd {

// Puts build sources into a Recast heightfield.
//
// Boxes are solid: every column a box covers gets one span from its underside to its top, so an
// agent can neither stand inside a box nor walk under one that rests on the ground (rasterising a
// box's faces as triangles would leave an agent-high gap under a 2 m box). Meshes are surfaces,
// rasterised triangle by triangle as Recast does; their front faces wind clockwise seen from the
// front, as the engine's meshes do, and only upward faces no steeper than the agent's slope are
// walkable.
//
// Where spans merge, Recast keeps the area of the higher top, but the larger area id when the
// tops lie within a step of each other or when the span arriving is the lower one. So "Not
// Walkable" sources go in first, under a marker area above every walkable id, and turn plain
// solid afterwards (ClearBlocked): the ground under a blocked box stays blocked, a blocked patch
// flush with the ground blocks it, and a deck more than a step above a blocked pillar stays
// walkable.
class NavMeshRasterizer {
  public:
    // Checks every source and places it in the world; throws NavMeshBuildError naming a bad one.
    NavMeshRasterizer(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings);

    bool empty() const { return boxes_.empty() && meshes_.empty(); }
    // Of all geometry, in world space.
    const NavMeshBounds& bounds() const { return bounds_; }

    void Rasterize(rcContext& context, rcHeightfield& heightfield, int flagMergeThreshold) const;
    // Turns the marker area of "Not Walkable" spans into plain solid.
    static void ClearBlocked(rcHeightfield& heightfield);

    // NavMesh area index <-> Recast area id (0 is Recast's "solid", so ids are one up).
    static unsigned char RecastArea(int area) { return static_cast<unsigned char>(area + 1); }
    static int AreaOf(unsigned char recastArea) { return static_cast<int>(recastArea) - 1; }

  private:
    struct Box {
        glm::mat4 toLocal;
        glm::mat3 normalToWorld;
        glm::vec3 min, max;  // local
        NavMeshBounds world;
        unsigned char area;
        bool blocked;
    };
    struct Mesh {
        std::vector<float> vertices;  // world space, x y z
        std::vector<int> triangles;
        std::vector<unsigned char> areas;
        bool blocked;
    };

    void Add(const NavMeshBuildSource& source);
    void AddBox(const NavMeshBuildSource& source, unsigned char area, bool blocked);
    void AddMesh(const NavMeshBuildSource& source, const std::vector<glm::vec3>& vertices,
                 const std::vector<int>& indices, unsigned char area, bool blocked);
    void Grow(const glm::vec3& point);
    unsigned char SurfaceArea(const glm::vec3& normal, unsigned char area, bool blocked) const;
    void RasterizeBox(rcContext& context, rcHeightfield& heightfield, const Box& box,
                      int flagMergeThreshold) const;
    void RasterizeMesh(rcContext& context, rcHeightfield& heightfield, const Mesh& mesh,
                       int flagMergeThreshold) const;

    float walkableNormalY_;
    std::vector<Box> boxes_;
    std::vector<Mesh> meshes_;
    NavMeshBounds bounds_;
    bool hasBounds_ = false;
};

}  // namespace cd
