#include "gameplay/motion/SignificantDigits.h"

#include <cmath>

namespace
{
// Scales |num| so that its n significant figures sit before the decimal point, applies `round` and
// scales back. The scale is a whole power of ten, applied by multiplying or dividing by 10^k (exact
// in double up to 10^22), so the result is the double nearest the decimal answer: 0.0567 to one
// figure gives 0.06, not 0.060000000000000005.
template <class Round> double ToSignificantFigures(double num, int32_t n, Round round)
{
    if (num == 0.0)
        return 0.0;
    const double magnitude = std::fabs(num);
    const int32_t exponent = n - static_cast<int32_t>(std::ceil(std::log10(magnitude)));
    double r;
    if (exponent >= 0)
    {
        const double scale = std::pow(10.0, exponent);
        r = round(magnitude * scale) / scale;
    }
    else
    {
        const double scale = std::pow(10.0, -exponent);
        r = round(magnitude / scale) * scale;
    }
    return std::copysign(r, num);
}
} // namespace

double SignificantDigits::RoundToSignificantFigures(double num, int32_t n)
{
    return ToSignificantFigures(num, n, [](double v) { return std::round(v); });
}

double SignificantDigits::CeilingToSignificantFigures(double num, int32_t n)
{
    return ToSignificantFigures(num, n, [](double v) { return std::ceil(v); });
}
