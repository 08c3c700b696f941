/*
 * Swaps in the new mesh and counts the version up, null included.
 */
#include "platform/nav/NavMeshService.h"

#include "platform/nav/NavMeshData.h"

namespace cd {

NavMeshService::NavMeshService(World&) {}

void NavMeshService::Set(std::shared_ptr<NavMeshData> data) {
    data_ = std::move(data);
    ++version_;
}

}  // namespace cd
