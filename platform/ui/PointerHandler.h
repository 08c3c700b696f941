#pragma once

#include "platform/ui/PointerEventData.h"

namespace cd {

// Mixed into a component that takes pointer input: buttons, sliders, toggles, event triggers,
// and game components such as an on-screen steering wheel. A touch goes to the nearest object,
// at or above the graphic it hit, that has an enabled handler; every handler on that object then
// gets the press, its drags, its release (wherever it ends) and, when it ends over the same
// object, the click.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}
    // The pointer came over or left the object (a mouse moving, a finger going down or up).
    virtual void OnPointerEnter(const PointerEventData& /*event*/) {}
    virtual void OnPointerExit(const PointerEventData& /*event*/) {}
};

}  // namespace cd
