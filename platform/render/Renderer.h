#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/Behaviour.h"

namespace cd {

// Something drawn, with its bounds in the object's own axes. Headless it draws nothing, but
// isVisible still answers from the cameras' views.
class Renderer : public Behaviour {
public:
    glm::vec3 boundsCenter{0.0f};
    glm::vec3 boundsSize{1.0f};

    // Whether its bounds are at least partly in the view of any enabled camera on an active
    // object. False while the renderer itself is off.
    bool isVisible() const;
};

}  // namespace cd
