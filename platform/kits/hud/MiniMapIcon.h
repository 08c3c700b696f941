#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

namespace cd {

// One icon of the minimap as the renderer draws it: where it is on the map and whether it shows.
struct MiniMapIcon {
    Ref<Transform> source;        // what the icon stands for (a road piece, a marker, a destination)
    bool clampToEdge = false;     // kept on the map's border while outside it, so it can still be found
    glm::vec2 mapPosition{0.0f};  // canvas pixels from the map's centre, +x right, +y up the map
    float rotation = 0.0f;        // the source's heading as drawn: degrees clockwise from up
    bool visible = false;
    bool clamped = false;  // held on the border
};

}  // namespace cd
