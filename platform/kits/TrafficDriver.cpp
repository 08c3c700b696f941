/*
 * Steers a traffic car along a list of waypoints by writing its throttle, brake and steer inputs
 * each physics step. FixedUpdate first asks Target for the waypoint to head for, then casts a ray
 * ahead; with no target or a blocked road it brakes and goes no further. Otherwise the angle to
 * the target sets the steering, and the steering sets the speed to hold.
 */
#include "platform/kits/TrafficDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/SimpleTrafficCar.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(TrafficDriver) {
    type.Field("car", &TrafficDriver::car)
        .Field("waypoints", &TrafficDriver::waypoints)
        .Field("currentWaypoint", &TrafficDriver::currentWaypoint)
        .Field("loop", &TrafficDriver::loop)
        .Field("cruiseSpeed", &TrafficDriver::cruiseSpeed)
        .Field("reachDistance", &TrafficDriver::reachDistance)
        .Field("lookAhead", &TrafficDriver::lookAhead)
        .Field("sensorHeight", &TrafficDriver::sensorHeight)
        .Field("sensorForward", &TrafficDriver::sensorForward)
        .Field("obstacleLayers", &TrafficDriver::obstacleLayers)
        .Op("blocked", &TrafficDriver::blocked);
}

// Leaves the car braking, since the last throttle and steering written would otherwise stay in its
// fields.
void TrafficDriver::OnDisable() {
    blocked_ = false;
    if (SimpleTrafficCar* driven = car.get()) {
        driven->throttleInput = 0.0f;
        driven->steerInput = 0.0f;
        driven->brakeInput = 1.0f;
    }
}

Transform* TrafficDriver::Target() {
    const int count = static_cast<int>(waypoints.size());
    if (count == 0) return nullptr;
    if (currentWaypoint < 0 || currentWaypoint >= count) currentWaypoint = 0;
    Transform* target = waypoints[static_cast<size_t>(currentWaypoint)].get();
    if (!target) return nullptr;
    glm::vec3 gap = target->position() - transform().position();
    // Height is left out, so a waypoint above or below the road can still be reached.
    gap.y = 0.0f;
    if (glm::length(gap) < reachDistance) {
        // At the end of a route without loop the index stays on the last waypoint, so the car
        // keeps getting no target while it is within reach.
        if (currentWaypoint + 1 < count)
            ++currentWaypoint;
        else if (loop)
            currentWaypoint = 0;
        else
            return nullptr;  // the end of the route: stop there
        target = waypoints[static_cast<size_t>(currentWaypoint)].get();
    }
    return target;
}

bool TrafficDriver::Blocked() const {
    const Transform& t = transform();
    const glm::vec3 from = t.position() + t.up() * sensorHeight + t.forward() * sensorForward;
    RaycastHit hit;
    if (!Physics::Raycast(from, t.forward(), lookAhead, obstacleLayers, hit, QueryTriggerInteraction::Ignore))
        return false;
    const Rigidbody* own = car ? car->GetComponent<Rigidbody>().get() : nullptr;
    // A hit without a rigidbody, such as a wall, blocks; a hit on the car's own body does not.
    return hit.rigidbody().get() == nullptr || hit.rigidbody().get() != own;
}

void TrafficDriver::FixedUpdate() {
    if (!car) car = GetComponent<SimpleTrafficCar>();
    SimpleTrafficCar* driven = car.get();
    if (!driven) return;
    Transform* target = Target();
    blocked_ = target && Blocked();
    if (!target || blocked_) {
        driven->throttleInput = 0.0f;
        driven->brakeInput = 1.0f;
        driven->steerInput = 0.0f;
        return;
    }
    const glm::vec3 local = transform().InverseTransformPoint(target->position());
    const float angle = glm::degrees(std::atan2(local.x, local.z));
    // A target 45 degrees to the side with a maxSteerAngle of 30 gives 1.5, clamped to full lock.
    // The lower bound of 1 avoids dividing by zero.
    const float steer = std::clamp(angle / std::max(driven->maxSteerAngle, 1.0f), -1.0f, 1.0f);
    // Slower into bends, so it keeps to the road.
    const float wanted = cruiseSpeed * (1.0f - 0.5f * std::fabs(steer));
    driven->steerInput = steer;
    if (driven->speed < wanted) {
        driven->throttleInput = 1.0f;
        driven->brakeInput = 0.0f;
    } else {
        driven->throttleInput = 0.0f;
        // Between the wanted speed and 5 km/h above it the car coasts, so it does not switch
        // between throttle and brake around one value.
        driven->brakeInput = driven->speed > wanted + 5.0f ? 0.5f : 0.0f;
    }
}

}  // namespace cd
