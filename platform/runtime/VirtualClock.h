/*
 * A clock that stands still until Advance is called; it starts at zero and throws on a negative
 * step.
 */
#pragma once

#include <stdexcept>

#include "platform/runtime/Clock.h"

namespace cd {

class VirtualClock : public Clock {
  public:
    double Now() const override { return now_; }
    bool IsVirtual() const override { return true; }
    void Advance(double seconds) {
        if (seconds < 0) throw std::invalid_argument("VirtualClock cannot go back in time");
        now_ += seconds;
    }

  private:
    double now_ = 0.0;
};

}  // namespace cd
