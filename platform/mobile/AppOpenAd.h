#pragma once

#include "platform/mobile/FullScreenAd.h"

namespace cd {

// A loaded app-open ad: shown when the player comes back to the game.
class AppOpenAd : public FullScreenAd {
  public:
    void Show() { Present({}); }
};

}  // namespace cd
