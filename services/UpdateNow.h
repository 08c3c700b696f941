#pragma once

#include <string>

#include "platform/runtime/MonoBehaviour.h"

// The button of the forced-update panel: opens this game's page in the device's app store. The
// panel stays up (time scale 0); there is no way back into the game from it.
class UpdateNow : public cd::MonoBehaviour {
  public:
    // The store's app-details address followed by this game's application identifier.
    static constexpr const char* kStorePage = "market://details?id=com.citydrive.game";

    // Setting: the page the button opens; the scene designer may point it at another store build.
    std::string storePage = kStorePage;

    void UpdateButtonClick();
};
