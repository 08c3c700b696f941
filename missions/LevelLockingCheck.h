#pragma once

#include <cstdint>

#include "platform/runtime/MonoBehaviour.h"

// The lock display of one level button of the challenge level lists. Child 0 marks a completed
// level, child 1 the level to play next, child 2 is the lock overlay.
class LevelLockingCheck : public cd::MonoBehaviour {
  public:
    static constexpr int kCompletedMark = 0;
    static constexpr int kPlayNextMark = 1;
    static constexpr int kLockOverlay = 2;

    int32_t ID = 0;            // the level number, from 1
    int32_t LockingValue = 0;  // the highest unlocked level; the desert set keeps the designer's

    void Start() override;

    // The stored unlocked level of the set on show; the designer's value for a set with no key.
    int UnlockedLevel();
};
