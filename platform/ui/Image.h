#pragma once

#include "platform/runtime/AssetRef.h"
#include "platform/ui/FillMethod.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageType.h"

namespace cd {

// A picture (or a plain coloured rectangle without a sprite) filling its RectTransform. A filled
// image draws only the part given by fillAmount, growing from fillOrigin the way fillMethod says:
// a fuel bar, a loading bar, a radial cool-down.
class Image : public Graphic {
  public:
    AssetRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Kept within 0..1 (a value that is not a number reads as 0).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace cd
