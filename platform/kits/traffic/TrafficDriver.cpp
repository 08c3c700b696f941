#include "platform/kits/traffic/TrafficDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/traffic/LaneGeometry.h"
#include "platform/kits/traffic/SimpleTrafficCar.h"
#include "platform/kits/traffic/TrafficJunction.h"
#include "platform/kits/traffic/TrafficLane.h"
#include "platform/kits/traffic/TrafficNetwork.h"
#include "platform/kits/vehicles/CarWheel.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Random.h"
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
        .Field("network", &TrafficDriver::network)
        .Field("sensorWidth", &TrafficDriver::sensorWidth)
        .Field("stopDistance", &TrafficDriver::stopDistance)
        .Field("cornerGrip", &TrafficDriver::cornerGrip)
        .Field("comfortBrake", &TrafficDriver::comfortBrake)
        .Op("blocked", &TrafficDriver::blocked)
        .Op("waitingAtJunction", &TrafficDriver::waitingAtJunction)
        .Op("JoinNearestLane", &TrafficDriver::JoinNearestLane)
        .Op("LeaveLane", &TrafficDriver::LeaveLane)
        .Op("onLane", &TrafficDriver::onLane)
        .Op("laneOffset", &TrafficDriver::laneOffset)
        .Op("routeEnded", &TrafficDriver::routeEnded)
        .Op("targetSpeed", &TrafficDriver::targetSpeed);
}

namespace {
constexpr float kKmh = 3.6f;
// Steering aims this far along the lane, plus a share of the speed: far enough to stay steady,
// near enough to keep to the line in bends.
constexpr float kAimBase = 3.0f;      // metres
constexpr float kAimPerSpeed = 0.3f;  // seconds
// What it keeps to the car ahead on top of stopDistance: a short time gap.
constexpr float kHeadway = 0.6f;  // seconds
constexpr float kMaxSensorRange = 50.0f;
// Beyond this from its route after being switched back on, the car looks for its lane again.
constexpr float kRejoinDistance = 4.0f;
// A car this close to the end of a dead-end lane has arrived.
constexpr float kEndReached = 3.0f;
// A car asks a junction for its turn this far before it, on top of its braking distance, and
// waits with its bumper this far short of the junction's first lane point.
constexpr float kJunctionAskMargin = 8.0f;
constexpr float kJunctionStopMargin = 0.5f;
}  // namespace

void TrafficDriver::OnEnable() {
    rejoin_ = true;
}

void TrafficDriver::OnDisable() {
    blocked_ = false;
    ReleaseJunction();
    if (SimpleTrafficCar* driven = car.get()) {
        driven->throttleInput = 0.0f;
        driven->steerInput = 0.0f;
        driven->brakeInput = 1.0f;
    }
}

// --- a fixed route of waypoints ---

Transform* TrafficDriver::Target() {
    const int count = static_cast<int>(waypoints.size());
    if (count == 0) return nullptr;
    if (currentWaypoint < 0 || currentWaypoint >= count) currentWaypoint = 0;
    Transform* target = waypoints[static_cast<size_t>(currentWaypoint)].get();
    if (!target) return nullptr;
    glm::vec3 gap = target->position() - transform().position();
    gap.y = 0.0f;
    if (glm::length(gap) < reachDistance) {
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
    return hit.rigidbody().get() == nullptr || hit.rigidbody().get() != own;
}

void TrafficDriver::DriveWaypoints(SimpleTrafficCar& driven) {
    Transform* target = Target();
    blocked_ = target && Blocked();
    if (!target || blocked_) {
        Hold(driven);
        return;
    }
    const glm::vec3 local = transform().InverseTransformPoint(target->position());
    const float angle = glm::degrees(std::atan2(local.x, local.z));
    const float steer = std::clamp(angle / std::max(driven.maxSteerAngle, 1.0f), -1.0f, 1.0f);
    // Slower into bends, so it keeps to the road.
    const float wanted = cruiseSpeed * (1.0f - 0.5f * std::fabs(steer));
    targetSpeed_ = wanted;
    driven.steerInput = steer;
    if (driven.speed < wanted) {
        driven.throttleInput = 1.0f;
        driven.brakeInput = 0.0f;
    } else {
        driven.throttleInput = 0.0f;
        driven.brakeInput = driven.speed > wanted + 5.0f ? 0.5f : 0.0f;
    }
}

void TrafficDriver::Hold(SimpleTrafficCar& driven) {
    targetSpeed_ = 0.0f;
    driven.throttleInput = 0.0f;
    driven.brakeInput = 1.0f;
    driven.steerInput = 0.0f;
}

// --- lanes ---

void TrafficDriver::StartOnLane(TrafficLane& lane, int waypoint) {
    const int count = lane.waypointCount();
    const int index = std::clamp(waypoint, 0, std::max(count - 1, 0));
    const glm::vec3 from = index > 0 ? lane.Waypoint(index - 1) : transform().position();
    StartOnLaneAt(lane, index - 1, from);
}

void TrafficDriver::StartOnLaneAt(TrafficLane& lane, int segment, const glm::vec3& from) {
    ReleaseJunction();
    laneMode_ = true;
    deadEnd_ = false;
    routeEnded_ = false;
    rejoin_ = false;
    blocked_ = false;
    routeStart_ = 0;
    routeCount_ = 0;
    Push(from, Ref<TrafficLane>(lane), segment, lane.speedLimit);
    Fill();
    laneOffset_ = lane::FlatDistance(transform().position(), from);
}

bool TrafficDriver::JoinNearestLane() {
    TrafficNetwork* roads = network.get();
    if (!roads) return false;
    const LanePoint point = roads->Nearest(transform().position(), transform().forward());
    if (!point) return false;
    StartOnLaneAt(*point.lane, point.segment, point.position);
    return true;
}

void TrafficDriver::LeaveLane() {
    ReleaseJunction();
    laneMode_ = false;
    routeCount_ = 0;
    deadEnd_ = routeEnded_ = false;
    for (RoutePoint& point : route_) point.lane.Reset();
}

Ref<TrafficLane> TrafficDriver::lane() const {
    if (!onLane()) return Ref<TrafficLane>();
    return Point(1).lane;
}

void TrafficDriver::Fill() {
    // Bounded: lanes whose waypoints all sit on one spot would otherwise keep it busy.
    for (int guard = 0; routeCount_ < kRouteLength && guard < 4 * kRouteLength; ++guard) {
        RoutePoint& last = Point(routeCount_ - 1);
        TrafficLane* on = last.lane.get();
        if (!on) {
            deadEnd_ = true;
            return;
        }
        Ref<TrafficLane> lane = last.lane;
        int index = last.index;
        const bool atEnd = index + 1 >= on->waypointCount();
        // The random source is drawn only where there is a choice.
        const float pick = atEnd && on->exits().size() > 1 ? Random::Value() : 0.0f;
        if (!TrafficLane::Next(lane, index, pick)) {
            deadEnd_ = true;
            return;
        }
        const glm::vec3 position = lane->Waypoint(index);
        if (lane::FlatDistance(position, last.position) < 0.05f) {
            // Lanes drawn end to start share the point: one point, on the lane ahead.
            last.lane = lane;
            last.index = index;
            continue;
        }
        Push(position, lane, index, lane->speedLimit);
    }
}

void TrafficDriver::Push(const glm::vec3& position, const Ref<TrafficLane>& lane, int index,
                         float speedLimit) {
    RoutePoint& next = Point(routeCount_);
    next.position = position;
    next.lane = lane;
    next.index = index;
    next.speedLimit = speedLimit;
    next.cornerSpeed = INFINITY;
    next.cornerLead = 0.0f;
    next.length = routeCount_ > 0 ? lane::FlatDistance(Point(routeCount_ - 1).position, position) : 0.0f;
    ++routeCount_;
    if (routeCount_ < 3) return;
    // The point before this one now has both its segments: the bend there.
    RoutePoint& corner = Point(routeCount_ - 2);
    const glm::vec2 in = lane::Flat(corner.position) - lane::Flat(Point(routeCount_ - 3).position);
    const glm::vec2 out = lane::Flat(position) - lane::Flat(corner.position);
    corner.cornerSpeed = speedLimit / kKmh;
    corner.cornerLead = 0.0f;
    const float inLength = corner.length, outLength = next.length;
    if (inLength <= 1e-3f || outLength <= 1e-3f) return;
    const float turn = std::acos(std::clamp(glm::dot(in, out) / (inLength * outLength), -1.0f, 1.0f));
    if (turn <= glm::radians(2.0f)) return;
    // The arc the car drives round the point, tangent to both segments.
    corner.cornerLead = std::min(0.5f * std::min(inLength, outLength), 10.0f);
    const float radius = corner.cornerLead / std::tan(0.5f * std::min(turn, glm::radians(170.0f)));
    corner.cornerSpeed = std::min(corner.cornerSpeed, std::sqrt(std::max(cornerGrip, 0.1f) * radius));
}

void TrafficDriver::PopFront() {
    Point(0).lane.Reset();
    routeStart_ = (routeStart_ + 1) % kRouteLength;
    --routeCount_;
}

bool TrafficDriver::Advance(const glm::vec3& position) {
    for (int guard = 0; guard < kRouteLength && routeCount_ >= 2; ++guard) {
        const glm::vec3& a = Point(0).position;
        const glm::vec3& b = Point(1).position;
        const glm::vec2 ab = lane::Flat(b) - lane::Flat(a);
        const float length2 = glm::dot(ab, ab);
        const float t = length2 > 1e-8f ? glm::dot(lane::Flat(position) - lane::Flat(a), ab) / length2 : 1.0f;
        bool passed = t >= 1.0f;
        if (!passed && routeCount_ >= 3) {
            // Cutting a bend, the car can be done with a segment before it passes its end.
            float here = 0.0f, ahead = 0.0f;
            lane::ProjectOnSegment(position, a, b, here);
            const float onNext = lane::ProjectOnSegment(position, b, Point(2).position, ahead);
            passed = onNext > 0.0f && ahead < here;
        }
        if (!passed) break;
        PopFront();
        Fill();
    }
    if (routeCount_ < 2) {
        laneOffset_ = routeCount_ == 1 ? lane::FlatDistance(position, Point(0).position) : 0.0f;
        along_ = 1.0f;
        return false;
    }
    float distance2 = 0.0f;
    along_ = lane::ProjectOnSegment(position, Point(0).position, Point(1).position, distance2);
    laneOffset_ = std::sqrt(distance2);
    return true;
}

glm::vec3 TrafficDriver::AimPoint(const glm::vec3& from, float distance) const {
    glm::vec3 at = from;
    float left = distance;
    for (int k = 1; k < routeCount_; ++k) {
        const glm::vec3& next = Point(k).position;
        const float step = lane::FlatDistance(at, next);
        if (step >= left) return at + (next - at) * (left / step);
        left -= step;
        at = next;
    }
    if (deadEnd_ || routeCount_ < 2) return at;
    // The route known so far is shorter than the aim: carry on straight past its last point.
    const glm::vec3 last = Point(routeCount_ - 1).position - Point(routeCount_ - 2).position;
    const float length = lane::FlatDistance(glm::vec3(0.0f), last);
    return length > 1e-4f ? at + last * (left / length) : at;
}

float TrafficDriver::RoadSpeed(const glm::vec3& from) const {
    const float cruise = std::max(cruiseSpeed, 0.0f) / kKmh;
    const float brake = std::max(comfortBrake, 0.1f);
    float allowed = std::min(cruise, Point(1).speedLimit / kKmh);
    // Bends farther than it takes to slow down from cruising speed ask for nothing yet.
    const float horizon = cruise * cruise / (2.0f * brake) + 10.0f;
    float ahead = lane::FlatDistance(from, Point(1).position);  // to the point looked at
    for (int k = 1; k < routeCount_ && ahead < horizon; ++k) {
        const RoutePoint& point = Point(k);
        if (k + 1 >= routeCount_) {
            if (deadEnd_) allowed = std::min(allowed, std::sqrt(2.0f * brake * std::max(0.0f, ahead - 1.0f)));
            break;
        }
        const float corner = std::min(point.cornerSpeed, cruise);
        allowed = std::min(
            allowed, std::sqrt(corner * corner + 2.0f * brake * std::max(0.0f, ahead - point.cornerLead)));
        ahead += Point(k + 1).length;
    }
    return allowed;
}

float TrafficDriver::ObstacleSpeed(const glm::vec3& aimDirection, float speed) {
    const Transform& t = transform();
    const glm::vec3 origin = t.position() + t.up() * sensorHeight + t.forward() * sensorForward;
    const float brake = std::max(comfortBrake, 0.1f);
    const float range =
        std::min(std::max(lookAhead, speed * speed / (2.0f * brake) + stopDistance + kHeadway * speed + 4.0f),
                 kMaxSensorRange);
    const glm::vec3 side = glm::vec3(aimDirection.z, 0.0f, -aimDirection.x) * (0.5f * sensorWidth);
    const Rigidbody* own = body_.get();
    float nearest = INFINITY;
    glm::vec3 obstacleVelocity(0.0f);
    RaycastHit hit;
    for (const float offset : {0.0f, -1.0f, 1.0f}) {
        if (offset != 0.0f && sensorWidth <= 0.0f) break;
        if (!Physics::Raycast(origin + side * offset, aimDirection, range, obstacleLayers, hit,
                              QueryTriggerInteraction::Ignore))
            continue;
        const Rigidbody* body = hit.rigidbody().get();
        if (body && body == own) continue;
        if (hit.distance >= nearest) continue;
        nearest = hit.distance;
        obstacleVelocity = body ? body->velocity() : glm::vec3(0.0f);
    }
    if (nearest == INFINITY) return INFINITY;
    const float away = std::max(0.0f, glm::dot(obstacleVelocity, aimDirection));
    const float gap = nearest - stopDistance - kHeadway * std::min(speed, away);
    if (gap <= 0.0f) return std::max(0.0f, away + gap);
    return std::sqrt(away * away + 2.0f * brake * gap);
}

void TrafficDriver::ReleaseJunction() {
    if (TrafficJunction* held = junction_.get()) held->Leave(*this);
    junction_.Reset();
    insideJunction_ = false;
    waitingAtJunction_ = false;
}

float TrafficDriver::JunctionSpeed(const glm::vec3& from, float speed) {
    waitingAtJunction_ = false;
    // The segment driven on is on the lane of its start point (where lanes meet, that point is
    // the lane ahead's first).
    TrafficLane* current = Point(0).lane.get();
    TrafficJunction* here = current ? current->junction() : nullptr;
    if (junction_) {
        if (here == junction_.get())
            insideJunction_ = true;
        else if (insideJunction_)
            ReleaseJunction();  // through and out the other side
    }
    if (here && !junction_) {
        // Put down inside a junction (a fresh car): it is there, so it counts.
        here->Enter(*this, nullptr);
        junction_ = Ref<TrafficJunction>(*here);
        insideJunction_ = true;
    }
    const float brake = std::max(comfortBrake, 0.1f);
    const float askAt = speed * speed / (2.0f * brake) + kJunctionAskMargin + sensorForward;
    float ahead = lane::FlatDistance(from, Point(1).position);
    for (int k = 1; k < routeCount_ && ahead <= askAt;
         ahead += (k + 1 < routeCount_ ? Point(k + 1).length : 0.0f), ++k) {
        TrafficLane* lane = Point(k).lane.get();
        TrafficJunction* next = lane ? lane->junction() : nullptr;
        if (!next || next == here) continue;
        if (next == junction_.get()) return INFINITY;
        // One junction at a time: ask for the next once out of the last.
        const bool asked = !junction_ && next->Request(*this, Point(k - 1).lane.get());
        if (asked) {
            junction_ = Ref<TrafficJunction>(*next);
            insideJunction_ = false;
            return INFINITY;
        }
        waitingAtJunction_ = true;
        return std::sqrt(2.0f * brake * std::max(0.0f, ahead - sensorForward - kJunctionStopMargin));
    }
    return INFINITY;
}

void TrafficDriver::Measure(SimpleTrafficCar& driven) {
    measured_ = true;
    body_ = driven.GetComponent<Rigidbody>();
    const CarWheel* front = driven.FrontLeftWheel.get();
    const CarWheel* rear = driven.RearLeftWheel.get();
    if (!front || !rear) return;
    const float frontZ = transform().InverseTransformPoint(front->transform().position()).z;
    const float rearZ = transform().InverseTransformPoint(rear->transform().position()).z;
    if (frontZ - rearZ > 0.5f) {
        wheelbase_ = frontZ - rearZ;
        rearAxle_ = rearZ;
    }
}

void TrafficDriver::DriveLane(SimpleTrafficCar& driven) {
    const Transform& t = transform();
    const glm::vec3 position = t.position();
    if (!Advance(position)) {
        routeEnded_ = deadEnd_;
        blocked_ = false;
        Hold(driven);
        return;
    }
    if (!measured_) Measure(driven);
    const glm::vec3 a = Point(0).position, b = Point(1).position;
    const glm::vec3 onLine = a + (b - a) * along_;
    const float speed = std::fabs(driven.forwardSpeed) / kKmh;

    // Steering: pure pursuit of a point ahead on the centre line, from the rear axle.
    const glm::vec3 aim = AimPoint(onLine, kAimBase + kAimPerSpeed * speed);
    const glm::vec3 local = t.InverseTransformPoint(aim);
    const float x = local.x, z = local.z - rearAxle_;
    const float maxSteer = std::max(driven.maxSteerAngle, 1.0f);
    float steerAngle = x >= 0.0f ? maxSteer : -maxSteer;  // the aim is behind: full lock towards it
    if (z > 0.5f) {
        const float curvature = 2.0f * x / (x * x + z * z);
        const float angle = std::atan(curvature * wheelbase_);
        steerAngle = glm::degrees(angle);
    }
    driven.steerInput = std::clamp(steerAngle / maxSteer, -1.0f, 1.0f);

    // Speed: the road's (limits, bends, a dead end) unless something ahead asks for less.
    glm::vec3 look = aim - position;
    look.y = 0.0f;
    const float lookLength = glm::length(look);
    glm::vec3 forward = t.forward();
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 sense = lookLength > 1e-3f ? look / lookLength : forward;
    // Sideways rays at a tight bend would find the houses on the corner.
    if (glm::dot(sense, forward) < 0.7f) sense = glm::normalize(forward + sense);
    const float road = std::min(RoadSpeed(onLine), JunctionSpeed(onLine, speed));
    const float obstacle = ObstacleSpeed(sense, speed);
    blocked_ = obstacle < road;
    const float wanted = std::min(road, obstacle) * kKmh;
    targetSpeed_ = wanted;
    routeEnded_ = deadEnd_ && lane::FlatDistance(position, Point(routeCount_ - 1).position) < kEndReached;

    const float kmh = driven.speed;
    // Rolling backwards (pushed, or thrown back by a crash): stop before driving on.
    if (driven.forwardSpeed < -2.0f || (wanted < 0.5f && kmh < 2.0f)) {
        driven.throttleInput = 0.0f;
        driven.brakeInput = 1.0f;
        return;
    }
    const float error = wanted - kmh;
    if (error >= 0.0f) {
        driven.throttleInput = std::clamp(error / 5.0f, 0.0f, 1.0f);
        driven.brakeInput = 0.0f;
    } else {
        driven.throttleInput = 0.0f;
        driven.brakeInput = error > -1.5f ? 0.0f : std::clamp((-error - 1.5f) / 10.0f, 0.0f, 1.0f);
    }
}

void TrafficDriver::FixedUpdate() {
    if (!car) car = GetComponent<SimpleTrafficCar>();
    SimpleTrafficCar* driven = car.get();
    if (!driven) return;
    if (rejoin_) {
        // Back from the player (or a fresh car with only a network): onto the lane it stands on.
        rejoin_ = false;
        if (network && waypoints.empty()) {
            if (!laneMode_ || !Advance(transform().position()) || laneOffset_ > kRejoinDistance)
                JoinNearestLane();
        }
    }
    if (laneMode_)
        DriveLane(*driven);
    else
        DriveWaypoints(*driven);
}

}  // namespace cd
