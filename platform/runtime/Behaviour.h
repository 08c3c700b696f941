#pragma once

#include "platform/runtime/Component.h"

namespace cd {

// A component that can be switched on and off. Switching off calls OnDisable and stops Update;
// its timed routines go on.
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsEnabledSelf() const override { return enabled_; }

  private:
    bool enabled_ = true;
};

}  // namespace cd
