#include "platform/mobile/AdPosition.h"

#include "platform/runtime/EnumNames.h"

namespace cd {

namespace {

// Scene files and the console take a position by name.
[[maybe_unused]] const bool positionNames = [] {
    EnumNames<AdPosition>::Register({
        {"Top", AdPosition::Top},
        {"Bottom", AdPosition::Bottom},
        {"TopLeft", AdPosition::TopLeft},
        {"TopRight", AdPosition::TopRight},
        {"BottomLeft", AdPosition::BottomLeft},
        {"BottomRight", AdPosition::BottomRight},
        {"Center", AdPosition::Center},
    });
    return true;
}();

}  // namespace

}  // namespace cd
