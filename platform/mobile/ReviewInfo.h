#pragma once

#include <cstdint>

namespace cd {

// The ticket a review-flow request hands out; launching the flow takes it, once.
struct ReviewInfo {
    uint64_t ticket = 0;
};

}  // namespace cd
