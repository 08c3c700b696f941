/*
 * Works out how many screen pixels one canvas unit covers, from a fixed factor or from the
 * screen's size against the reference resolution. Enum names and fields are registered with
 * reflection.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/EnumNames.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

namespace {

// The lambda runs during static initialisation; the constant exists only to trigger it.
[[maybe_unused]] const bool enumNames = [] {
    EnumNames<CanvasScaleMode>::Register({{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                          {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    EnumNames<ScreenMatchMode>::Register({{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                          {"Expand", ScreenMatchMode::Expand},
                                          {"Shrink", ScreenMatchMode::Shrink}});
    return true;
}();

// Also false for NaN and infinity, which keeps the divisions and logarithms below within their
// domain.
bool Usable(float value) {
    return std::isfinite(value) && value > 0.0f;
}

}  // namespace

CD_REFLECT(CanvasScaler) {
    type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
    float scale = 1.0f;
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
        scale = scaleFactor;
    } else if (Usable(screen.x) && Usable(screen.y) && Usable(referenceResolution.x) &&
               Usable(referenceResolution.y)) {
        const float wide = screen.x / referenceResolution.x;
        const float high = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand:
                // The smaller ratio keeps the whole reference area on screen; Shrink takes the
                // larger, so one side may not fit.
                scale = std::min(wide, high);
                break;
            case ScreenMatchMode::Shrink:
                scale = std::max(wide, high);
                break;
            default: {
                // Clamping would let NaN through, so a non-finite match becomes 0 and follows the
                // width.
                const float match =
                    std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f, 0.0f, 1.0f);
                // With wide 2, high 0.5 and match 0.5 the logs 1 and -1 blend to 0, giving scale
                // 1; a plain average would give 1.25.
                scale = std::exp2(std::lerp(std::log2(wide), std::log2(high), match));
            }
        }
    }
    // Catches a zero, negative or non-finite scaleFactor too.
    return Usable(scale) ? scale : 1.0f;
}

}  // namespace cd
