#pragma once

#include <functional>
#include <string>

#include "platform/mobile/AdError.h"
#include "platform/mobile/AdReward.h"
#include "platform/mobile/AdValue.h"
#include "platform/runtime/Event.h"

namespace cd {

// What every loaded full-screen ad offers: can it show, its life-cycle events, destroy. The kinds
// (InterstitialAd, RewardedAd, RewardedInterstitialAd, AppOpenAd) add their Show.
//
// Events are raised on the main thread, at the frame's async point (after Update); the closed
// event (with the reward and app resume) comes when the ad closes, which a headless run does at
// the end of the frame it opened in. Work that must wait for the next frame goes through
// AdsSdk::RunInNextFrame.
class FullScreenAd {
  public:
    using RewardCallback = std::function<void(const AdReward&)>;

    virtual ~FullScreenAd() = default;

    // False once it has been shown, destroyed or has expired.
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
    // Where the ad came from, for the log.
    virtual std::string GetResponseInfo() const = 0;

    Event<AdValue> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<AdError> OnAdFullScreenContentFailed;

  protected:
    // Shows the ad; the outcome arrives as events. `onReward` is empty for the kinds without one.
    virtual void Present(RewardCallback onReward) = 0;
};

}  // namespace cd
