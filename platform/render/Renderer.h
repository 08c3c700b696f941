#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/Behaviour.h"

namespace cd {

// Something drawn, with its bounds in the object's own axes. Headless it draws nothing, but
// isVisible still answers from the cameras' views.
class Renderer : public Behaviour {
  public:
    // A box in world space: its centre and three half-edge vectors (the object's axes, scaled).
    struct WorldBox {
        glm::vec3 center;
        glm::vec3 halfX, halfY, halfZ;
    };

    // The bounds used when the renderer has no shape of its own to measure (plain renderers).
    glm::vec3 boundsCenter{0.0f};
    glm::vec3 boundsSize{1.0f};
    bool castShadows = true;
    bool receiveShadows = true;

    // Whether its bounds are at least partly in the view of any enabled camera on an active
    // object, within that camera's culling mask and its layer's cull distance. False while the
    // renderer itself is off.
    bool isVisible() const;

    // The bounds in the object's axes: the mesh's or line's for those that have one.
    virtual void GetLocalBounds(glm::vec3& center, glm::vec3& size) const;
    WorldBox worldBox() const;
};

}  // namespace cd
