#pragma once

#include <utility>

#include "platform/mobile/FullScreenAd.h"

namespace cd {

// A loaded rewarded video. The callback is called when the service says the viewer earned the reward: before
// or after the close, depending on the network, and not at all if the viewer skipped it.
class RewardedAd : public FullScreenAd {
  public:
    void Show(RewardCallback onReward) { Present(std::move(onReward)); }
};

}  // namespace cd
