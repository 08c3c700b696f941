#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"

// A promotion panel that, where the designer asks for it, also opens the review panel each time
// it is shown, until the player has rated.
class PromoAdsRemove : public cd::MonoBehaviour {
  public:
    cd::Ref<cd::GameObject> ReviewPanel{"ReviewPanel"};
    bool isReview = false;  // setting: showing this promotion also opens ReviewPanel

    void OnEnable() override;
};
