#pragma once

// Counts Bullet's own allocations (through its allocator hook) in the benchmark program that
// includes this header, from its one source file.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace bench {

inline std::atomic<long long> bulletAllocations{0};

inline void* CountedBulletAlloc(size_t size) {
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
inline void BulletFree(void* memory) {
    std::free(memory);
}
[[maybe_unused]] inline const bool bulletHooked =
    (btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree), true);

}  // namespace bench
