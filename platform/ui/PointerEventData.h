#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace cd {

// One pointer event as handlers see it. Positions are screen pixels from the top-left corner.
// Pointer ids below 0 are the mouse, 0 and up are touches.
struct PointerEventData {
    int pointerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // since the last event of this pointer
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    glm::vec2 screenSize{0.0f};
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> hovered;       // the object under the pointer now (the one hit), if any
};

}  // namespace cd
