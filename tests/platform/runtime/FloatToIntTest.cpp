/*
 * Checks the conversion of doubles to integers by truncating, rounding, flooring and ceiling. One
 * table runs the four modes over the same values for int, and a second test checks truncation for
 * other widths. Results that do not fit are held at the nearest end of the target type, and NaN
 * gives 0 unless the caller names another value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/runtime/FloatToInt.h"

namespace cd {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(FloatToInt, DropsTheFractionAndHoldsNaNAndHugeValuesInRange) {
    struct Case {
        double value;
        int truncated, rounded, floored, ceiled;
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The rows
    // near 2147483647 sit on either side of the limit; ceiling 2147483647.9 would give 2147483648,
    // so it is held at INT32_MAX.
    const Case cases[] = {
        {2.5, 2, 2, 2, 3},
        {3.5, 3, 4, 3, 4},
        {-2.5, -2, -2, -3, -2},
        {-0.4, 0, 0, -1, 0},
        {2147483647.9, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {2147483648.0, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {-2147483648.9, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {1e300, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {-1e300, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {kInfinity, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {-kInfinity, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {kNaN, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatToInt::Truncate(c.value), c.truncated);
        EXPECT_EQ(FloatToInt::Round(c.value), c.rounded);
        EXPECT_EQ(FloatToInt::Floor(c.value), c.floored);
        EXPECT_EQ(FloatToInt::Ceil(c.value), c.ceiled);
    }
    // The second argument replaces 0 as the result for NaN.
    EXPECT_EQ(FloatToInt::Truncate(kNaN, -1), -1);
}

TEST(FloatToInt, EveryWidthSaturatesAtItsOwnEnds) {
    EXPECT_EQ(FloatToInt::Truncate<int16_t>(40000.0), INT16_MAX);
    EXPECT_EQ(FloatToInt::Truncate<int16_t>(-40000.0), INT16_MIN);
    EXPECT_EQ(FloatToInt::Truncate<uint8_t>(-3.0), 0);
    EXPECT_EQ(FloatToInt::Truncate<uint8_t>(255.9), 255);
    // This is 2^63, one more than INT64_MAX, so it must be held back; the negative value on the
    // next line is exactly INT64_MIN and fits.
    EXPECT_EQ(FloatToInt::Truncate<int64_t>(9223372036854775808.0), INT64_MAX);
    EXPECT_EQ(FloatToInt::Truncate<int64_t>(-9223372036854775808.0), INT64_MIN);
    // 2^63 - 1024 is the largest double below 2^63, so it must come through unchanged.
    EXPECT_EQ(FloatToInt::Truncate<int64_t>(9223372036854774784.0), 9223372036854774784LL);
    EXPECT_EQ(FloatToInt::Truncate<uint64_t>(1e20), UINT64_MAX);
    // 2^64 - 2048 is the largest double below 2^64, and it must not be clamped.
    EXPECT_EQ(FloatToInt::Truncate<uint64_t>(18446744073709549568.0), 18446744073709549568ULL);
}

}  // namespace
}  // namespace cd
