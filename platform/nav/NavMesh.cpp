/*
 * Forwards static queries to the mesh held by the current world's NavMeshService. Each query
 * fetches the mesh afresh through data(), so it follows a change of world or mesh, and the
 * shared_ptr keeps the mesh alive during the call. With no world, service or mesh, the queries
 * give empty results.
 */
#include "platform/nav/NavMesh.h"

#include <array>

#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshService.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {
// The position is the area index, so the order must match kWalkable, kNotWalkable and kJump.
constexpr std::array<std::string_view, 3> kAreaNames = {"Walkable", "Not Walkable", "Jump"};
}  // namespace

std::shared_ptr<NavMeshData> NavMesh::data() {
    World* world = World::CurrentOrNull();
    NavMeshService* service = world ? world->FindService<NavMeshService>() : nullptr;
    return service ? service->data() : nullptr;
}

bool NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                            NavMeshPath& path) {
    auto mesh = data();
    if (!mesh) {
        // Clears corners left from an earlier query in a reused path.
        path.ClearCorners();
        return false;
    }
    return mesh->CalculatePath(source, target, areaMask, path);
}

bool NavMesh::SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    auto mesh = data();
    if (!mesh) {
        hit = NavMeshHit{};
        return false;
    }
    return mesh->SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

int NavMesh::GetAreaFromName(std::string_view name) {
    // The match is exact, including case.
    for (size_t i = 0; i < kAreaNames.size(); ++i)
        if (kAreaNames[i] == name) return static_cast<int>(i);
    return -1;
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    auto mesh = data();
    return mesh ? mesh->Triangulation() : NavMeshTriangulation{};
}

void NavMesh::RemoveAllNavMeshData() {
    if (World* world = World::CurrentOrNull()) world->Service<NavMeshService>().Set(nullptr);
}

}  // namespace cd
