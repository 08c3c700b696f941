#include <gtest/gtest.h>

#include "platform/device/FrameLimiter.h"

namespace cd {
namespace {

TEST(FrameLimiterTest, PeriodFollowsTheTargetThenVsync) {
    struct Case {
        int target;
        bool vsync;
        double period;
    };
    for (const Case& c : {Case{30, true, 1.0 / 30}, Case{60, false, 1.0 / 60}, Case{-1, true, 0.0},
                          Case{-1, false, 1.0 / FrameLimiter::kDefaultFrameRate}, Case{0, true, 0.0}})
        EXPECT_DOUBLE_EQ(FrameLimiter::PeriodFor(c.target, c.vsync), c.period) << c.target << " " << c.vsync;
}

TEST(FrameLimiterTest, FramesStartOnePeriodApart) {
    FrameLimiter limiter;
    const double period = 0.02;
    // Each frame takes 5 ms; the wait fills the rest of the period.
    double now = 0.0;
    EXPECT_DOUBLE_EQ(limiter.DelayAfterFrame(now + 0.005, period), period);
    now = 0.005 + period;
    for (int i = 0; i < 5; ++i) {
        const double delay = limiter.DelayAfterFrame(now + 0.005, period);
        EXPECT_NEAR(delay, period - 0.005, 1e-9);
        now += 0.005 + delay;
    }
}

TEST(FrameLimiterTest, ALateFrameIsMadeUpAndAStallStartsAfresh) {
    FrameLimiter limiter;
    const double period = 0.02;
    limiter.DelayAfterFrame(0.0, period);  // next frame due at 0.02
    // That frame runs long (till 0.05, past its successor's start at 0.04): the next starts at once...
    EXPECT_DOUBLE_EQ(limiter.DelayAfterFrame(0.05, period), 0.0);
    // ...and the schedule holds: the one after is due at 0.06.
    EXPECT_NEAR(limiter.DelayAfterFrame(0.052, period), 0.008, 1e-9);
    // A long stall: no burst of catch-up frames, the schedule starts again from now.
    EXPECT_DOUBLE_EQ(limiter.DelayAfterFrame(1.0, period), 0.0);
    EXPECT_NEAR(limiter.DelayAfterFrame(1.005, period), 0.015, 1e-9);
}

TEST(FrameLimiterTest, NoPeriodMeansNoWaitAndAChangeRestarts) {
    FrameLimiter limiter;
    EXPECT_EQ(limiter.DelayAfterFrame(0.0, 0.0), 0.0);
    limiter.DelayAfterFrame(0.0, 0.02);
    EXPECT_DOUBLE_EQ(limiter.DelayAfterFrame(0.01, 1.0 / 30), 1.0 / 30) << "a new rate starts a new schedule";
    limiter.Reset();
    EXPECT_DOUBLE_EQ(limiter.DelayAfterFrame(5.0, 1.0 / 30), 1.0 / 30);
}

}  // namespace
}  // namespace cd
