#pragma once

#include "platform/mobile/FullScreenAd.h"

namespace cd {

// A loaded interstitial: a full-screen ad between screens of play.
class InterstitialAd : public FullScreenAd {
  public:
    void Show() { Present({}); }
};

}  // namespace cd
