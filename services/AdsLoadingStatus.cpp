#include "services/AdsLoadingStatus.h"

#include "platform/runtime/EnumNames.h"

namespace Vantor_Mediation {

namespace {

// The console prints and takes the states by name.
[[maybe_unused]] const bool statusNames = [] {
    cd::EnumNames<AdsLoadingStatus>::Register({
        {"NotLoaded", AdsLoadingStatus::NotLoaded},
        {"Loading", AdsLoadingStatus::Loading},
        {"Loaded", AdsLoadingStatus::Loaded},
        {"NoInventory", AdsLoadingStatus::NoInventory},
    });
    return true;
}();

}  // namespace

}  // namespace Vantor_Mediation
