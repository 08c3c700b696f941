#pragma once

#include <glm/glm.hpp>
#include <limits>

#include "platform/runtime/Ref.h"

namespace cd {

class TrafficLane;

// A point on a lane's centre line, as the lane queries give it: on the segment that starts at
// the lane's waypoint `segment`, `along` of the way (0..1) to the next waypoint.
struct LanePoint {
    Ref<TrafficLane> lane;
    int segment = -1;
    float along = 0.0f;
    glm::vec3 position{0.0f};
    float distance = std::numeric_limits<float>::infinity();  // from the position asked about

    // Found: a query on a lane without waypoints, or on no lanes, finds nothing.
    explicit operator bool() const { return segment >= 0; }
};

}  // namespace cd
