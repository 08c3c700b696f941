#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class CarController;
class Text;

// The dashboard's readout of the car being driven: speed in km/h, engine revolutions, gear.
// Without a car set it reads the first car whose controller is on (the one the player drives).
class DashboardInputs : public MonoBehaviour {
  public:
    Ref<CarController> carController{"carController"};
    Ref<Text> speedText{"speedText"};
    Ref<Text> gearText{"gearText"};

    float KMH = 0.0f;
    float RPM = 0.0f;
    int Gear = 0;
    bool engineRunning = false;

    void Update() override;

  private:
    void Show();
    int shownSpeed_ = -1;
    int shownGear_ = -1000;  // no gear: the first reading always shows
};

}  // namespace cd
