#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

namespace cd {

// One navigation marker as the renderer draws it, in canvas pixels of the 1920x1080 reference
// with the origin at the bottom left.
struct NavMarker {
    Ref<Transform> target;
    bool visible = false;
    bool onScreen = false;  // the target itself is in view
    bool behind = false;    // the target is behind the camera
    glm::vec2 screenPosition{0.0f};
    // While the marker is held on the screen's edge: the unit direction, on screen, from its
    // centre toward the target. Zero while the target is in view.
    glm::vec2 arrowDirection{0.0f};
    float distance = 0.0f;     // metres from the player
    std::string distanceText;  // "125 m"
    int shownMetres = -1;      // what distanceText says, so it is only rebuilt when it changes
};

}  // namespace cd
