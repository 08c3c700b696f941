#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "services/VN_AdsCall.h"

namespace Vantor_Mediation {

// A loading overlay that asks for an interstitial each time it is shown, then hides itself and
// runs the callback the last ShowInt left. The steps run on game time.
class LoadingAds : public cd::MonoBehaviour {
  public:
    cd::Ref<VN_AdsCall> handler{"handler"};
    // Kept for every later overlay until ShowInt replaces it.
    static inline VN_AdsCall::AfterLoading Notify;
    bool IsTimeScaled = false;  // hide at once after the request, not a moment later

    void OnEnable() override;
    void ShowInt();
    void ShowNextScreen();
    void DisableLoading();
};

}  // namespace Vantor_Mediation
