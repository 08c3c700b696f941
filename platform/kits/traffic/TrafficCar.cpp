/*
 * Decides when a traffic car has become useless where it is, and answers whether a camera can see
 * it. Each physics step checks the car's pose and its driver's lane state and runs one timer,
 * which stranded() compares with recycleDelay. The component references must be found first, since
 * underTraffic() is false without them. Place() puts a car at a new pose and restarts the timer.
 */
#include "platform/kits/traffic/TrafficCar.h"

#include "platform/kits/traffic/SimpleTrafficCar.h"
#include "platform/kits/traffic/TrafficDriver.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(TrafficCar) {
    type.Field("size", &TrafficCar::size)
        .Field("offRoadDistance", &TrafficCar::offRoadDistance)
        .Field("knockedOverUp", &TrafficCar::knockedOverUp)
        .Field("recycleDelay", &TrafficCar::recycleDelay)
        .Op("underTraffic", &TrafficCar::underTraffic)
        .Op("stranded", &TrafficCar::stranded)
        .Op("InView", &TrafficCar::InView);
}

// Looks up only references that are still empty, so repeated calls are cheap and a component added
// later is still picked up.
void TrafficCar::Find() {
    if (!driver_) driver_ = GetComponent<TrafficDriver>();
    if (!car_) car_ = GetComponent<SimpleTrafficCar>();
    if (!body_) body_ = GetComponent<Rigidbody>();
}

void TrafficCar::Awake() {
    Find();
}

void TrafficCar::OnEnable() {
    strandedTime_ = 0.0f;
}

bool TrafficCar::underTraffic() const {
    const TrafficDriver* driver = driver_.get();
    const SimpleTrafficCar* car = car_.get();
    return driver && car && driver->isActiveAndEnabled() && car->isActiveAndEnabled();
}

// Static, so a spot can be tested before a car stands there.
bool TrafficCar::InViewAt(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& size,
                          int layer) {
    const glm::vec3 half = size * 0.5f;
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // The origin is at the box's bottom: with a height of 1.6 the centre lies 0.8 along the car's
    // own up axis, so it tilts with the car.
    const glm::vec3 center = position + up * half.y;
    const glm::vec3 halfX = rotation * glm::vec3(half.x, 0.0f, 0.0f);
    const glm::vec3 halfY = up * half.y;
    const glm::vec3 halfZ = rotation * glm::vec3(0.0f, 0.0f, half.z);
    for (const Camera* camera : Camera::enabledCameras())
        if (camera->Draws(layer, center, halfX, halfY, halfZ)) return true;
    return false;
}

bool TrafficCar::InView() const {
    const Transform& t = transform();
    return InViewAt(t.position(), t.rotation(), size, gameObject().layer());
}

void TrafficCar::Place(const glm::vec3& position, const glm::quat& rotation, float speed) {
    Find();
    transform().SetPositionAndRotation(position, rotation);
    if (Rigidbody* rigidbody = body_.get()) {
        // A recycled car keeps the velocity it had when it was put away.
        rigidbody->SetVelocity(rotation * glm::vec3(0.0f, 0.0f, speed));
        rigidbody->SetAngularVelocity(glm::vec3(0.0f));
    }
    strandedTime_ = 0.0f;
}

void TrafficCar::FixedUpdate() {
    if (!underTraffic()) {
        strandedTime_ = 0.0f;
        return;
    }
    const TrafficDriver& driver = *driver_;
    // The up axis' height is the cosine of the tilt: 0.4 means about 66 degrees.
    const bool knockedOver = transform().up().y < knockedOverUp;
    const bool offRoad = driver.onLane() && driver.laneOffset() > offRoadDistance;
    const bool lost = !driver.onLane() && driver.waypoints.empty();
    const bool stuck = driver.routeEnded() && car_->speed < 1.0f;
    // The reasons share one timer: 2 s knocked over followed directly by 1 s off the road makes 3
    // s, but one step without any reason starts it again.
    if (knockedOver || offRoad || lost || stuck)
        strandedTime_ += Time::fixedDeltaTime();
    else
        strandedTime_ = 0.0f;
}

}  // namespace cd
