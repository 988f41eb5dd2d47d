// Floating-point to_chars and from_chars over a table of cases, one line each. Built for the desktop
// and for the browser (whose C++ library gets its floating-point conversions from app/web/compat), the
// two outputs must be the same.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace
{
const char* Name(std::errc ec)
{
    // Success is the zero value of std::errc, which has no enumerator of its own.
    if (ec == std::errc())
        return "ok";
    if (ec == std::errc::invalid_argument)
        return "invalid";
    if (ec == std::errc::result_out_of_range)
        return "out_of_range";
    if (ec == std::errc::value_too_large)
        return "too_large";
    return "other";
}

// All forms share one buffer, so each result is copied to a string before the next call overwrites
// it. to_chars writes no terminating null, so the returned ptr marks the end.
template <class F> void Write(F value)
{
    // Fixed notation needs the room: 5e-324 takes 326 characters.
    char text[512];
    const auto plain = std::to_chars(text, text + sizeof text, value);
    const std::string shortest(text, plain.ptr);
    const auto fixed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    const std::string inFixed(text, fixed.ptr);
    const auto sci = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string inScientific(text, sci.ptr);
    const auto general = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    const std::string inGeneral(text, general.ptr);
    // The precision counts digits after the point here, so 123456.789 gives 1.235e+05.
    const auto three = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 3);
    const std::string withThree(text, three.ptr);
    F back{};
    const auto read = std::from_chars(shortest.data(), shortest.data() + shortest.size(), back);
    // "-0" just fits, while "0.1" needs three characters and reports too_large.
    char tiny[2];
    const auto tooSmall = std::to_chars(tiny, tiny + sizeof tiny, value);
    std::printf("%s | %s | %s | %s | %s | reads back %s %s | in 2 chars %s\n", shortest.c_str(), inFixed.c_str(),
                inScientific.c_str(), inGeneral.c_str(), withThree.c_str(), Name(read.ec),
                back == value ? "equal" : "different", Name(tooSmall.ec));
}

template <class F> void Read(const char* text, std::chars_format format)
{
    // A failed match leaves value untouched, so "abc" shows 42 with 0 used.
    F value = F(42);
    const auto result = std::from_chars(text, text + std::strlen(text), value, format);
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.9g", static_cast<double>(value));
    std::printf("[%s] %d: %s, %d used, %s\n", text, static_cast<int>(format), Name(result.ec),
                static_cast<int>(result.ptr - text), shown);
}
} // namespace

int main()
{
    const double doubles[] = {0.0, -0.0, 1.0, -2.5, 0.1, 0.3, 100.0, 1e6, 1234567.0, 123456.789, 1e-7,
                              3.141592653589793, 1e21, 1e22, 5e-324, std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min()};
    for (double value : doubles)
        Write(value);
    // 16777216 is 2^24, past which a float can't hold every integer; 1e-45f rounds to the smallest
    // subnormal.
    const float floats[] = {0.0f, 1.0f, 0.1f, 16777216.0f, 3.4028235e38f, 1e-45f, 123.456f, 0.5f};
    for (float value : floats)
        Write(value);
    // from_chars skips neither a leading plus nor a space, so "+1" and " 1" are invalid.
    const char* texts[] = {"1", "-1.5", "+1", " 1", "abc", "1e", "1e5", "1.5e-3x", "0x10", "1e999", "-1e999",
                           "1e-999", "-", ".", ".5", "5.", "inf", "-infinity", "12abc", "4.9e-324", "1p3"};
    for (const char* text : texts)
    {
        // The format decides how far a text is read: "1e5" is 100000 in general but 1 with one
        // character used in fixed, and scientific rejects "1" for want of an exponent.
        Read<double>(text, std::chars_format::general);
        Read<double>(text, std::chars_format::fixed);
        Read<double>(text, std::chars_format::scientific);
        Read<float>(text, std::chars_format::general);
    }
    Read<double>("1p3", std::chars_format::hex);
    // Hex input takes no 0x prefix and its exponent is a power of two: a.8 is 10.5, so this reads
    // -21.
    Read<double>("-a.8p1", std::chars_format::hex);
    return 0;
}
