#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace PXGameplay::Saturating
{
// Money arithmetic that stops at the ends of the 64-bit range instead of wrapping: a designer curve
// or a stored amount at the edge of the range must not turn a price or a balance into its opposite.
inline int64_t Add(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t Subtract(int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t Multiply(int64_t a, int64_t b)
{
    int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

// The fraction dropped. Beyond the range (and for NaN, which a curve only gives when it has run off
// to infinity) the nearest end of the range: a price that cannot be paid rather than a free one.
inline int64_t Truncate(double value)
{
    // 2^63 is exact in a double; every double below it converts without overflow.
    constexpr double LIMIT = 9223372036854775808.0;
    if (std::isnan(value) || value >= LIMIT)
        return std::numeric_limits<int64_t>::max();
    if (value < -LIMIT)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// To the nearest integer, halves to the even neighbour, saturated like Truncate.
inline int64_t RoundHalfToEven(double value)
{
    return Truncate(std::isfinite(value) ? std::nearbyint(value) : value);
}
} // namespace PXGameplay::Saturating
