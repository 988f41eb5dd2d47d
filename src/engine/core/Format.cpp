/*
 * Turns numbers, booleans and text into strings by a pattern such as "N2" or "#,##0.00", and fills
 * templates such as "{0,8:F2}". Composite parses the template and calls Value for each item; Value
 * settles text, booleans and non-finite numbers itself, then tries the one-letter formats and
 * hands other patterns to Custom. Except in hexadecimal, a number becomes a Decimal, is rounded
 * there by RoundAt, and only then is split into integer and fraction digits. The current culture
 * is the only mutable state kept between calls; a refused pattern or template throws
 * std::invalid_argument.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

// Rounding: display formats ("F", "N", "P", "E", "G" with a precision, custom patterns) round halves
// away from zero, as the common numeric formatting does: 0.125 with "F2" is "0.13", -2.5 with "F0"
// is "-3". (The halves-to-even rule is for the economy's float to int conversions, not for text.)
//
// Digits of a double: formats that cut digits work from its 15 significant digits, so 2.345 with
// "F2" is "2.35" (its binary value, 2.34499999..., is noise below the 15th digit). A float works from
// its shortest round-trip digits (at most 9): 0.1f stays 0.1 and 16777216f keeps every digit.
// Integers are exact at all 64 bits. "G"/"R"/no format give a real's shortest round-trip form.
// A result that shows as zero has no minus sign.

namespace Engine
{
namespace
{
// A double is cut to this many significant digits before display rounding, unless "G" asks for
// more.
constexpr int DOUBLE_DISPLAY_DIGITS = 15;
constexpr int DOUBLE_GENERAL_DIGITS = 15; // "G": exponent form above this many integer digits
// The same limit for a float: 1e7f needs 8 integer digits and prints as 1E+07, while 1234567f
// prints in full.
constexpr int FLOAT_GENERAL_DIGITS = 7;
// Also keeps FromReal within its buffer: 999 significant digits, a point and an exponent fit in
// 1100 characters.
constexpr int MAX_PRECISION = 999;
// This and MAX_ALIGNMENT are checked after every digit read, so the running int cannot overflow:
// it is refused at 9999999 or below.
constexpr int MAX_INDEX = 1000000;
constexpr int MAX_ALIGNMENT = 1000000;

// A decimal number: 0.digits × 10^scale. No leading or trailing zeros in digits; zero has none.
struct Decimal
{
    // 1234.5 is "12345" with scale 4; 0.05 is "5" with scale -1. A positive scale is thus the
    // number of integer digits.
    std::string digits;
    int scale = 0;
    // May be set on a zero, from -0.0 or from a negative value rounded away; Sign hides it then.
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
};

[[noreturn]] void Fail(const std::string& message)
{
    throw std::invalid_argument("Format: " + message);
}

// Restores the invariant after digits were written or cut. The scale stays while digits remain,
// because they stand after the point: 0.1200 × 10^4 and 0.12 × 10^4 are both 1200.
void StripTrailingZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
    {
        d.digits.pop_back();
    }
    if (d.digits.empty())
    {
        d.scale = 0;
    }
}

// Exact for all 64 bits, as the value never passes through a double. The scale is taken before the
// zeros are stripped: 1200 becomes "12" with scale 4.
Decimal FromMagnitude(uint64_t magnitude, bool negative)
{
    Decimal d;
    d.negative = negative;
    if (magnitude != 0)
    {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
        d.digits.assign(buffer, end);
        d.scale = static_cast<int>(d.digits.size());
        StripTrailingZeros(d);
    }
    return d;
}

// significantDigits 0 means the shortest form that reads back as the same float or double.
Decimal FromReal(double value, bool isFloat, int significantDigits)
{
    // The value must be finite: the parsing below relies on the exponent marker, which "inf" and
    // "nan" lack. Value turns those away earlier.
    char buffer[1100];
    std::to_chars_result result;
    const double magnitude = std::fabs(value);
    if (isFloat)
    {
        // The shortest digits depend on the type: 0.1f printed as a double would give
        // 0.10000000149011612, so the value is narrowed back first.
        const float f = static_cast<float>(magnitude);
        // In scientific form the precision counts the digits after the point and one more stands
        // before it, hence significantDigits - 1.
        result = significantDigits == 0
                     ? std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::scientific)
                     : std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::scientific,
                                     significantDigits - 1);
    }
    else
    {
        result = significantDigits == 0
                     ? std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific)
                     : std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                     significantDigits - 1);
    }
    Decimal d;
    d.negative = std::signbit(value);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
    {
        if (c != '.')
        {
            d.digits += c;
        }
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
    std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // Scientific text has one digit before the point and a Decimal has none, so the scale is one
    // higher: 1.25e+02 is 0.125 × 10^3.
    d.scale = exponent + 1;
    if (d.digits.find_first_not_of('0') == std::string::npos)
    {
        d.digits.clear();
    }
    StripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundAt(Decimal& d, int keep)
{
    if (d.IsZero() || keep >= static_cast<int>(d.digits.size()))
    {
        return;
    }
    // The first dropped place is then a zero ahead of the digits, so nothing can round up: 0.004
    // with "F1" has scale -2 and keep -1.
    if (keep < 0)
    {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    // The first dropped digit alone decides, and since the digits hold the magnitude this rounds
    // away from zero. With keep 0, as for 0.6 and "F0", no digits stay and the carry below
    // supplies the 1.
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up)
    {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
        {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        // The carry ran off the front: 9.96 kept to two digits goes from "99" to "00", then to
        // "100" with scale 2, which is 10.
        if (i < 0)
        {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        }
        else
        {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    StripTrailingZeros(d);
}

bool IsInteger(const FormatArg& arg)
{
    return arg.GetKind() == FormatArg::Kind::Signed || arg.GetKind() == FormatArg::Kind::Unsigned;
}

// Numbers that are neither integers nor of this kind are read from Real() as doubles.
bool IsFloat(const FormatArg& arg)
{
    return arg.GetKind() == FormatArg::Kind::Float;
}

Decimal IntegerDecimal(const FormatArg& arg)
{
    if (arg.GetKind() == FormatArg::Kind::Unsigned)
    {
        return FromMagnitude(arg.Unsigned(), false);
    }
    const int64_t value = arg.Signed();
    // Through unsigned arithmetic so the most negative value has a magnitude too.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return FromMagnitude(magnitude, value < 0);
}

// The digits the display formats round from (see the top of the file).
Decimal DisplayDecimal(const FormatArg& arg)
{
    if (IsInteger(arg))
    {
        return IntegerDecimal(arg);
    }
    // Cutting a float at 15 digits would show its binary noise, 0.100000001490116 for 0.1f, so its
    // shortest digits are used instead.
    return IsFloat(arg) ? FromReal(arg.Real(), true, 0) : FromReal(arg.Real(), false, DOUBLE_DISPLAY_DIGITS);
}

// Call this after rounding: -0.004 with "F2" has lost its digits by then and prints as 0.00.
std::string Sign(const Decimal& d)
{
    return d.negative && !d.IsZero() ? "-" : "";
}

// The integer digits of d ("" below one), left-padded with zeros to minDigits.
std::string IntegerDigits(const Decimal& d, int minDigits)
{
    std::string digits;
    if (d.scale > 0)
    {
        // Stripped zeros come back here: 1200 is "12" with scale 4, so two zeros are appended.
        const size_t count = static_cast<size_t>(d.scale);
        digits = d.digits.substr(0, std::min(count, d.digits.size()));
        digits.append(count - digits.size(), '0');
    }
    if (static_cast<int>(digits.size()) < minDigits)
    {
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    }
    return digits;
}

// The fraction digits of d, without trailing zeros.
std::string FractionDigits(const Decimal& d)
{
    if (d.IsZero())
    {
        return {};
    }
    // A scale at or past the last digit means a whole number and no fraction. A negative scale
    // counts the zeros right after the point: "5" with scale -1 gives "05".
    if (d.scale >= 0)
    {
        const size_t scale = static_cast<size_t>(d.scale);
        return scale < d.digits.size() ? d.digits.substr(scale) : std::string();
    }
    return std::string(static_cast<size_t>(-d.scale), '0') + d.digits;
}

// Expects bare digits without a sign, and puts a separator wherever a multiple of three digits
// remains: 1234567 becomes 1,234,567.
std::string Grouped(const std::string& digits, const std::string& separator)
{
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i)
    {
        out += digits[i];
        const size_t remaining = n - i - 1;
        if (remaining > 0 && remaining % 3 == 0)
        {
            out += separator;
        }
    }
    return out;
}

// Fixed point with exactly `decimals` fraction digits: "F" and "N".
std::string FixedPoint(Decimal d, int decimals, bool grouping, const Culture& culture)
{
    // Integer digits plus decimals is how many digits to keep. They are split only after rounding,
    // as a carry can add an integer digit: 999.996 with "N2" is 1,000.00.
    RoundAt(d, d.scale + decimals);
    std::string integer = IntegerDigits(d, 1);
    std::string out = Sign(d) + (grouping ? Grouped(integer, culture.groupSeparator) : integer);
    if (decimals > 0)
    {
        std::string fraction = FractionDigits(d);
        // RoundAt left at most `decimals` fraction digits, so this pads and never cuts.
        fraction.resize(static_cast<size_t>(decimals), '0');
        out += culture.decimalSeparator + fraction;
    }
    return out;
}

std::string ExponentText(int exponent, bool alwaysSign, int minDigits)
{
    std::string out = exponent < 0 ? "-" : alwaysSign ? "+" : "";
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits)
    {
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    }
    return out + digits;
}

// "E": d.ddddddE+ddd.
std::string Exponential(Decimal d, int decimals, char letter, const Culture& culture)
{
    // One digit stands before the point, hence decimals + 1. The exponent is read after rounding
    // because a carry raises it: 9.99 with "E1" is 1.0E+001.
    RoundAt(d, decimals + 1);
    const int exponent = d.IsZero() ? 0 : d.scale - 1;
    std::string mantissa = d.digits.empty() ? std::string("0") : d.digits;
    mantissa.resize(static_cast<size_t>(decimals) + 1, '0');
    std::string out = Sign(d) + mantissa[0];
    if (decimals > 0)
    {
        out += culture.decimalSeparator + mantissa.substr(1);
    }
    return out + letter + ExponentText(exponent, true, 3);
}

// "G": fixed point unless the exponent is large or small, then d.dddE+dd. No trailing zeros.
std::string General(const Decimal& d, int maxIntegerDigits, char letter, const Culture& culture)
{
    if (d.IsZero())
    {
        return "0";
    }
    // Scale -3 is the smallest fixed form: 0.0001 prints in full and 0.00001 prints as 1E-05.
    if (d.scale > maxIntegerDigits || d.scale < -3)
    {
        std::string out = Sign(d) + d.digits[0];
        if (d.digits.size() > 1)
        {
            out += culture.decimalSeparator + d.digits.substr(1);
        }
        return out + letter + ExponentText(d.scale - 1, true, 2);
    }
    std::string out = Sign(d) + IntegerDigits(d, 1);
    const std::string fraction = FractionDigits(d);
    if (!fraction.empty())
    {
        out += culture.decimalSeparator + fraction;
    }
    return out;
}

std::string GeneralFormat(const FormatArg& arg, int precision, char letter, const Culture& culture)
{
    if (IsInteger(arg))
    {
        Decimal d = IntegerDecimal(arg);
        // Without a precision, or with "G0", an integer is shown in full: INT_MAX keeps General
        // out of exponent form. With one, 12345 and "G2" give 1.2E+04.
        if (precision <= 0)
        {
            return General(d, INT_MAX, letter, culture);
        }
        RoundAt(d, precision);
        return General(d, precision, letter, culture);
    }
    const bool isFloat = IsFloat(arg);
    if (precision <= 0)
    {
        const Decimal d = FromReal(arg.Real(), isFloat, 0);
        // The limit grows with the digits: 16777216f has eight of them, one above the float limit,
        // and still prints in full.
        const int least = isFloat ? FLOAT_GENERAL_DIGITS : DOUBLE_GENERAL_DIGITS;
        return General(d, std::max(static_cast<int>(d.digits.size()), least), letter, culture);
    }
    // Digits are read at the source width and RoundAt then cuts them in decimal. Only a precision
    // above 9 for a float, or above 15 for a double, reaches further into the binary value.
    const int sourceDigits = isFloat
                                 ? (precision <= 9 ? 0 : precision)
                                 : (precision <= DOUBLE_DISPLAY_DIGITS ? DOUBLE_DISPLAY_DIGITS : precision);
    Decimal d = FromReal(arg.Real(), isFloat, sourceDigits);
    RoundAt(d, precision);
    return General(d, precision, letter, culture);
}

void RequireInteger(const FormatArg& arg, std::string_view pattern)
{
    if (!IsInteger(arg))
    {
        Fail("\"" + std::string(pattern) + "\" formats integers only, not a floating-point number");
    }
}

// Shows the bits, so there is never a minus sign. minDigits is -1 when the pattern gave none,
// which pads nothing.
std::string Hexadecimal(const FormatArg& arg, int minDigits, bool upper)
{
    const bool isSigned = arg.GetKind() == FormatArg::Kind::Signed;
    uint64_t bits = isSigned ? static_cast<uint64_t>(arg.Signed()) : arg.Unsigned();
    // At 64 bits there is nothing to mask off, and a shift by 64 would be undefined.
    if (isSigned && arg.BitWidth() < 64)
    {
        // A negative value shows its two's complement at its own width: -1 as int32 is FFFFFFFF.
        bits &= (uint64_t(1) << arg.BitWidth()) - 1;
    }
    char buffer[24];
    std::string out(buffer, std::to_chars(buffer, buffer + sizeof buffer, bits, 16).ptr);
    if (upper)
    {
        for (char& c : out)
        {
            c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
        }
    }
    if (static_cast<int>(out.size()) < minDigits)
    {
        out.insert(0, static_cast<size_t>(minDigits) - out.size(), '0');
    }
    return out;
}

// A standard format is one letter and an optional precision ("N2", "d3"); anything else is custom.
bool ParseStandard(std::string_view pattern, char& letter, int& precision)
{
    // The length limit leaves at most nine digits after the letter, so the number always fits an
    // int.
    if (pattern.empty() || pattern.size() > 10)
    {
        return false;
    }
    const char first = pattern[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
    {
        return false;
    }
    precision = -1;
    if (pattern.size() > 1)
    {
        int value = 0;
        const auto result = std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), value);
        // Leftover text makes the pattern custom, as in "F2.5". from_chars would accept the minus
        // in "F-2", so signs are ruled out separately.
        if (result.ptr != pattern.data() + pattern.size() || result.ec != std::errc() || pattern[1] == '+' ||
            pattern[1] == '-')
        {
            return false;
        }
        if (value > MAX_PRECISION)
        {
            Fail("precision " + std::to_string(value) + " in \"" + std::string(pattern) + "\" is above " +
                 std::to_string(MAX_PRECISION));
        }
        precision = value;
    }
    // Letters are not checked here; Value throws for those it does not know. A custom pattern of
    // one bare letter therefore has to quote it.
    letter = first;
    return true;
}

// ---- custom patterns ----

constexpr std::string_view PER_MILLE = "\xE2\x80\xB0";

// Walks one section's characters: placeholders, separators and literals, with quotes ('...', "...")
// and backslash escapes resolved. visit(kind, text) gets kind '#'/'0'/'.'/','/'%'/'m' (per mille),
// 'E' (an exponent marker: text is the letter and sign), 'z' (exponent zero count in text.size()),
// or 'L' (literal text).
template <class Visit> void Scan(std::string_view section, Visit&& visit)
{
    // Only the first exponent marker counts; a later E is copied as text.
    bool exponentSeen = false;
    size_t i = 0;
    while (i < section.size())
    {
        const char c = section[i];
        if (c == '\'' || c == '"')
        {
            // A quote left open runs to the end of the section. SplitSections follows the same
            // rule.
            const size_t end = section.find(c, i + 1);
            const size_t stop = end == std::string_view::npos ? section.size() : end;
            visit('L', section.substr(i + 1, stop - i - 1));
            i = end == std::string_view::npos ? stop : stop + 1;
        }
        else if (c == '\\')
        {
            if (i + 1 < section.size())
            {
                visit('L', section.substr(i + 1, 1));
            }
            i += 2;
        }
        else if (c == '#' || c == '0' || c == '.' || c == ',' || c == '%')
        {
            visit(c, section.substr(i, 1));
            ++i;
        }
        else if (section.substr(i, PER_MILLE.size()) == PER_MILLE)
        {
            visit('m', PER_MILLE);
            i += PER_MILLE.size();
        }
        else if ((c == 'E' || c == 'e') && !exponentSeen)
        {
            size_t j = i + 1;
            if (j < section.size() && (section[j] == '+' || section[j] == '-'))
            {
                ++j;
            }
            // Without a zero behind it the E is an ordinary letter, and only that letter is
            // consumed.
            if (j < section.size() && section[j] == '0')
            {
                exponentSeen = true;
                visit('E', section.substr(i, j - i));
                // The zeros are consumed here so that they set the exponent's width and are not
                // counted as digit placeholders.
                const size_t zerosStart = j;
                while (j < section.size() && section[j] == '0')
                {
                    ++j;
                }
                visit('z', section.substr(zerosStart, j - zerosStart));
                i = j;
            }
            else
            {
                visit('L', section.substr(i, 1));
                ++i;
            }
        }
        else
        {
            visit('L', section.substr(i, 1));
            ++i;
        }
    }
}

// Up to three sections (positive;negative;zero) split at ';' outside quotes; more are ignored.
std::vector<std::string_view> SplitSections(std::string_view pattern)
{
    // Quotes and escapes must be skipped by the same rules as in Scan, or a ';' inside quoted text
    // would split the section.
    std::vector<std::string_view> sections;
    const size_t n = pattern.size();
    size_t start = 0;
    size_t i = 0;
    while (i < n)
    {
        const char c = pattern[i];
        if (c == '\'' || c == '"')
        {
            const size_t end = pattern.find(c, i + 1);
            i = end == std::string_view::npos ? n : end + 1;
        }
        else if (c == '\\')
        {
            i += 2;
        }
        else if (c == ';')
        {
            sections.push_back(pattern.substr(start, i - start));
            start = ++i;
            if (sections.size() == 3)
            {
                return sections;
            }
        }
        else
        {
            ++i;
        }
    }
    // The last section is added even when empty, so the list always has a first section for Custom
    // to fall back on.
    sections.push_back(pattern.substr(std::min(start, n)));
    return sections;
}

// What Analyze learns about a section before anything is written. "#,##0.00" gives digitCount 6,
// decimalPos 4, firstZero 3, lastZero 6 and grouping on.
struct Layout
{
    int digitCount = 0;  // all '#' and '0'
    int decimalPos = -1; // placeholders before the decimal point
    int firstZero = INT_MAX;
    int lastZero = -1; // one past the last '0'
    bool grouping = false;
    int scaling = 0; // powers of ten: trailing ',' divide by 1000, '%' multiplies by 100
    bool scientific = false;
    bool exponentSign = false;
    int exponentDigits = 0;
};

// Reads the whole section ahead of output, since rounding and scaling can depend on its end, such
// as a closing '%'.
Layout Analyze(std::string_view section)
{
    Layout layout;
    // The number of placeholders before the latest run of commas, and that run's length. Whether
    // the run groups or divides is known only once a later placeholder, the point or the end is
    // reached.
    int thousandPos = -1;
    int thousandCount = 0;
    Scan(section,
         [&](char kind, std::string_view text)
         {
             switch (kind)
             {
             case '0':
                 layout.firstZero = std::min(layout.firstZero, layout.digitCount);
                 ++layout.digitCount;
                 layout.lastZero = layout.digitCount;
                 break;
             case '#':
                 ++layout.digitCount;
                 break;
             case '.':
                 if (layout.decimalPos < 0)
                 {
                     layout.decimalPos = layout.digitCount;
                 }
                 break;
             case ',':
                 // Between integer placeholders a comma groups; right before the decimal point (or
                 // the end) each one divides by a thousand.
                 if (layout.digitCount > 0 && layout.decimalPos < 0)
                 {
                     if (thousandPos >= 0)
                     {
                         if (thousandPos == layout.digitCount)
                         {
                             ++thousandCount;
                             break;
                         }
                         // A comma at a new place shows that the earlier run had placeholders
                         // after it, so the earlier one groups and this one starts a new run.
                         layout.grouping = true;
                     }
                     thousandPos = layout.digitCount;
                     thousandCount = 1;
                 }
                 break;
             case '%':
                 layout.scaling += 2;
                 break;
             case 'm':
                 layout.scaling += 3;
                 break;
             case 'E':
                 layout.scientific = true;
                 layout.exponentSign = text.size() > 1 && text[1] == '+';
                 break;
             case 'z':
                 layout.exponentDigits = static_cast<int>(text.size());
                 break;
             default:
                 break;
             }
         });
    if (layout.decimalPos < 0)
    {
        layout.decimalPos = layout.digitCount;
    }
    if (thousandPos >= 0)
    {
        // In "0,," the run stands at 1, equal to decimalPos, so scaling is -6 and 1234567 prints
        // as 1.
        if (thousandPos == layout.decimalPos)
        {
            layout.scaling -= 3 * thousandCount;
        }
        else
        {
            layout.grouping = true;
        }
    }
    return layout;
}

// Rounds d for the layout; returns the exponent for a scientific layout (d is then scaled so that
// its integer part fills the integer placeholders).
int Fit(Decimal& d, const Layout& layout)
{
    // Zero must keep scale 0; scaled by a '%' it would have two integer digits and print as "00".
    if (d.IsZero())
    {
        return 0;
    }
    if (!layout.scientific)
    {
        d.scale += layout.scaling;
        // digitCount - decimalPos is the number of fraction placeholders. Scaling comes first, so
        // 0.1234 with "0.0%" is rounded as 12.34 and prints 12.3%.
        RoundAt(d, d.scale + layout.digitCount - layout.decimalPos);
        return 0;
    }
    d.scale += layout.scaling;
    // Every placeholder holds one significant digit here. 1234 with "0.0E+0" rounds to "12" and,
    // with one integer place, has exponent 4 - 1 = 3: 1.2E+3.
    RoundAt(d, std::max(layout.digitCount, 1));
    if (d.IsZero())
    {
        return 0;
    }
    const int exponent = d.scale - layout.decimalPos;
    d.scale = layout.decimalPos;
    return exponent;
}

// `layout` must come from this same section and `d` must already have passed through Fit: the
// output pass relies on both to match placeholders with digits.
std::string Emit(std::string_view section, const Layout& layout, const Decimal& d, int exponent,
                 bool withSign, const Culture& culture)
{
    const int integerPlaces = layout.decimalPos;
    // A '0' forces every integer place from itself to the point: "#00#" has firstZero 1 of 4
    // places, so at least three digits. With '#' alone there is no minimum, and 0.5 with "#.##"
    // prints as .5.
    const int minInteger = layout.firstZero < integerPlaces ? integerPlaces - layout.firstZero : 0;
    const int minFraction = layout.lastZero > integerPlaces ? layout.lastZero - integerPlaces : 0;
    const std::string integer = IntegerDigits(d, minInteger);
    std::string fraction = FractionDigits(d);
    if (static_cast<int>(fraction.size()) < minFraction)
    {
        fraction.resize(static_cast<size_t>(minFraction), '0');
    }
    const int integerCount = static_cast<int>(integer.size());

    std::string out = withSign ? "-" : "";
    auto digitAt = [&](int position) // position counts from the decimal point: 1 is the units digit
    {
        out += integer[static_cast<size_t>(integerCount - position)];
        // Position 4 is the thousands digit, so separators follow positions 4, 7, 10 and so on.
        if (layout.grouping && position > 1 && (position - 1) % 3 == 0)
        {
            out += culture.groupSeparator;
        }
    };

    int placeholder = 0;
    bool leadingDone = false; // integer digits beyond the placeholders go before the first one
    bool decimalDone = false;
    // Keeps integer digits from being lost: 12345 with "0" has one place for five digits, so
    // positions 5 to 2 go out just before the placeholder writes the units digit.
    auto leading = [&]
    {
        if (!leadingDone)
        {
            leadingDone = true;
            for (int position = integerCount; position > integerPlaces; --position)
            {
                digitAt(position);
            }
        }
    };
    Scan(section,
         [&](char kind, std::string_view text)
         {
             switch (kind)
             {
             case '#':
             case '0':
                 leading();
                 if (placeholder < integerPlaces)
                 {
                     const int position = integerPlaces - placeholder;
                     // Places beyond the number's own digits write nothing; zeros demanded by a
                     // '0' are already in `integer`.
                     if (position <= integerCount)
                     {
                         digitAt(position);
                     }
                 }
                 else if (const int k = placeholder - integerPlaces; k < static_cast<int>(fraction.size()))
                 {
                     out += fraction[static_cast<size_t>(k)];
                 }
                 ++placeholder;
                 break;
             case '.':
                 // A section such as ".00" has no integer placeholder, so the integer digits must
                 // go out here.
                 leading();
                 if (!decimalDone)
                 {
                     decimalDone = true;
                     // No separator is left hanging: 5 with "0.##" prints as 5.
                     if (!fraction.empty())
                     {
                         out += culture.decimalSeparator;
                     }
                 }
                 break;
             case ',':
                 break;
             case '%':
                 out += '%';
                 break;
             case 'm':
                 out += PER_MILLE;
                 break;
             case 'E':
                 out += text[0];
                 break;
             case 'z':
                 out += ExponentText(exponent, layout.exponentSign, layout.exponentDigits);
                 break;
             default:
                 out += text;
                 break;
             }
         });
    return out;
}

std::string Custom(const FormatArg& arg, std::string_view pattern, const Culture& culture)
{
    const std::vector<std::string_view> sections = SplitSections(pattern);
    // Section to use for positive (0), negative (1) or zero (2) values; an empty or absent one
    // falls back to the first, which is also the only one that writes a minus sign.
    auto pick = [&](int which)
    {
        return which < static_cast<int>(sections.size()) && !sections[static_cast<size_t>(which)].empty()
                   ? which
                   : 0;
    };
    Decimal d = DisplayDecimal(arg);
    // Chosen from the value before rounding, because the layout that rounds it belongs to the
    // section.
    int section = pick(d.IsZero() ? 2 : d.negative ? 1 : 0);
    Layout layout = Analyze(sections[static_cast<size_t>(section)]);
    const bool wasZero = d.IsZero();
    int exponent = Fit(d, layout);
    // With "0.0;(0.0);none", -0.04 starts in the negative section, rounds to zero there and is
    // written as none.
    if (d.IsZero() && !wasZero && pick(2) != section)
    {
        // Rounded to zero: written as a zero, by the zero section.
        section = pick(2);
        layout = Analyze(sections[static_cast<size_t>(section)]);
        exponent = 0;
    }
    const bool withSign = section == 0 && d.negative && !d.IsZero();
    return Emit(sections[static_cast<size_t>(section)], layout, d, exponent, withSign, culture);
}

std::string NonFinite(double value)
{
    if (std::isnan(value))
    {
        return "NaN";
    }
    return value < 0 ? "-Infinity" : "Infinity";
}

// Counts the bytes that do not continue a UTF-8 character (those not of the form 10xxxxxx), so a
// two-byte letter counts once. Combining marks count on their own.
size_t CodePoints(std::string_view text)
{
    size_t count = 0;
    for (unsigned char c : text)
    {
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::string Describe(std::string_view problem, size_t position, std::string_view format)
{
    return std::string(problem) + " at position " + std::to_string(position) + " in \"" +
           std::string(format) + "\"";
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

const Culture& Culture::Invariant()
{
    static const Culture invariant;
    return invariant;
}

namespace
{
// A function-local static is built on first use, so formatting also works during static
// initialization.
Culture& CurrentCulture()
{
    static Culture current{",", "."}; // en-US
    return current;
}
} // namespace

const Culture& Culture::Current()
{
    return CurrentCulture();
}

// Replaces the separators in place, so a reference taken earlier from Current reads the new ones.
void Culture::SetCurrent(Culture culture)
{
    CurrentCulture() = std::move(culture);
}

std::string Format::Value(const FormatArg& arg, std::string_view pattern, const Culture& culture)
{
    // Text and booleans ignore the pattern, even one that would be refused for a number.
    switch (arg.GetKind())
    {
    case FormatArg::Kind::Text:
        return std::string(arg.Text());
    case FormatArg::Kind::Bool:
        return arg.Signed() != 0 ? "True" : "False";
    default:
        break;
    }
    // Checked ahead of the pattern, so NaN and the infinities print the same under every format,
    // "D" and "X" included.
    if (!IsInteger(arg) && !std::isfinite(arg.Real()))
    {
        return NonFinite(arg.Real());
    }
    if (pattern.empty())
    {
        return GeneralFormat(arg, -1, 'E', culture);
    }

    char letter = 0;
    int precision = -1;
    if (!ParseStandard(pattern, letter, precision))
    {
        return Custom(arg, pattern, culture);
    }
    const bool upper = letter >= 'A' && letter <= 'Z';
    // A lower-case letter selects the same format; the case shows only in the exponent letter and
    // in hexadecimal digits.
    switch (upper ? letter : static_cast<char>(letter - 'a' + 'A'))
    {
    case 'G':
        return GeneralFormat(arg, precision, upper ? 'E' : 'e', culture);
    case 'R':
        return GeneralFormat(arg, -1, upper ? 'E' : 'e', culture);
    case 'F':
        return FixedPoint(DisplayDecimal(arg), precision < 0 ? 2 : precision, false, culture);
    case 'N':
        return FixedPoint(DisplayDecimal(arg), precision < 0 ? 2 : precision, true, culture);
    case 'P':
    {
        Decimal d = DisplayDecimal(arg);
        // Raising the scale by two multiplies by 100 without arithmetic: 0.125 becomes 12.5 and
        // prints as 12.50 %. Zero keeps its scale, or it would gain a second integer digit.
        if (!d.IsZero())
        {
            d.scale += 2;
        }
        // The invariant culture writes a space before the percent sign.
        return FixedPoint(d, precision < 0 ? 2 : precision, true, culture) + " %";
    }
    case 'E':
        return Exponential(DisplayDecimal(arg), precision < 0 ? 6 : precision, upper ? 'E' : 'e', culture);
    case 'D':
    {
        RequireInteger(arg, pattern);
        const Decimal d = IntegerDecimal(arg);
        // At least one digit is asked for, so zero prints as 0. Padding counts digits and not the
        // sign: -42 with "D5" is -00042.
        return Sign(d) + IntegerDigits(d, std::max(precision, 1));
    }
    case 'X':
        RequireInteger(arg, pattern);
        return Hexadecimal(arg, precision, upper);
    default:
        Fail("unknown format specifier \"" + std::string(pattern) + "\"");
    }
}

// Works in one pass from left to right. An error throws and drops the text built so far; arguments
// that no item names are ignored.
std::string Format::Composite(const Culture& culture, std::string_view format,
                              std::initializer_list<FormatArg> args)
{
    std::string out;
    out.reserve(format.size() + 16);
    const size_t n = format.size();
    size_t i = 0;
    while (i < n)
    {
        const char c = format[i];
        if (c == '}')
        {
            // A doubled brace stands for one, so "{{0}}" prints {0} and reads no argument.
            if (i + 1 < n && format[i + 1] == '}')
            {
                out += '}';
                i += 2;
                continue;
            }
            Fail(Describe("unmatched '}'", i, format));
        }
        if (c != '{')
        {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{')
        {
            out += '{';
            i += 2;
            continue;
        }

        // {index[,alignment][:format]}
        const size_t itemStart = i++;
        // Run before reading a character that the template may not have, so an unfinished item is
        // reported at its opening brace and nothing is read past the end.
        auto expectMore = [&]
        {
            if (i >= n)
            {
                Fail(Describe("unmatched '{'", itemStart, format));
            }
        };
        expectMore();
        // Spaces are accepted after the index and around the alignment, but not before the index.
        if (!IsDigit(format[i]))
        {
            Fail(Describe("format item without an argument index", itemStart, format));
        }
        int index = 0;
        while (i < n && IsDigit(format[i]))
        {
            index = index * 10 + (format[i] - '0');
            if (index >= MAX_INDEX)
            {
                Fail(Describe("argument index too large", itemStart, format));
            }
            ++i;
        }
        while (i < n && format[i] == ' ')
        {
            ++i;
        }
        expectMore();
        int alignment = 0;
        if (format[i] == ',')
        {
            ++i;
            while (i < n && format[i] == ' ')
            {
                ++i;
            }
            expectMore();
            const bool left = format[i] == '-';
            i += left ? 1 : 0;
            expectMore();
            if (!IsDigit(format[i]))
            {
                Fail(Describe("alignment is not a number", itemStart, format));
            }
            while (i < n && IsDigit(format[i]))
            {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment >= MAX_ALIGNMENT)
                {
                    Fail(Describe("alignment too large", itemStart, format));
                }
                ++i;
            }
            alignment = left ? -alignment : alignment;
            while (i < n && format[i] == ' ')
            {
                ++i;
            }
            expectMore();
        }
        std::string_view pattern;
        if (format[i] == ':')
        {
            const size_t patternStart = ++i;
            // The pattern ends at the first '}', so it cannot contain a brace, not even a quoted
            // or doubled one.
            while (i < n && format[i] != '}')
            {
                if (format[i] == '{')
                {
                    Fail(Describe("'{' inside a format item", i, format));
                }
                ++i;
            }
            expectMore();
            pattern = format.substr(patternStart, i - patternStart);
        }
        if (format[i] != '}')
        {
            Fail(Describe("malformed format item", itemStart, format));
        }
        ++i;

        // Checked once the item is parsed, so a malformed item is reported ahead of a wrong index.
        if (static_cast<size_t>(index) >= args.size())
        {
            Fail(Describe("argument index " + std::to_string(index) + " is out of range (" +
                              std::to_string(args.size()) + (args.size() == 1 ? " argument" : " arguments") +
                              ")",
                          itemStart, format));
        }
        const std::string text = Value(args.begin()[index], pattern, culture);
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t length = CodePoints(text);
        // A positive alignment pads on the left and a negative one on the right: 42 with "{0,5}"
        // gets three spaces before it, with "{0,-5}" three after. Text wider than the field is
        // kept whole.
        if (alignment > 0 && length < width)
        {
            out.append(width - length, ' ');
        }
        out += text;
        if (alignment < 0 && length < width)
        {
            out.append(width - length, ' ');
        }
    }
    return out;
}
} // namespace Engine
