#include "gameplay/motion/SignificantDigits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace
{
// A double read as the decimal it stands for: 15 significant digits, the most a double carries
// faithfully, so 0.14 is the decimal 0.14 and not the binary 0.14000000000000001.
constexpr int32_t DIGITS = 15;

struct Decimal
{
    std::array<int32_t, DIGITS> digits{}; // digits[0] is the leading, non-zero digit
    int32_t pointExponent = 0;            // the value is 0.d0 d1 d2 ... x 10^pointExponent
};

Decimal ToDecimal(double magnitude)
{
    // "d.dddddddddddddde±x": the leading digit, 14 more, and the exponent of the leading digit.
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof(text), magnitude, std::chars_format::scientific, DIGITS - 1);
    Decimal decimal;
    const char* c = text;
    for (int32_t i = 0; i < DIGITS; ++c)
        if (*c != '.')
            decimal.digits[static_cast<size_t>(i++)] = *c - '0';
    const char* exponentText = c + 1; // past the 'e'; from_chars takes a '-' but not a '+'
    if (*exponentText == '+')
        ++exponentText;
    int32_t exponent = 0;
    std::from_chars(exponentText, written.ptr, exponent);
    decimal.pointExponent = exponent + 1;
    return decimal;
}

double FromDecimal(long long mantissa, int32_t exponent)
{
    const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

enum class Direction
{
    NEAREST_AWAY_FROM_ZERO,
    UP_IN_MAGNITUDE,
};

// Keeps n significant figures of |num| in base 10 and returns the double nearest to that decimal.
double ToSignificantFigures(double num, int32_t n, Direction direction)
{
    // More figures than a double carries faithfully: there is nothing to round.
    if (num == 0.0 || !std::isfinite(num) || n > DIGITS)
        return num;
    const Decimal decimal = ToDecimal(std::fabs(num));
    // The kept figures as a whole number, and the first figure dropped.
    long long kept = 0;
    for (int32_t i = 0; i < n; ++i)
        kept = kept * 10 + decimal.digits[static_cast<size_t>(i)];
    bool droppedAny = false;
    for (int32_t i = std::max(n, 0); i < DIGITS; ++i)
        droppedAny = droppedAny || decimal.digits[static_cast<size_t>(i)] != 0;
    // With no figure kept (n <= 0) the first dropped one lies further right than the leading digit.
    const int32_t firstDropped = n >= 0 && n < DIGITS ? decimal.digits[static_cast<size_t>(n)] : 0;
    if (direction == Direction::NEAREST_AWAY_FROM_ZERO ? firstDropped >= 5 : droppedAny)
        ++kept;
    return std::copysign(FromDecimal(kept, decimal.pointExponent - n), num);
}
} // namespace

double SignificantDigits::RoundToSignificantFigures(double num, int32_t n)
{
    return ToSignificantFigures(num, n, Direction::NEAREST_AWAY_FROM_ZERO);
}

double SignificantDigits::CeilingToSignificantFigures(double num, int32_t n)
{
    return ToSignificantFigures(num, n, Direction::UP_IN_MAGNITUDE);
}
