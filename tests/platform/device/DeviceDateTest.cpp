/*
 * Checks a date source that follows the test world's virtual time plus a shift, and its conversion
 * to and from text. Texts are month first with a 12-hour clock, and Parse returns an empty
 * optional for anything else.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/device/DeviceDate.h"
#include "support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using cd::DeviceDate;

class DeviceDateTest : public ::testing::Test {
  protected:
    // The shift is static state, so it is cleared on both sides of a test. The member w is built
    // before this body and destroyed after the destructor's, so a world exists at both resets.
    DeviceDateTest() { DeviceDate::Reset(); }
    ~DeviceDateTest() override { DeviceDate::Reset(); }
    cd::test::TestWorld w;
};

TEST_F(DeviceDateTest, MovesWithTheVirtualClockAndTheOwnersChanges) {
    const auto start = DeviceDate::Now();
    w.Seconds(90.0);
    EXPECT_EQ(DeviceDate::Now() - start, 90s);
    DeviceDate::Shift(-3600.0);
    EXPECT_EQ(DeviceDate::Now() - start, 90s - 1h);
}

TEST_F(DeviceDateTest, TextsReadBackToTheSecond) {
    // The text holds no fraction of a second, so an unfloored time would not compare equal after
    // parsing.
    const DeviceDate::DateTime now = std::chrono::floor<std::chrono::seconds>(DeviceDate::Now());
    for (const DeviceDate::DateTime when : {now, DeviceDate::DateTime(now + 12h),
                                            DeviceDate::DateTime(now - 24h * 400), DeviceDate::MinValue()}) {
        const auto text = DeviceDate::ToText(when);
        EXPECT_EQ(DeviceDate::Parse(text), when) << text;
    }
    EXPECT_EQ(DeviceDate::ToText(DeviceDate::MinValue()).substr(0, 9), "1/1/0001 ");
}

TEST_F(DeviceDateTest, RefusesWhatIsNotADateText) {
    // Shape alone is not enough: 2/30 is no real day, and with AM or PM the hour must be 1 to 12,
    // which rules out both 13 and 0.
    for (const char* bad :
         {"", "yesterday", "13/1/2026 1:00:00 PM", "2/30/2026 1:00:00 PM", "1/1/2026 13:00:00 PM",
          "1/1/2026 0:00:00 AM", "1/1/2026 1:00:00", "1/1/2026 1:00:00 PM extra", "1/1/2026 1:60:00 AM"})
        EXPECT_FALSE(DeviceDate::Parse(bad).has_value()) << bad;
}

TEST_F(DeviceDateTest, TimeSpansPrintAsTheEngineDoes) {
    using Span = DeviceDate::TimeSpan;
    EXPECT_EQ(cd::Codec<Span>::Print(30min), "00:30:00");
    EXPECT_EQ(cd::Codec<Span>::Print(-(1h + 5s)), "-01:00:05");
    // Whole days move in front of a dot: 26 hours is 1 day and 2 hours.
    EXPECT_EQ(cd::Codec<Span>::Print(26h), "1.02:00:00");
}

}  // namespace
