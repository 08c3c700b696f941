#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace cd {

// Float to integer conversions for values that may be NaN, infinite or too large (a position
// gone wrong, a designer's 1e30): converting those directly is undefined behaviour. These give
// `ifNaN` for NaN and the nearest end of the integer's range for values past it, so nothing out of
// range reaches the cast.
class FloatToInt {
  public:
    // Drops the fraction, as a plain conversion does.
    template <class I = int>
    static I Truncate(double value, I ifNaN = 0) {
        static_assert(std::is_integral_v<I>);
        if (std::isnan(value)) return ifNaN;
        // The largest value of a 64-bit integer is not a double: compare against the power of two above it.
        constexpr double kAbove = 2.0 * static_cast<double>(std::numeric_limits<I>::max() / 2 + 1);
        constexpr double kLowest = static_cast<double>(std::numeric_limits<I>::min());
        if (value >= kAbove) return std::numeric_limits<I>::max();
        if (value <= kLowest) return std::numeric_limits<I>::min();
        return static_cast<I>(value);
    }
    // Whole number nearest, halves to even.
    template <class I = int>
    static I Round(double value, I ifNaN = 0) {
        return Truncate<I>(std::nearbyint(value), ifNaN);
    }
    template <class I = int>
    static I Floor(double value, I ifNaN = 0) {
        return Truncate<I>(std::floor(value), ifNaN);
    }
    template <class I = int>
    static I Ceil(double value, I ifNaN = 0) {
        return Truncate<I>(std::ceil(value), ifNaN);
    }
};

}  // namespace cd
