#pragma once

#include "platform/runtime/MonoBehaviour.h"

// Put on a screen that shows the medium banner while it is open, the small one after.
class ShowBanner : public cd::MonoBehaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
};
