/*
 * Turns a lane's child transforms into a cached list of world positions and answers questions
 * about the path through them. The queries on points and length go through EnsureBuilt, so the
 * first one fills the cache and later ones reuse it until Rebuild. Next steps a lane and index
 * pair along the waypoints and over to an exit lane at the end.
 */
#include "platform/kits/traffic/TrafficLane.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/traffic/LaneGeometry.h"
#include "platform/kits/traffic/TrafficJunction.h"
#include "platform/runtime/FloatToInt.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

TrafficJunction* TrafficLane::junction() {
    // The flag is kept apart from the result so that a lane without a junction does not search its
    // parents again on each call; Rebuild clears it.
    if (!junctionFound_) {
        junctionFound_ = true;
        junction_ = GetComponentInParent<TrafficJunction>();
    }
    return junction_.get();
}

CD_REFLECT(TrafficLane) {
    type.Field("nextLanes", &TrafficLane::nextLanes)
        .Field("speedLimit", &TrafficLane::speedLimit)
        .Field("width", &TrafficLane::width)
        .Op("Rebuild", &TrafficLane::Rebuild)
        .Op("waypointCount", &TrafficLane::waypointCount)
        .Op("length", &TrafficLane::length);
}

void TrafficLane::Rebuild() {
    built_ = false;
    junctionFound_ = false;
    EnsureBuilt();
}

void TrafficLane::EnsureBuilt() {
    if (built_) return;
    built_ = true;
    points_.clear();
    for (const Transform* child : transform().children()) points_.push_back(child->position());
    length_ = 0.0f;
    for (size_t i = 1; i < points_.size(); ++i) length_ += lane::FlatDistance(points_[i - 1], points_[i]);
}

int TrafficLane::waypointCount() {
    EnsureBuilt();
    return static_cast<int>(points_.size());
}

glm::vec3 TrafficLane::Waypoint(int index) {
    EnsureBuilt();
    if (points_.empty()) return transform().position();
    // Out of range indexes land on an end: with 4 points, -1 gives point 0 and 9 gives point 3.
    return points_[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(points_.size()) - 1))];
}

glm::vec3 TrafficLane::Direction(int segment) {
    EnsureBuilt();
    const int count = static_cast<int>(points_.size());
    if (count < 2) return transform().forward();
    // The last point starts no segment, so with 4 points the highest segment is 2.
    const int from = std::clamp(segment, 0, count - 2);
    glm::vec3 d = points_[static_cast<size_t>(from + 1)] - points_[static_cast<size_t>(from)];
    d.y = 0.0f;
    const float length = glm::length(d);
    // Two points on the same spot, or one straight above the other, leave no flat direction to
    // normalise; dividing would give NaN.
    return length > 1e-6f ? d / length : transform().forward();
}

float TrafficLane::length() {
    EnsureBuilt();
    return length_;
}

LanePoint TrafficLane::Nearest(const glm::vec3& position) {
    EnsureBuilt();
    LanePoint best;
    if (points_.empty()) return best;
    best.lane = Ref<TrafficLane>(*this);
    if (points_.size() == 1) {
        best.segment = 0;
        best.position = points_[0];
        best.distance = lane::FlatDistance(position, points_[0]);
        return best;
    }
    float bestDistance2 = INFINITY;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        float distance2 = 0.0f;
        const float t = lane::ProjectOnSegment(position, points_[i], points_[i + 1], distance2);
        // On a tie the earlier segment stays.
        if (distance2 >= bestDistance2) continue;
        bestDistance2 = distance2;
        best.segment = static_cast<int>(i);
        best.along = t;
    }
    const glm::vec3 a = points_[static_cast<size_t>(best.segment)];
    const glm::vec3 b = points_[static_cast<size_t>(best.segment) + 1];
    // The distance is flat, but the point is interpolated in all three axes and so carries the
    // lane's height.
    best.position = a + (b - a) * best.along;
    best.distance = std::sqrt(bestDistance2);
    return best;
}

bool TrafficLane::Next(Ref<TrafficLane>& lane, int& index, float pick) {
    TrafficLane* current = lane.get();
    if (!current) return false;
    if (index + 1 < current->waypointCount()) {
        ++index;
        return true;
    }
    // Exits that are gone or have no waypoints are passed over.
    const auto& exits = current->exits();
    int usable = 0;
    for (const Ref<TrafficLane>& exit : exits)
        if (TrafficLane* next = exit.get(); next && next->waypointCount() > 0) ++usable;
    if (usable == 0) return false;
    // With 3 usable exits, pick 0.5 gives 1.5 and so exit 1; pick 1.0 gives 3, which the min
    // brings back to 2.
    int chosen =
        std::min(FloatToInt::Truncate(std::clamp(pick, 0.0f, 1.0f) * static_cast<float>(usable)), usable - 1);
    for (const Ref<TrafficLane>& exit : exits) {
        TrafficLane* next = exit.get();
        if (!next || next->waypointCount() == 0) continue;
        // Counts down over usable exits only, by the same test as the count above; if the two
        // differed, the choice could run off the end.
        if (chosen-- == 0) {
            lane = exit;
            index = 0;
            return true;
        }
    }
    return false;
}

}  // namespace cd
