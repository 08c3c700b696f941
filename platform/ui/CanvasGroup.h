#pragma once

#include "platform/runtime/Behaviour.h"

namespace cd {

// Fades and switches touch for everything under its object. Nested groups multiply their alpha
// and each can only take away interaction and touch blocking, unless one ignores the groups
// above it. A group that is switched off has no effect.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.0f;          // clamped to 0..1 where it is used
    bool interactable = true;    // buttons, sliders and toggles under it take input
    bool blocksRaycasts = true;  // false: touches pass through everything under it
    bool ignoreParentGroups = false;
};

}  // namespace cd
