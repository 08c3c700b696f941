#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/kits/traffic/LanePoint.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class TrafficJunction;
class TrafficNetwork;

// One-way lane of a road: its child objects are its waypoints, in the order cars drive them.
// At its last waypoint a car goes on to the first waypoint of one of `nextLanes` (a junction
// offers several; a closed loop names itself). A lane with none and no lane joined to it by its
// network is a dead end.
//
// The waypoints' world positions are read on first use and kept: lanes are scenery. Moving them
// at run time needs Rebuild().
class TrafficLane : public MonoBehaviour {
  public:
    std::vector<Ref<TrafficLane>> nextLanes;
    float speedLimit = 50.0f;  // km/h
    float width = 3.5f;        // metres, kerb to kerb of this lane

    void Rebuild();

    // The junction this lane crosses (a TrafficJunction on a parent object), if any.
    TrafficJunction* junction();

    int waypointCount();
    // World position of waypoint `index` (clamped to the lane).
    glm::vec3 Waypoint(int index);
    // Unit direction of travel on the segment starting at `segment` (the last one past the end).
    glm::vec3 Direction(int segment);
    float length();

    // The nearest point of the centre line, measured across the ground (heights are ignored, so
    // a car's origin above the road still lies on it).
    LanePoint Nearest(const glm::vec3& position);

    // The lanes a car may take at the end of this one: nextLanes, else those its network joined.
    const std::vector<Ref<TrafficLane>>& exits() const { return nextLanes.empty() ? joined_ : nextLanes; }
    // The waypoint after `index` on `lane`: the next one on the lane, else the first of an exit
    // (`pick` in [0, 1] chooses among several). False at a dead end; then nothing changes.
    static bool Next(Ref<TrafficLane>& lane, int& index, float pick);

  private:
    friend class TrafficNetwork;
    void EnsureBuilt();

    std::vector<glm::vec3> points_;
    std::vector<Ref<TrafficLane>> joined_;
    float length_ = 0.0f;
    bool built_ = false;
    Ref<TrafficJunction> junction_;
    bool junctionFound_ = false;
};

}  // namespace cd
