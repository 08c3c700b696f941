#pragma once

#include <vector>

#include "platform/runtime/LayerMask.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class SimpleTrafficCar;
class Transform;

// Drives a traffic car along its waypoints at a cruising speed, slowing for bends and stopping
// for whatever stands in the road ahead. Without waypoints the car waits on its brakes.
class TrafficDriver : public MonoBehaviour {
public:
    Ref<SimpleTrafficCar> car{"car"};  // the car on this object when not set
    std::vector<Ref<Transform>> waypoints;
    int currentWaypoint = 0;
    bool loop = true;
    float cruiseSpeed = 40.0f;     // km/h
    float reachDistance = 4.0f;    // metres: closer than this, the next waypoint is taken
    float lookAhead = 10.0f;       // metres of road ahead checked for obstacles
    float sensorHeight = 0.6f;
    float sensorForward = 2.4f;    // from the car's origin to its front bumper
    LayerMask obstacleLayers = ~(1 << 2);

    bool blocked() const { return blocked_; }

    void OnDisable() override;
    void FixedUpdate() override;

private:
    bool Blocked() const;
    Transform* Target();

    bool blocked_ = false;
};

}  // namespace cd
