#pragma once

#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "platform/runtime/LayerMask.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Rigidbody;
class TrafficJunction;
class SimpleTrafficCar;
class TrafficLane;
class TrafficNetwork;
class Transform;

// Drives a traffic car at a cruising speed and stops for whatever stands in the road ahead.
//
// On a lane (StartOnLane, JoinNearestLane) it follows the lane's centre line and goes on into
// the lanes after it as it reaches their ends, choosing at random at junctions. It steers for a
// point a speed-dependent distance along the line, keeps to the lanes' speed limits, slows in
// time for bends and the end of a dead-end lane, and keeps its distance to what is ahead, moving
// or not. Re-enabled (after the player drove the car) it finds its lane again through `network`.
//
// Without a lane it drives its `waypoints` (a fixed route), slowing for bends and stopping for
// what blocks it. With neither, the car waits on its brakes.
class TrafficDriver : public MonoBehaviour {
  public:
    Ref<SimpleTrafficCar> car{"car"};  // the car on this object when not set
    std::vector<Ref<Transform>> waypoints;
    int currentWaypoint = 0;
    bool loop = true;
    float cruiseSpeed = 40.0f;   // km/h; a lane's limit caps it
    float reachDistance = 4.0f;  // metres: closer than this, the next waypoint is taken
    float lookAhead = 10.0f;     // metres of road ahead checked for obstacles, at least
    float sensorHeight = 0.6f;
    float sensorForward = 2.4f;  // from the car's origin to its front bumper
    LayerMask obstacleLayers = ~(1 << 2);

    // On lanes.
    Ref<TrafficNetwork> network{"network"};
    float sensorWidth = 1.6f;   // the outer obstacle rays run this far apart
    float stopDistance = 2.5f;  // metres left between the bumper and what it stops for
    float cornerGrip = 4.0f;    // m/s² of side acceleration it takes bends with
    float comfortBrake = 4.0f;  // m/s² it plans to slow down with

    bool blocked() const { return blocked_; }
    // Waiting at a junction for its right of way.
    bool waitingAtJunction() const { return waitingAtJunction_; }

    // Starts along `lane` towards its waypoint `waypoint`, from the waypoint before it (the
    // car's own position for the first one).
    void StartOnLane(TrafficLane& lane, int waypoint);
    // The same from a point on the lane's segment that starts at `segment`.
    void StartOnLaneAt(TrafficLane& lane, int segment, const glm::vec3& from);
    // Onto the nearest lane of `network` running the car's way. False without a network or lanes.
    bool JoinNearestLane();
    void LeaveLane();

    bool onLane() const { return laneMode_ && routeCount_ >= 2; }
    // The lane of the segment the car drives on; empty off the lanes.
    Ref<TrafficLane> lane() const;
    // Metres across the ground from the car to the centre line of the segment it drives on.
    float laneOffset() const { return laneOffset_; }
    // At the end of a dead-end lane: nothing to drive on to.
    bool routeEnded() const { return routeEnded_; }
    // The speed it aims for now, km/h.
    float targetSpeed() const { return targetSpeed_; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    struct RoutePoint {
        glm::vec3 position{0.0f};
        Ref<TrafficLane> lane;
        int index = 0;            // the waypoint on `lane`
        float speedLimit = 0.0f;  // of the segment that ends here, km/h
        // The bend at this point, worked out once the point after it is known: the speed it can
        // be taken at (m/s; the next segment's limit included) and how far before the point it starts.
        float cornerSpeed = INFINITY;
        float cornerLead = 0.0f;
        float length = 0.0f;  // of the segment that ends here, across the ground
    };
    static constexpr int kRouteLength = 16;

    bool Blocked() const;
    Transform* Target();
    void DriveWaypoints(SimpleTrafficCar& driven);

    // Lane driving.
    RoutePoint& Point(int k) { return route_[static_cast<size_t>((routeStart_ + k) % kRouteLength)]; }
    const RoutePoint& Point(int k) const {
        return route_[static_cast<size_t>((routeStart_ + k) % kRouteLength)];
    }
    void Fill();
    void Push(const glm::vec3& position, const Ref<TrafficLane>& lane, int index, float speedLimit);
    void PopFront();
    bool Advance(const glm::vec3& position);
    glm::vec3 AimPoint(const glm::vec3& from, float distance) const;
    float RoadSpeed(const glm::vec3& from) const;                     // m/s
    float ObstacleSpeed(const glm::vec3& aimDirection, float speed);  // m/s
    float JunctionSpeed(const glm::vec3& from, float speed);          // m/s
    void ReleaseJunction();
    void Measure(SimpleTrafficCar& driven);
    void DriveLane(SimpleTrafficCar& driven);
    void Hold(SimpleTrafficCar& driven);

    bool blocked_ = false;
    bool waitingAtJunction_ = false;
    Ref<TrafficJunction> junction_;  // the one whose right of way it holds
    bool insideJunction_ = false;
    Ref<Rigidbody> body_;  // the car's own, which its sensors look past
    std::array<RoutePoint, kRouteLength> route_{};
    int routeStart_ = 0;
    int routeCount_ = 0;
    bool routeEnded_ = false;
    bool rejoin_ = false;
    bool measured_ = false;
    float wheelbase_ = 2.7f;
    float rearAxle_ = -1.35f;  // along the car's forward axis, from its origin
    float laneOffset_ = 0.0f;
    float along_ = 0.0f;  // share of the current segment behind the car
    float targetSpeed_ = 0.0f;
    bool laneMode_ = false;
    bool deadEnd_ = false;  // the route can go no further than its last point
};

}  // namespace cd
