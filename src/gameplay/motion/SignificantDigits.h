#pragma once
#include <cstdint>

// Rounding to a number of significant figures.
class SignificantDigits
{
public:
    // To the nearest (halves away from zero): 123.4 to 2 figures is 120. 0 stays 0.
    static double RoundToSignificantFigures(double num, int32_t n);
    // Up in magnitude: 121 to 2 figures is 130, -121 is -130.
    static double CeilingToSignificantFigures(double num, int32_t n);
};
