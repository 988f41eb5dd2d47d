/*
 * Turns SaveValue trees into JSON text and back. Writing recurses through Write, which appends to
 * the caller's string and escapes everything outside printable ASCII. Reading runs one Reader over
 * the text: each read method starts at m_pos, leaves it just past what it consumed, and throws
 * ParseError with a position on the first problem. Both ParseNumber and the Reader hand number
 * text to NumberFromRun, which picks int, long or float from the spelling alone, so a number's
 * stored kind can differ from the kind it reads back as.
 */
#include "core/save_data/SaveJson.h"

#include "engine/core/Errors.h"
#include "engine/core/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace PXCore::SaveData
{
namespace
{
constexpr char HEX_DIGITS[] = "0123456789abcdef";
// Bounds the recursion of ReadValue, so deeply nested text ends in a ParseError and not in a stack
// overflow. The outermost value has depth 0 and a value at depth 512 is still read.
constexpr int MAX_DEPTH = 512;
constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

void AppendEscapedUnit(uint32_t unit, std::string& out)
{
    // The array has no terminating zero, which is why the append passes its size.
    const char escaped[6] = {'\\',
                             'u',
                             HEX_DIGITS[(unit >> 12) & 0xF],
                             HEX_DIGITS[(unit >> 8) & 0xF],
                             HEX_DIGITS[(unit >> 4) & 0xF],
                             HEX_DIGITS[unit & 0xF]};
    out.append(escaped, sizeof escaped);
}

// The code point of the UTF-8 sequence at text[i], advancing i past it. A byte that does not start a
// well-formed sequence (overlong, a surrogate, beyond U+10FFFF, cut short) reads as U+FFFD and only
// that byte is consumed.
uint32_t DecodeUtf8(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int length = 0;
    uint32_t code = 0;
    uint32_t minimum = 0;
    // C0 and C1 could only start overlong two-byte forms, and F5 and above only code points beyond
    // U+10FFFF. These and stray continuation bytes keep length 0 and are refused below. ASCII
    // would be refused too, so the caller must handle bytes under 0x80 itself.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    }
    if (length == 0 || i + length > text.size())
    {
        ++i;
        return REPLACEMENT_CHARACTER;
    }
    for (int k = 1; k < length; ++k)
    {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80)
        {
            ++i;
            return REPLACEMENT_CHARACTER;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule out every bad form: E0 80 80 decodes to 0, below the
    // minimum 0x800; ED A0 80 gives the surrogate D800; F4 90 80 80 gives 0x110000.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    {
        ++i;
        return REPLACEMENT_CHARACTER;
    }
    i += length;
    return code;
}

// Deliberately loose: it only finds where a run of number text ends. Whether the run is a number,
// as "1-2" is not, is decided by NumberFromRun.
bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// An out-of-range float text is too small (reads as zero) when its exponent is negative, or, without
// an exponent, when no digit before the point is other than zero.
bool IsUnderflow(std::string_view run)
{
    const size_t exponent = run.find_first_of("eE");
    if (exponent != std::string_view::npos)
        return exponent + 1 < run.size() && run[exponent + 1] == '-';
    for (char c : run)
    {
        if (c == '.')
            break;
        if (c >= '1' && c <= '9')
            return false;
    }
    return true;
}

// The value of a number run; on failure `problem` says why and the value is null.
SaveValue NumberFromRun(std::string_view run, std::string& problem)
{
    const auto fail = [&](const char* why)
    {
        problem = "\"" + std::string(run) + "\" " + why;
        return SaveValue();
    };
    std::string_view digits = run;
    // A leading '+' is allowed by the invariant-culture number rules; from_chars does not take it.
    if (!digits.empty() && digits.front() == '+')
    {
        // Once the '+' is gone, from_chars would accept a '-' behind it, so "+-5" is refused here.
        // "++5" and a lone "+" are caught by the next check.
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-')
            return fail("is not a number");
    }
    if (digits.empty() || digits.front() == '+')
        return fail("is not a number");
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();

    if (run.find_first_of(".eE") != std::string_view::npos)
    {
        double value = 0.0;
        const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
        if (end != last || (error != std::errc() && error != std::errc::result_out_of_range))
            return fail("is not a number");
        // from_chars reports too large and too small alike and leaves the value unset, so the text
        // has to tell them apart: "1e400" fails, while "-1e-400" reads as -0.
        if (error == std::errc::result_out_of_range)
        {
            if (!IsUnderflow(digits))
                return fail("is beyond the float range");
            return SaveValue(digits.front() == '-' ? -0.0f : 0.0f);
        }
        // The text is parsed as a double and then narrowed, so a number can fit the double and
        // still miss the float: "1e39" becomes infinite and is refused, "1e-50" becomes 0 and is
        // accepted.
        const float narrowed = static_cast<float>(value);
        if (!std::isfinite(narrowed))
            return fail("is beyond the float range");
        return SaveValue(narrowed);
    }

    int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (end != last || error == std::errc::invalid_argument)
        return fail("is not a number");
    if (error == std::errc::result_out_of_range)
        return fail("is beyond the 64-bit integer range");
    // The smallest kind that holds the value wins: 2147483647 reads as an int, 2147483648 as a
    // long. A small number written from a long therefore comes back as an int.
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return SaveValue(static_cast<int32_t>(value));
    return SaveValue(value);
}

// A recursive-descent parser for one document. It holds only a view, so the text must outlive it,
// and m_pos moves forward except where an escape is re-read or an error position is set.
class Reader
{
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    SaveValue ReadDocument()
    {
        SkipSpace();
        SaveValue value = ReadValue(0);
        ExpectEnd();
        return value;
    }

    void ReadDocumentObject(SaveMap& out)
    {
        SkipSpace();
        if (!At('{'))
            Fail(m_pos < m_text.size() ? "expected an object" : "empty text");
        ReadObjectInto(out, 0);
        ExpectEnd();
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw SaveJson::ParseError(what, m_pos); }

    // False at the end of the text, so callers can test for a character without a bounds check of
    // their own.
    bool At(char c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }

    void SkipSpace()
    {
        while (m_pos < m_text.size())
        {
            const char c = m_text[m_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_pos;
        }
    }

    void ExpectEnd()
    {
        SkipSpace();
        if (m_pos != m_text.size())
            Fail("unexpected text after the value");
    }

    void Expect(char c, const char* what)
    {
        if (!At(c))
            Fail(std::string("expected ") + what);
        ++m_pos;
    }

    // Matches a prefix only: in "truex" it consumes "true", and the 'x' is then refused by
    // whichever check follows the value, ExpectEnd or the enclosing list or object.
    bool ReadWord(std::string_view word)
    {
        if (m_text.substr(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    SaveValue ReadValue(int depth)
    {
        if (depth > MAX_DEPTH)
            Fail("nested too deeply");
        if (m_pos >= m_text.size())
            Fail("unexpected end of text");
        const char c = m_text[m_pos];
        switch (c)
        {
        case '{':
        {
            SaveMap object;
            ReadObjectInto(object, depth);
            return SaveValue(std::move(object));
        }
        case '[':
            return ReadArray(depth);
        case '"':
        {
            std::string text;
            ReadString(text);
            return SaveValue(std::move(text));
        }
        case 't':
            if (ReadWord("true"))
                return SaveValue(true);
            break;
        case 'f':
            if (ReadWord("false"))
                return SaveValue(false);
            break;
        case 'n':
            if (ReadWord("null"))
                return SaveValue();
            break;
        default:
            if (IsNumberChar(c))
                return ReadNumber();
            break;
        }
        Fail("unexpected character");
    }

    // The caller has already seen the '{' at m_pos. `depth` is the object's own depth; its members
    // are read one deeper. After a comma the loop demands another member name, so {"a":1,} is
    // refused.
    void ReadObjectInto(SaveMap& out, int depth)
    {
        ++m_pos; // '{'
        SkipSpace();
        if (At('}'))
        {
            ++m_pos;
            return;
        }
        for (;;)
        {
            if (!At('"'))
                Fail("expected a member name in double quotes");
            std::string key;
            ReadString(key);
            SkipSpace();
            Expect(':', "':' after a member name");
            SkipSpace();
            SaveValue value = ReadValue(depth + 1);
            out[std::move(key)] = std::move(value); // one hash; the last of two equal keys wins
            SkipSpace();
            if (At(','))
            {
                ++m_pos;
                SkipSpace();
                continue;
            }
            Expect('}', "',' or '}' in an object");
            return;
        }
    }

    SaveValue ReadArray(int depth)
    {
        ++m_pos; // '['
        SaveList list;
        SkipSpace();
        if (At(']'))
        {
            ++m_pos;
            return SaveValue(std::move(list));
        }
        for (;;)
        {
            // A closing bracket directly after a comma reaches ReadValue as an unexpected
            // character, so [1,] is refused. The empty list has to be handled before the loop for
            // the same reason.
            list.push_back(ReadValue(depth + 1));
            SkipSpace();
            if (At(','))
            {
                ++m_pos;
                SkipSpace();
                continue;
            }
            Expect(']', "',' or ']' in an array");
            return SaveValue(std::move(list));
        }
    }

    uint32_t ReadHex4()
    {
        if (m_pos + 4 > m_text.size())
            Fail("\\u needs four hex digits");
        uint32_t unit = 0;
        for (int k = 0; k < 4; ++k)
        {
            const char c = m_text[m_pos + k];
            uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                Fail("\\u needs four hex digits");
            unit = (unit << 4) | digit;
        }
        m_pos += 4;
        return unit;
    }

    // Appends the string's UTF-8 text to `out`; m_pos is at the opening quote.
    void ReadString(std::string& out)
    {
        ++m_pos;
        const size_t size = m_text.size();
        for (;;)
        {
            // Two memchr scans beat a loop testing both characters on the long Base64 text.
            const char* begin = m_text.data() + m_pos;
            const void* quote = std::memchr(begin, '"', size - m_pos);
            const size_t quoteAt = quote ? static_cast<const char*>(quote) - m_text.data() : size;
            // The quote found may itself be escaped, so the backslash search covers the text
            // before it. In a\"b" the first pass stops at the backslash, consumes the escape, and
            // the next pass finds the real end.
            const void* backslash = std::memchr(begin, '\\', quoteAt - m_pos);
            const size_t run = backslash ? static_cast<const char*>(backslash) - m_text.data() : quoteAt;
            // Everything between escapes is copied byte for byte, including raw line breaks and
            // non-ASCII bytes; no UTF-8 check happens here.
            out.append(begin, run - m_pos);
            m_pos = run;
            if (m_pos >= size)
                Fail("unterminated string");
            if (m_text[m_pos] == '"')
            {
                ++m_pos;
                return;
            }
            ++m_pos; // backslash
            if (m_pos >= size)
                Fail("unterminated string");
            const char escape = m_text[m_pos++];
            switch (escape)
            {
            case '"':
            case '\\':
            case '/':
                out.push_back(escape);
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u':
            {
                uint32_t code = ReadHex4();
                if (code >= 0xD800 && code <= 0xDBFF && m_text.substr(m_pos, 2) == "\\u")
                {
                    const size_t resume = m_pos;
                    m_pos += 2;
                    const uint32_t low = ReadHex4();
                    if (low >= 0xDC00 && low <= 0xDFFF)
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    else
                        m_pos = resume; // the next escape stands on its own
                }
                // A surrogate still left here has no partner and cannot be encoded as UTF-8, so it
                // reads as U+FFFD.
                if (code >= 0xD800 && code <= 0xDFFF)
                    code = REPLACEMENT_CHARACTER;
                Engine::AppendUtf8(code, out);
                break;
            }
            default:
                // Steps back so the error position names the character after the backslash.
                --m_pos;
                Fail(std::string("unknown escape \\") + escape);
            }
        }
    }

    SaveValue ReadNumber()
    {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && IsNumberChar(m_text[m_pos]))
            ++m_pos;
        std::string problem;
        SaveValue value = NumberFromRun(m_text.substr(start, m_pos - start), problem);
        if (!problem.empty())
            throw SaveJson::ParseError(problem, start);
        return value;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};
} // namespace

void SaveJson::WriteString(std::string_view text, std::string& out)
{
    out.push_back('"');
    size_t i = 0;
    const size_t size = text.size();
    while (i < size)
    {
        size_t run = i;
        while (run < size)
        {
            const auto c = static_cast<unsigned char>(text[run]);
            if (c < 32 || c > 126 || c == '"' || c == '\\')
                break;
            ++run;
        }
        out.append(text.data() + i, run - i);
        i = run;
        if (i >= size)
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c)
        {
        case '"':
            out.append("\\\"");
            ++i;
            continue;
        case '\\':
            out.append("\\\\");
            ++i;
            continue;
        case '\b':
            out.append("\\b");
            ++i;
            continue;
        case '\f':
            out.append("\\f");
            ++i;
            continue;
        case '\n':
            out.append("\\n");
            ++i;
            continue;
        case '\r':
            out.append("\\r");
            ++i;
            continue;
        case '\t':
            out.append("\\t");
            ++i;
            continue;
        default:
            break;
        }
        uint32_t code = c;
        if (c < 0x80)
            ++i;
        else
            code = DecodeUtf8(text, i);
        if (code >= 0x10000)
        {
            // The inverse of the pairing in ReadString: 0x1F600 leaves 0xF600, whose upper ten
            // bits give D83D and lower ten DE00.
            code -= 0x10000;
            AppendEscapedUnit(0xD800 + (code >> 10), out);
            AppendEscapedUnit(0xDC00 + (code & 0x3FF), out);
        }
        else
            AppendEscapedUnit(code, out);
    }
    out.push_back('"');
}

// Throws before appending anything itself, but text that enclosing lists or objects have already
// written stays in `out`.
void SaveJson::WriteNumber(double value, std::string& out)
{
    if (!std::isfinite(value))
        throw Engine::InvalidOperationError("SaveJson: a NaN or infinite number has no stored form");
    if (value == 0.0)
    {
        out.push_back('0'); // also for -0
        return;
    }
    char buffer[32];
    // Fifteen digits are more than a float needs to read back unchanged: 0.1f is written as
    // 0.100000001490116. From 1E+15 on, the exponent form is used. A whole float below that has no
    // point, so 3.0f is written as 3 and reads back as an int.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    for (char* c = buffer; c != end; ++c)
        if (*c == 'e')
            *c = 'E';
    out.append(buffer, end);
}

void SaveJson::WriteInt(int32_t value, std::string& out)
{
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

void SaveJson::WriteLong(int64_t value, std::string& out)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

void SaveJson::WriteObject(const SaveMap& object, std::string& out)
{
    out.push_back('{');
    bool first = true;
    for (const auto& [key, value] : object)
    {
        if (!first)
            out.push_back(',');
        first = false;
        WriteString(key, out);
        out.push_back(':');
        Write(value, out);
    }
    out.push_back('}');
}

void SaveJson::Write(const SaveValue& value, std::string& out)
{
    switch (value.GetKind())
    {
    case SaveValue::Kind::Null:
        out.append("null");
        return;
    case SaveValue::Kind::Int:
        // Every int is exactly its double, so the integer text is the double's text.
        WriteInt(*value.IfInt(), out);
        return;
    case SaveValue::Kind::Float:
        WriteNumber(static_cast<double>(*value.IfFloat()), out);
        return;
    case SaveValue::Kind::Long:
        // All the digits: below 1E+15 that is the double's 15-digit text as before; from there on the
        // double's text would be exponent form, which reads back as a float.
        WriteLong(*value.IfLong(), out);
        return;
    case SaveValue::Kind::Bool:
        out.append(*value.IfBool() ? "true" : "false");
        return;
    case SaveValue::Kind::String:
        WriteString(*value.IfString(), out);
        return;
    case SaveValue::Kind::List:
    {
        out.push_back('[');
        bool first = true;
        for (const SaveValue& item : *value.IfList())
        {
            if (!first)
                out.push_back(',');
            first = false;
            Write(item, out);
        }
        out.push_back(']');
        return;
    }
    case SaveValue::Kind::Map:
        WriteObject(*value.IfMap(), out);
        return;
    }
}

SaveValue SaveJson::Parse(std::string_view text)
{
    return Reader(text).ReadDocument();
}

// Parses into a local map first, so a ParseError leaves `out` as it was; on success its previous
// content is replaced, not merged.
void SaveJson::ParseObject(std::string_view text, SaveMap& out)
{
    SaveMap object;
    Reader(text).ReadDocumentObject(object);
    out = std::move(object);
}

SaveValue SaveJson::ParseNumber(std::string_view run)
{
    std::string problem;
    SaveValue value = NumberFromRun(run, problem);
    // Failure is signalled by the message, not by the null value returned with it. The position is
    // 0 because the run is the whole text.
    if (!problem.empty())
        throw ParseError(problem, 0);
    return value;
}
} // namespace PXCore::SaveData
