/*
 * Registers the image's fields and enum names for reflection, and keeps the fill amount in range.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/EnumNames.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

namespace {

// The variable exists only so that its initialiser registers the names during static
// initialisation.
[[maybe_unused]] const bool enumNames = [] {
    EnumNames<ImageType>::Register({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    EnumNames<FillMethod>::Register({{"Horizontal", FillMethod::Horizontal},
                                     {"Vertical", FillMethod::Vertical},
                                     {"Radial360", FillMethod::Radial360}});
    return true;
}();

}  // namespace

CD_REFLECT(Image) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}

void Image::SetFillAmount(float amount) {
    // Not-a-number is tested first because clamp would let it through. So 1.4 becomes 1 and -0.2
    // becomes 0.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace cd
