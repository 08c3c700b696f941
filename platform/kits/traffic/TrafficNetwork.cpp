/*
 * Gathers the lanes below this object, joins loose lane ends to nearby lane starts, and finds the
 * lane point nearest to a position. Queries build the lane list on first use and keep it until
 * Rebuild. The joins are written into the lanes themselves, where TrafficLane::Next reads them
 * through exits().
 */
#include "platform/kits/traffic/TrafficNetwork.h"

#include <cmath>

#include "platform/kits/traffic/LaneGeometry.h"
#include "platform/kits/traffic/TrafficLane.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(TrafficNetwork) {
    type.Field("joinDistance", &TrafficNetwork::joinDistance)
        .Field("wrongWayPenalty", &TrafficNetwork::wrongWayPenalty)
        .Op("Rebuild", &TrafficNetwork::Rebuild)
        .Op("laneCount", &TrafficNetwork::laneCount);
}

void TrafficNetwork::Rebuild() {
    built_ = false;
    EnsureBuilt();
}

void TrafficNetwork::EnsureBuilt() {
    if (built_) return;
    built_ = true;
    lanes_ = gameObject().GetComponentsInChildren<TrafficLane>(true);
    // Every lane is refreshed before any is joined, because the joins below compare waypoints of
    // two lanes; clearing the old joins keeps a second build from doubling them.
    for (const Ref<TrafficLane>& ref : lanes_) {
        ref->Rebuild();
        ref->joined_.clear();
    }
    for (const Ref<TrafficLane>& ref : lanes_) {
        TrafficLane& from = *ref;
        if (!from.nextLanes.empty() || from.waypointCount() == 0) continue;
        const glm::vec3 end = from.Waypoint(from.waypointCount() - 1);
        for (const Ref<TrafficLane>& other : lanes_) {
            if (other->waypointCount() == 0) continue;
            // A lane may join itself: a loop drawn as one lane whose end meets its start.
            if (other.get() == &from && from.waypointCount() < 3) continue;
            const glm::vec3 start = other->Waypoint(0);
            // The height limit of 2 m keeps a lane from joining one that starts on a bridge above
            // it.
            if (lane::FlatDistance(end, start) <= joinDistance && std::fabs(end.y - start.y) <= 2.0f)
                from.joined_.push_back(other);
        }
    }
}

const std::vector<Ref<TrafficLane>>& TrafficNetwork::lanes() {
    EnsureBuilt();
    return lanes_;
}

LanePoint TrafficNetwork::Nearest(const glm::vec3& position) {
    EnsureBuilt();
    LanePoint best;
    for (const Ref<TrafficLane>& ref : lanes_) {
        TrafficLane* lane = ref.get();
        if (!lane) continue;
        LanePoint point = lane->Nearest(position);
        if (point && point.distance < best.distance) best = point;
    }
    return best;
}

LanePoint TrafficNetwork::Nearest(const glm::vec3& position, const glm::vec3& heading) {
    EnsureBuilt();
    const glm::vec2 flat = lane::Flat(heading);
    const float length = glm::length(flat);
    // A zero or vertical heading has no direction on the ground, so only distance counts.
    if (length < 1e-4f) return Nearest(position);
    const glm::vec2 h = flat / length;
    LanePoint best;
    float bestScore = INFINITY;
    for (const Ref<TrafficLane>& ref : lanes_) {
        TrafficLane* lane = ref.get();
        if (!lane) continue;
        LanePoint point = lane->Nearest(position);
        if (!point) continue;
        // 0 along the lane, 1 against it.
        const float against = 0.5f * (1.0f - glm::dot(lane::Flat(lane->Direction(point.segment)), h));
        // With a penalty of 20, an oncoming lane 1 m away scores 21 and loses to the car's own
        // side 4 m away, which scores 4. A lane square across the heading gets half the penalty,
        // 10.
        const float score = point.distance + wrongWayPenalty * against;
        if (score < bestScore) {
            bestScore = score;
            best = point;
        }
    }
    return best;
}

bool TrafficNetwork::NextWaypoint(Ref<TrafficLane>& lane, int& index, float pick) {
    return TrafficLane::Next(lane, index, pick);
}

}  // namespace cd
