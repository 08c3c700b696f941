#pragma once

#include <string>

#include "platform/mobile/AdError.h"
#include "platform/mobile/AdPosition.h"
#include "platform/mobile/AdRequest.h"
#include "platform/mobile/AdValue.h"
#include "platform/runtime/Event.h"

namespace cd {

// A banner on the screen: made with a unit, a size and a position (AdsSdk::CreateBanner), then
// loaded, shown, hidden and moved. A new view is visible; the game hides it after asking it to
// load. Events are raised on the main thread at the frame's async point.
class BannerView {
  public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(AdPosition position) = 0;
    // Takes the view off the screen for good; a load still under way is dropped.
    virtual void Destroy() = 0;
    virtual std::string GetResponseInfo() const = 0;

    Event<> OnBannerAdLoaded;
    Event<AdError> OnBannerAdLoadFailed;
    Event<AdValue> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
};

}  // namespace cd
