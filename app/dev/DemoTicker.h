#pragma once

#include "app/dev/DemoLight.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"

// The demo scene's lamp: amber when it starts, green `delay` seconds of game time later, when it
// also shows the `reveal` object. It shows a timed routine at work.
class DemoTicker : public cd::MonoBehaviour {
  public:
    float delay = 2.0f;
    DemoLight light = DemoLight::Red;
    cd::Ref<cd::GameObject> reveal{"reveal"};

    void Start() override;

  private:
    cd::Routine TurnGreen();
};
