#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Prefab;
class Rigidbody;
class SimpleTrafficCar;
class TrafficDriver;
class TrafficManager;

// A car of the traffic: the bookkeeping its spawner needs beside the car's simple drive,
// traffic driver and anti-roll bars. The spawner adds it to cars whose template lacks it.
//
// The car is traffic while its simple drive and driver are on; the player taking it over
// switches them off, and from then on the spawner leaves it alone until they are back on. A car
// knocked over, pushed far off its lane or standing at the end of a dead-end lane for
// `recycleDelay` seconds is `stranded`: the spawner takes it back once no camera sees it.
class TrafficCar : public MonoBehaviour {
  public:
    // The box round the car (metres, centred `size.y / 2` above its origin) that cameras are
    // asked about and that spawning keeps clear.
    glm::vec3 size{2.0f, 1.6f, 4.6f};
    float offRoadDistance = 12.0f;  // metres from the lane's centre line
    float knockedOverUp = 0.4f;     // the up axis' height below which it lies on its side or roof
    float recycleDelay = 3.0f;      // seconds

    bool underTraffic() const;
    bool stranded() const { return underTraffic() && strandedTime_ >= recycleDelay; }
    // Whether any enabled camera draws the car's box: its layer in the camera's mask, within
    // the layer's cull distance and in view.
    bool InView() const;
    static bool InViewAt(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& size,
                         int layer);

    Ref<TrafficDriver> driver() const { return driver_; }
    Ref<SimpleTrafficCar> simpleCar() const { return car_; }
    Ref<Rigidbody> body() const { return body_; }

    // The spawner's records: the template it was made from and the manager it drives for.
    std::shared_ptr<Prefab> source;
    Ref<TrafficManager> manager;

    // Puts the car there at rest, or rolling forward at `speed` (m/s), and starts its timers anew.
    void Place(const glm::vec3& position, const glm::quat& rotation, float speed);

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

  private:
    void Find();

    Ref<TrafficDriver> driver_;
    Ref<SimpleTrafficCar> car_;
    Ref<Rigidbody> body_;
    float strandedTime_ = 0.0f;
};

}  // namespace cd
