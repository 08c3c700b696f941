#pragma once

#include <cstdint>

#include "platform/runtime/MonoBehaviour.h"

// The lock display of one level button. Each time the button shows, it reads the highest unlocked
// level of the level set in play; a button at or below it loses its lock icon (second child) and
// takes presses. Otherwise it stays as laid out: locked.
class LockingManager_VN : public cd::MonoBehaviour {
  public:
    int32_t ID = 0;            // the button's level number
    int32_t LockingValue = 0;  // highest unlocked level, as read last

    void OnEnable() override;

  private:
    void Unlock();
};
