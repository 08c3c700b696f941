#pragma once

#include <memory>

namespace cd {

// Recast and Detour objects come from their own allocators and must go back through their own
// free functions: RecastPtr<rcPolyMesh, rcFreePolyMesh>.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* object) const { Free(object); }
};

template <class T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastFree<T, Free>>;

}  // namespace cd
