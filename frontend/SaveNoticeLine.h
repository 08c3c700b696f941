#pragma once

#include <string>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Text.h"

// The menu's line that tells the player their progress is not being saved (the save file is
// read-only, locked, from a newer version...), and is empty while it is. It follows the store, so
// a save file that stops or starts working while the menu is up shows at once.
class SaveNoticeLine : public cd::MonoBehaviour {
  public:
    cd::Ref<cd::Text> label{"label"};

    void OnEnable() override;
    void Update() override;

  private:
    void Show();

    std::string shownReason_;
};
