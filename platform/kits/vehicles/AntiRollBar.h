#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class CarWheel;
class Rigidbody;

// Ties the suspension of one axle's two wheels: the more one side compresses than the other,
// the harder the bar pulls the light side down and pushes the loaded side up, so the car leans
// less in turns and does not tip over.
class AntiRollBar : public MonoBehaviour {
  public:
    Ref<CarWheel> WheelL{"WheelL"};
    Ref<CarWheel> WheelR{"WheelR"};
    float AntiRoll = 5000.0f;  // N per unit of compression difference

    // The bar's force for one step; a wheel in the air takes none.
    static void Apply(Rigidbody& body, const CarWheel& left, const CarWheel& right, float stiffness);

    void FixedUpdate() override;

  private:
    Ref<Rigidbody> body_;
};

}  // namespace cd
