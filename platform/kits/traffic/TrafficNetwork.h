#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/kits/traffic/LanePoint.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class TrafficLane;

// The roads of an area: every TrafficLane among its descendants (active or not). A lane that
// names no next lanes is joined to the lanes that start within `joinDistance` of its end, so a
// designer only names the exits of junctions where the ends do not meet.
//
// The lanes are gathered on first use and kept; after adding or moving lanes call Rebuild().
class TrafficNetwork : public MonoBehaviour {
  public:
    float joinDistance = 1.0f;  // metres
    // Across a lane's direction of travel a heading counts as this many metres of distance, so a
    // car finds its own side of the road rather than the oncoming lane beside it.
    float wrongWayPenalty = 20.0f;

    void Rebuild();
    const std::vector<Ref<TrafficLane>>& lanes();
    int laneCount() { return static_cast<int>(lanes().size()); }

    // The nearest point on any lane's centre line (distance measured across the ground).
    LanePoint Nearest(const glm::vec3& position);
    // The same, but lanes running against `heading` count as farther by up to wrongWayPenalty.
    // The point's `distance` is still the plain distance.
    LanePoint Nearest(const glm::vec3& position, const glm::vec3& heading);

    // The waypoint after `index` on `lane`, across to an exit lane at its end (`pick` in [0, 1]
    // chooses among several). False at a dead end.
    static bool NextWaypoint(Ref<TrafficLane>& lane, int& index, float pick);

  private:
    void EnsureBuilt();

    std::vector<Ref<TrafficLane>> lanes_;
    bool built_ = false;
};

}  // namespace cd
