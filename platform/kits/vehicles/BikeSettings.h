#pragma once

#include "platform/runtime/AssetRef.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class GameObject;
class Transform;

// The parts of a bike that the game shows, hides and reads: its main body (what the game sets
// upright when the rider gets off), the rider model, the brake light and brake particles the
// controller switches, and the three engine loops. It sits beside the bike's controller.
class BikeSettings : public MonoBehaviour {
  public:
    Ref<Transform> mainBody{"mainBody"};
    Ref<GameObject> riderModel{"riderModel"};
    Ref<GameObject> firstBrakeLight{"firstBrakeLight"};  // on while braking
    Ref<GameObject> brakeParticles{"brakeParticles"};    // on while braking hard at speed
    AssetRef idleSound;
    AssetRef highSound;
    AssetRef lowSound;
};

}  // namespace cd
