#pragma once

#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>
#include <limits>

namespace cd {

// Finds the polygon point nearest a position by straight-line distance among the polygons a
// query box touches. Detour's own findNearestPoly ranks a polygon the point stands over by height
// less the climb, which can pass over a nearer point on a neighbour.
class NearestPointQuery : public dtPolyQuery {
  public:
    NearestPointQuery(const dtNavMeshQuery& query, const glm::vec3& center)
        : query_(query), center_(center) {}

    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override;

    dtPolyRef nearest = 0;
    glm::vec3 point{0.0f};
    float distanceSquared = std::numeric_limits<float>::infinity();

  private:
    const dtNavMeshQuery& query_;
    glm::vec3 center_;
};

}  // namespace cd
