#pragma once
#include "core/save_data/SaveValue.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace PXCore::SaveData
{
// The save store's own JSON text, which other tools read back, so its rules are fixed:
//
// Writing (no indentation):
// - strings in double quotes; '"' and '\' escaped with a backslash; backspace, form feed, newline,
//   carriage return and tab as \b \f \n \r \t; codes 32..126 as they are; every other character as
//   \u and four lower-case hex digits of its UTF-16 code unit (characters beyond U+FFFF as a pair).
//   Bytes that are not UTF-8 are written as U+FFFD;
// - a 32-bit or 64-bit integer as all its decimal digits, so it reads back equal;
// - every other number as its value converted to a double with up to 15 significant digits, '.' as
//   the decimal point, and exponent form (mantissa, 'E', sign, at least two digits) below 1E-04 and
//   from 1E+15 on. A NaN or infinite float cannot be written: InvalidOperationError.
//
// Reading:
// - a number is the longest run of "0123456789+-.eE". With '.', 'e' or 'E' it is a 32-bit float;
//   otherwise an integer: 32-bit when it fits, else 64-bit. A run that is no number, or a float
//   beyond the float range, is a ParseError;
// - true, false, null, arrays and nested objects as usual (objects become SaveMaps, the last of
//   two equal keys wins); anything left after the value is a ParseError.
class SaveJson
{
public:
    SaveJson() = delete;

    class ParseError : public std::runtime_error
    {
    public:
        ParseError(const std::string& what, size_t offset)
            : std::runtime_error(what + " at byte " + std::to_string(offset)), m_offset(offset)
        {
        }
        size_t Offset() const { return m_offset; }

    private:
        size_t m_offset;
    };

    // Appends the text of the value (or object) to `out`.
    static void Write(const SaveValue& value, std::string& out);
    static void WriteObject(const SaveMap& object, std::string& out);
    static void WriteString(std::string_view text, std::string& out);
    static void WriteNumber(double value, std::string& out);
    static void WriteInt(int32_t value, std::string& out);
    static void WriteLong(int64_t value, std::string& out);

    static SaveValue Parse(std::string_view text);
    // The text must be one JSON object; ParseError otherwise. Its members replace `out`'s contents.
    static void ParseObject(std::string_view text, SaveMap& out);
    // A number run as the reader reads it (exposed for tests of the number rules).
    static SaveValue ParseNumber(std::string_view run);
};
} // namespace PXCore::SaveData
