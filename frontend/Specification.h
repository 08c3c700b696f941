#pragma once

#include <cstdint>
#include <vector>

// One vehicle's stat values, one per stat bar, each 0 to 100.
struct Specification {
    std::vector<int32_t> Values;
};
