#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

// Ad operations for buttons. Each does nothing when no ad facade is in the scene.
class showAD : public cd::MonoBehaviour {
  public:
    cd::Ref<cd::GameObject> reward{"reward"};  // shown when a rewarded ad started here pays out

    void showBanner();
    void loadInter();
    void showInt();
    void showReward();
    void bigBanner();
    void rewardDone();
};
