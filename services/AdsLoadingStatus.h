#pragma once

#include <cstdint>

namespace Vantor_Mediation {

// Where one ad format stands. The numbers are what scripts and the console pass.
enum class AdsLoadingStatus : std::int32_t {
    NotLoaded = 0,
    Loading = 1,
    Loaded = 2,
    NoInventory = 3,
};

}  // namespace Vantor_Mediation
