#include "platform/device/FrameLimiter.h"

#include <algorithm>

namespace cd {

double FrameLimiter::PeriodFor(int targetFrameRate, bool vsyncOn) {
    if (targetFrameRate > 0) return 1.0 / static_cast<double>(targetFrameRate);
    return vsyncOn ? 0.0 : 1.0 / static_cast<double>(kDefaultFrameRate);
}

double FrameLimiter::DelayAfterFrame(double now, double period) {
    if (!(period > 0.0)) {
        scheduled_ = false;
        return 0.0;
    }
    if (!scheduled_ || period != period_) {
        // The first frame of a schedule: the next one a period from now.
        scheduled_ = true;
        period_ = period;
        nextStart_ = now + period;
        return period;
    }
    nextStart_ += period;
    if (nextStart_ < now - period) nextStart_ = now;
    return std::max(0.0, nextStart_ - now);
}

}  // namespace cd
