#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class CarController;
class Rigidbody;

// A boat: a car controller on water. Its float points, in the boat's own axes, are pushed up by
// how deep each sits below `waterLevel` (the boat's weight is carried when they sit `floatDepth`
// deep on average), damped so it settles instead of bobbing. While its stern is in the water the
// car controller's throttle drives it forward, the brake backwards, and steering turns it as
// far as it moves. Water drag slows it, and more across than along the hull, so it tracks.
class BoatController : public MonoBehaviour {
  public:
    Ref<CarController> controller{"controller"};  // the boat's own when not set
    float waterLevel = 0.0f;
    std::vector<glm::vec3> floatPoints{
        {-0.9f, 0.0f, 2.0f}, {0.9f, 0.0f, 2.0f}, {-0.9f, 0.0f, -2.0f}, {0.9f, 0.0f, -2.0f}};
    float floatDepth = 0.35f;
    float buoyancyDamping = 0.8f;   // of the float points' vertical speed, per second, in g
    float motorForce = 9000.0f;     // N
    float reverseForce = 3500.0f;   // N
    float turnRate = 1.5f;          // rad/s² of turning at full lock and speed
    float maxSpeed = 70.0f;         // km/h
    float waterDrag = 0.4f;         // 1/s along the hull
    float sidewaysDrag = 2.5f;      // 1/s across it
    float angularWaterDrag = 1.5f;  // 1/s

    bool inWater() const { return submerged_ > 0; }
    float speed() const { return speed_; }

    void FixedUpdate() override;

  private:
    void Float(Rigidbody& body);
    void Propel(Rigidbody& body);
    void Drag(Rigidbody& body);

    Ref<Rigidbody> body_;
    int submerged_ = 0;
    bool sternIn_ = false;
    float speed_ = 0.0f;
};

}  // namespace cd
