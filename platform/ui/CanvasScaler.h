#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/Behaviour.h"
#include "platform/ui/CanvasScaleMode.h"
#include "platform/ui/ScreenMatchMode.h"

namespace cd {

// Sets how many screen pixels one canvas unit is, on a root screen-space canvas. Laid out
// against the reference resolution (1920×1080 landscape), the UI keeps its proportions on any
// screen: matchWidthOrHeight 0 follows the width, 1 the height, between them a blend (taken on a
// log scale, so that doubling one side and halving the other cancel out). Without a scaler, or
// while it is off, a canvas unit is a pixel.
class CanvasScaler : public Behaviour {
  public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // for ConstantPixelSize
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit on a screen of this size; a usable value (above zero) even
    // for nonsense settings or an empty screen.
    float ScaleFor(glm::vec2 screenSize) const;
};

}  // namespace cd
