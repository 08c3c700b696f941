#pragma once

#include <cstdint>

namespace cd {

class Component;

// What a component is to the UI, as bits. The UI walks every object under its canvases each frame;
// this answers from a small table of the concrete types seen, instead of a dynamic_cast for each
// question about each component.
enum UIKind : uint8_t {
    kUIRectTransform = 1 << 0,
    kUICanvas = 1 << 1,
    kUICanvasGroup = 1 << 2,
    kUIGraphic = 1 << 3,
    kUIImage = 1 << 4,
    kUIText = 1 << 5,
    kUISelectable = 1 << 6,
    kUIPointerHandler = 1 << 7,
};

uint8_t UIKindsOf(const Component& component);

}  // namespace cd
