#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine
{
// The separators numbers are written with. The default is the invariant culture.
struct Culture
{
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";

    static const Culture& Invariant();
    // The player's culture, for texts shown on screen; en-US (the invariant separators) until
    // SetCurrent says otherwise.
    static const Culture& Current();
    static void SetCurrent(Culture culture);
};

// One argument of a composite format, viewed (not copied) for the duration of the call.
class FormatArg
{
public:
    enum class Kind : uint8_t
    {
        Signed,
        Unsigned,
        Float,
        Double,
        Text,
        Bool
    };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t>) FormatArg(T value)
        : m_bits(static_cast<uint8_t>(sizeof(T) * 8))
    {
        if constexpr (std::is_signed_v<T>)
        {
            m_kind = Kind::Signed;
            m_signed = value;
        }
        else
        {
            m_kind = Kind::Unsigned;
            m_unsigned = value;
        }
    }
    FormatArg(float value) : m_kind(Kind::Float), m_real(value) {}
    FormatArg(double value) : m_kind(Kind::Double), m_real(value) {}
    FormatArg(bool value) : m_kind(Kind::Bool), m_signed(value ? 1 : 0) {}
    FormatArg(std::string_view value) : m_kind(Kind::Text), m_text(value) {}
    FormatArg(const std::string& value) : m_kind(Kind::Text), m_text(value) {}
    FormatArg(const char* value) : m_kind(Kind::Text), m_text(value ? value : "") {}
    FormatArg(char) = delete; // a character or a number? Say which with a string or an int.

    Kind GetKind() const { return m_kind; }
    int BitWidth() const { return m_bits; }
    int64_t Signed() const { return m_signed; }
    uint64_t Unsigned() const { return m_unsigned; }
    double Real() const { return m_real; }
    std::string_view Text() const { return m_text; }

private:
    Kind m_kind;
    uint8_t m_bits = 64;
    union
    {
        int64_t m_signed;
        uint64_t m_unsigned;
        double m_real = 0.0;
    };
    std::string_view m_text;
};

// Composite formatting: "{index[,alignment][:format]}" items, "{{" and "}}" for braces, with the
// standard numeric formats (G, R, N, F, D, P, E, X and a precision) and custom patterns ("#,##0",
// "0.00", "00", sections split by ';'). Malformed formats throw std::invalid_argument.
class Format
{
public:
    template <class... Args> static std::string String(std::string_view format, const Args&... args)
    {
        return Composite(Culture::Invariant(), format, {FormatArg(args)...});
    }
    template <class... Args>
    static std::string String(const Culture& culture, std::string_view format, const Args&... args)
    {
        return Composite(culture, format, {FormatArg(args)...});
    }

    // One value with a numeric format alone ("#,##0", "n0", "F2"); integers keep all 64 bits.
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>) static std::string
        Number(T value, std::string_view pattern, const Culture& culture = Culture::Invariant())
    {
        return Value(FormatArg(value), pattern, culture);
    }

    static std::string Composite(const Culture& culture, std::string_view format,
                                 std::initializer_list<FormatArg> args);
    // The argument formatted with one format string, as a "{0:pattern}" item would be.
    static std::string Value(const FormatArg& arg, std::string_view pattern, const Culture& culture);
};

// A name (a file, a key) as messages show it: in double quotes.
inline std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}
} // namespace Engine
