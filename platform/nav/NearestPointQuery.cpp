/*
 * Keeps the best point so far across the batches Detour passes to process, so each search needs a
 * fresh object.
 */
#include "platform/nav/NearestPointQuery.h"

#include <DetourStatus.h>

#include <glm/gtc/type_ptr.hpp>

namespace cd {

void NearestPointQuery::process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) {
    for (int i = 0; i < count; ++i) {
        glm::vec3 closest;
        if (dtStatusFailed(query_.closestPointOnPoly(refs[i], glm::value_ptr(center_),
                                                     glm::value_ptr(closest), nullptr)))
            continue;
        const glm::vec3 offset = closest - center_;
        const float d2 = glm::dot(offset, offset);
        // The infinite start lets the first polygon in; on equal distances the earlier one stays.
        // If none succeeds, nearest remains 0.
        if (d2 < distanceSquared) {
            distanceSquared = d2;
            nearest = refs[i];
            point = closest;
        }
    }
}

}  // namespace cd
