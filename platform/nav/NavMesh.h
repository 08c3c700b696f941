#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string_view>

#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavMeshTriangulation.h"

namespace cd {

class NavMeshData;

// Queries on the current world's baked nav mesh (NavMeshBuilder::Build makes it). Without a
// baked mesh every query finds nothing; none of them throws.
//
// Areas are indices as on the engine: 0 "Walkable", 1 "Not Walkable", 2 "Jump" (twice the cost),
// and masks are 1 << area. Detour keeps 16 area flags a polygon, so areas run 0..15.
class NavMesh {
  public:
    static constexpr int AllAreas = -1;
    static constexpr int kWalkable = 0;
    static constexpr int kNotWalkable = 1;
    static constexpr int kJump = 2;
    static constexpr int kAreaCount = 16;

    // A path from the mesh point nearest `source` to the one nearest `target` (each looked for
    // within about an agent's size). True with PathComplete, or PathPartial when the target
    // cannot be reached (its corners then end at the reachable point nearest it); false with
    // PathInvalid and no corners when either end is off the mesh or there is no mesh.
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                              NavMeshPath& path);
    // The mesh point nearest `sourcePosition` not further than `maxDistance` (straight-line).
    static bool SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
    // The area index with that name, or -1.
    static int GetAreaFromName(std::string_view name);
    static NavMeshTriangulation CalculateTriangulation();
    static void RemoveAllNavMeshData();

    // The current world's baked mesh; null when there is none or no world is running.
    static std::shared_ptr<NavMeshData> data();
};

}  // namespace cd
