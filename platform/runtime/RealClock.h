/*
 * Counts seconds since its own construction on the steady clock, so system time changes don't move
 * it.
 */
#pragma once

#include <chrono>

#include "platform/runtime/Clock.h"

namespace cd {

class RealClock : public Clock {
  public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace cd
