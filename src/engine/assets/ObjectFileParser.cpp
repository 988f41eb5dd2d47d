/*
 * Turns JSON text, with comments allowed, into a json document through a state machine that can
 * pause between tokens. Step skips space, uses m_expect to decide which token may come next, and
 * passes control to the reader for it, which moves m_pos forward and sets the next expectation.
 * m_open is an explicit stack of the containers being filled, so nested input uses no C++
 * recursion here, and Place puts each value into the innermost one. Syntax faults leave through
 * Fail as an AssetError with a line and column. TakeDocument hands the result over once Step has
 * returned true.
 */
#include "engine/assets/ObjectFileParser.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectFile.h"
#include "engine/core/Errors.h"
#include "engine/core/Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Engine
{
namespace
{
using nlohmann::json;

// Bytes a string copies as they stand: printable ASCII other than the quote and the backslash.
constexpr std::array<bool, 256> PLAIN = []
{
    // The table covers 0x20 to 0x7F, so DEL is copied as it stands. Bytes from 0x80 up stay false,
    // which makes ReadString send them through ReadUtf8.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// The cast matters where char is signed: the byte 0xC3 would otherwise become a negative index.
bool IsPlain(char c)
{
    return PLAIN[static_cast<unsigned char>(c)];
}

// Takes the end so that callers can ask about a position at the end of the text without reading
// past it.
bool IsDigit(const char* p, const char* end)
{
    return p < end && *p >= '0' && *p <= '9';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

// m_pos and m_end point into m_text, so the text must neither move nor change while the parser
// lives; that is also why the class cannot be copied.
ObjectFileParser::ObjectFileParser(std::string text, std::string label)
    : m_text(std::move(text)), m_label(std::move(label)), m_root(std::make_unique<json>())
{
    m_pos = m_text.data();
    m_end = m_text.data() + m_text.size();
    // A byte-order mark is no part of the value.
    if (m_text.size() >= 3 && std::memcmp(m_pos, "\xEF\xBB\xBF", 3) == 0)
        m_pos += 3;
}

// Defined here because the header only forward-declares json, and destroying m_root needs the
// complete type.
ObjectFileParser::~ObjectFileParser() = default;

// With MAX_DEPTH at 256 this gives 2 * 256 + 32 = 544 levels.
size_t ObjectFileParser::MaxJsonDepth()
{
    return 2 * static_cast<size_t>(ObjectFile::MAX_DEPTH) + 32;
}

bool ObjectFileParser::Step(size_t byteBudget)
{
    if (m_done)
        return true;
    // The budget is cut to what is left before it is added to m_pos, so a huge budget cannot form
    // a pointer past the text. A budget of 0 counts as 1, so that a step cannot stall.
    const size_t left = static_cast<size_t>(m_end - m_pos);
    const char* const stop = m_pos + std::min(left, std::max<size_t>(byteBudget, 1));
    for (;;)
    {
        // Space and comments are skipped before the budget is looked at, so the end of the text is
        // noticed in the same step even when the budget is already used up.
        SkipSpace();
        if (m_pos == m_end)
        {
            // Covers empty text too, since m_expect starts as Value.
            if (m_expect != Expect::End)
                Fail(m_pos, "the text ends inside the value");
            m_done = true;
            return true;
        }
        if (m_expect == Expect::End)
            Fail(m_pos, "more text follows the value");
        // Stops only between tokens: m_pos stands on the next token and m_expect still describes
        // it, which is all the next step needs to go on.
        if (m_pos >= stop)
            return false;
        const char c = *m_pos;
        switch (m_expect)
        {
        // A ']' is accepted here only straight after '['. After a comma the state is Value, so
        // "[1,]" ends in ParseValue with "expected a value".
        case Expect::ValueOrClose:
            if (c == ']')
            {
                ++m_pos;
                Close();
                break;
            }
            [[fallthrough]];
        case Expect::Value:
            ParseValue();
            break;
        case Expect::KeyOrClose:
            if (c == '}')
            {
                ++m_pos;
                Close();
                break;
            }
            [[fallthrough]];
        case Expect::Key:
            ParseKey();
            break;
        case Expect::Colon:
            if (c != ':')
                Fail(m_pos, "expected ':' after a member's name");
            ++m_pos;
            m_expect = Expect::Value;
            break;
        case Expect::CommaOrClose:
        {
            // m_open cannot be empty in this state, because Placed chooses CommaOrClose only while
            // a container is open.
            const bool array = m_open.back()->is_array();
            if (c == ',')
            {
                ++m_pos;
                m_expect = array ? Expect::Value : Expect::Key;
            }
            else if (c == (array ? ']' : '}'))
            {
                ++m_pos;
                Close();
            }
            else
                Fail(m_pos, array ? "expected ',' or ']' in a list" : "expected ',' or '}' in an object");
            break;
        }
        case Expect::End:
            break; // handled above
        }
    }
}

// Moves the document out, so it serves one call; a moved-from json is null.
json ObjectFileParser::TakeDocument()
{
    if (!m_done)
        throw InvalidOperationError("ObjectFileParser.TakeDocument: " + m_label +
                                    " is not parsed to its end");
    return std::move(*m_root);
}

void ObjectFileParser::SkipSpace()
{
    // Loops because space and comments may alternate; it returns at the first character that is
    // neither, or at the end.
    for (;;)
    {
        while (m_pos < m_end && IsSpace(*m_pos))
            ++m_pos;
        if (m_pos == m_end || *m_pos != '/')
            return;
        if (m_pos + 1 < m_end && m_pos[1] == '/')
        {
            m_pos += 2;
            while (m_pos < m_end && *m_pos != '\n' && *m_pos != '\r')
                ++m_pos;
        }
        else if (m_pos + 1 < m_end && m_pos[1] == '*')
        {
            static constexpr char CLOSE[] = "*/";
            const char* close = std::search(m_pos + 2, m_end, CLOSE, CLOSE + 2);
            if (close == m_end)
                Fail(m_pos, "a comment is not closed with */");
            m_pos = close + 2;
        }
        else
            Fail(m_pos, "expected '/' or '*' after '/'");
    }
}

// Step calls this with m_pos before m_end, so the first character can be read at once, and it
// alone settles the kind of value.
void ObjectFileParser::ParseValue()
{
    switch (*m_pos)
    {
    case '{':
        ++m_pos;
        Open(false);
        return;
    case '[':
        ++m_pos;
        Open(true);
        return;
    case '"':
        // The json gets its own copy; m_scratch keeps its capacity for the next string or key.
        ReadString(m_scratch);
        PlaceScalar(json(m_scratch));
        return;
    case 't':
        ReadLiteral("true", 4, json(true));
        return;
    case 'f':
        ReadLiteral("false", 5, json(false));
        return;
    case 'n':
        ReadLiteral("null", 4, json(nullptr));
        return;
    default:
        if (*m_pos == '-' || (*m_pos >= '0' && *m_pos <= '9'))
        {
            ReadNumber();
            return;
        }
        Fail(m_pos, "expected a value");
    }
}

// Leaves m_member pointing at the slot for the value after the colon. Nothing else is inserted
// into this object until that slot is filled, and a nested object may then reuse m_member.
void ObjectFileParser::ParseKey()
{
    if (*m_pos != '"')
        Fail(m_pos, "expected a member's name in quotes");
    ReadString(m_scratch);
    // operator[] copies the name only when the member is new; a repeated one is overwritten.
    m_member = &m_open.back()->get_ref<json::object_t&>()[m_scratch];
    m_expect = Expect::Colon;
}

void ObjectFileParser::Open(bool array)
{
    const size_t maxDepth = MaxJsonDepth();
    // m_open holds the levels already open, so at a limit of 544 the 545th nested container
    // throws.
    if (m_open.size() >= maxDepth)
        throw AssetError(m_label + ": values are nested deeper than " + std::to_string(maxDepth) +
                         " levels (children may be nested " + std::to_string(ObjectFile::MAX_DEPTH) +
                         " levels deep); the file is refused");
    // Place runs before the push because it needs the parent, not the new container, as the
    // innermost entry.
    m_open.push_back(Place(json(array ? json::value_t::array : json::value_t::object)));
    m_expect = array ? Expect::ValueOrClose : Expect::KeyOrClose;
}

// The container already sits in its parent since Open, so closing it only drops the pointer.
void ObjectFileParser::Close()
{
    m_open.pop_back();
    Placed();
}

void ObjectFileParser::PlaceScalar(json&& value)
{
    Place(std::move(value));
    Placed();
}

// Shared by scalars and closed containers: with nothing left open, the value just finished was the
// document itself.
void ObjectFileParser::Placed()
{
    m_expect = m_open.empty() ? Expect::End : Expect::CommaOrClose;
}

// Returns the address where the value now lives, which Open keeps in m_open. Growing an array may
// move its elements, but an array grows only while it is the innermost open container, so no
// pointer on the stack leads into it then.
json* ObjectFileParser::Place(json&& value)
{
    if (m_open.empty())
    {
        *m_root = std::move(value);
        return m_root.get();
    }
    json& open = *m_open.back();
    if (open.is_array())
    {
        json::array_t& elements = open.get_ref<json::array_t&>();
        elements.push_back(std::move(value));
        return &elements.back();
    }
    *m_member = std::move(value);
    return m_member;
}

// m_pos stays on the opening quote until the closing one is found, so an unclosed string is
// reported where it begins. Plain runs are appended in one piece; other bytes are handled one case
// at a time.
void ObjectFileParser::ReadString(std::string& out)
{
    out.clear();
    const char* p = m_pos + 1;
    for (;;)
    {
        const char* run = p;
        while (p < m_end && IsPlain(*p))
            ++p;
        out.append(run, p);
        if (p == m_end)
            Fail(m_pos, "a string is not closed");
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"')
        {
            m_pos = p + 1;
            return;
        }
        if (c == '\\')
            p = ReadEscape(p, out);
        else if (c < 0x20)
            Fail(p, "a control character in a string must be written as an escape");
        else
            p = ReadUtf8(p, out);
    }
}

// Takes p at the backslash and returns the position after the whole escape, having added the
// decoded bytes to out.
const char* ObjectFileParser::ReadEscape(const char* p, std::string& out)
{
    if (p + 1 == m_end)
        Fail(p, "a string is not closed");
    switch (p[1])
    {
    case '"':
    case '\\':
    case '/':
        out.push_back(p[1]);
        return p + 2;
    case 'b':
        out.push_back('\b');
        return p + 2;
    case 'f':
        out.push_back('\f');
        return p + 2;
    case 'n':
        out.push_back('\n');
        return p + 2;
    case 'r':
        out.push_back('\r');
        return p + 2;
    case 't':
        out.push_back('\t');
        return p + 2;
    case 'u':
        break;
    default:
        Fail(p, "a string holds an unknown escape");
    }
    // \uXXXX, and a second one when the first is the high half of a surrogate pair.
    auto hex4 = [&](const char* at) -> uint32_t
    {
        if (m_end - at < 4)
            Fail(at, "\\u must be followed by four hex digits");
        uint32_t code = 0;
        for (int i = 0; i < 4; ++i)
        {
            const int digit = HexDigitValue(at[i]);
            if (digit < 0)
                Fail(at, "\\u must be followed by four hex digits");
            code = code << 4 | static_cast<uint32_t>(digit);
        }
        return code;
    };
    uint32_t code = hex4(p + 2);
    p += 6;
    if (code >= 0xDC00 && code <= 0xDFFF)
        Fail(p - 6, "a low surrogate \\u" + std::string(p - 4, 4) + " must follow a high one");
    if (code >= 0xD800 && code <= 0xDBFF)
    {
        if (m_end - p < 2 || p[0] != '\\' || p[1] != 'u')
            Fail(p - 6, "a high surrogate must be followed by a low one (\\uDC00 to \\uDFFF)");
        const uint32_t low = hex4(p + 2);
        if (low < 0xDC00 || low > 0xDFFF)
            Fail(p, "a high surrogate must be followed by a low one (\\uDC00 to \\uDFFF)");
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        p += 6;
    }
    AppendUtf8(code, out);
    return p;
}

const char* ObjectFileParser::ReadUtf8(const char* p, std::string& out)
{
    // The well-formed sequences: no overlong forms, no encoded surrogates, nothing past U+10FFFF.
    const auto lead = static_cast<unsigned char>(*p);
    // The narrowed ranges do the refusing: E0 80 would be an overlong form, ED A0 a surrogate and
    // F4 90 past U+10FFFF. C0, C1 and stray continuation bytes match no branch and fail.
    int more = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF)
        more = 1;
    else if (lead == 0xE0)
        more = 2, low = 0xA0;
    else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        more = 2;
    else if (lead == 0xED)
        more = 2, high = 0x9F;
    else if (lead == 0xF0)
        more = 3, low = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3)
        more = 3;
    else if (lead == 0xF4)
        more = 3, high = 0x8F;
    else
        Fail(p, "a string holds ill-formed UTF-8");
    // The sequence takes more + 1 bytes: a two-byte lead as the last byte of the text gives 1 <= 1
    // and fails before p[1] is read.
    if (m_end - p <= more)
        Fail(p, "a string holds ill-formed UTF-8");
    for (int i = 1; i <= more; ++i)
    {
        const auto byte = static_cast<unsigned char>(p[i]);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF))
            Fail(p, "a string holds ill-formed UTF-8");
    }
    out.append(p, static_cast<size_t>(more) + 1);
    return p + more + 1;
}

void ObjectFileParser::ReadNumber()
{
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    const char* const start = m_pos;
    const char* p = start;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    if (!IsDigit(p, m_end))
        Fail(p, "a number needs a digit here");
    // A leading zero stands alone, so in "012" the number ends after 0 and Step then fails on the
    // 1.
    if (*p == '0')
        ++p;
    else
        while (IsDigit(p, m_end))
            ++p;
    bool integral = true;
    if (p < m_end && *p == '.')
    {
        ++p;
        if (!IsDigit(p, m_end))
            Fail(p, "a number needs a digit after '.'");
        while (IsDigit(p, m_end))
            ++p;
        integral = false;
    }
    if (p < m_end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        if (p < m_end && (*p == '+' || *p == '-'))
            ++p;
        if (!IsDigit(p, m_end))
            Fail(p, "a number needs a digit in its exponent");
        while (IsDigit(p, m_end))
            ++p;
        integral = false;
    }
    // Whole numbers keep their kind (negative ones signed, others unsigned) while they fit, as the
    // library's own parser gives them; a bigger one becomes a float.
    if (integral)
    {
        // from_chars reports values that do not fit, and control then falls through to the double
        // below: 18446744073709551615 stays unsigned, one more becomes a float. "-0" becomes the
        // integer 0, while "-0.0" goes the double way and keeps its sign.
        if (negative)
        {
            json::number_integer_t value = 0;
            if (std::from_chars(start, p, value).ec == std::errc{})
            {
                m_pos = p;
                return PlaceScalar(json(value));
            }
        }
        else
        {
            json::number_unsigned_t value = 0;
            if (std::from_chars(start, p, value).ec == std::errc{})
            {
                m_pos = p;
                return PlaceScalar(json(value));
            }
        }
    }
    double value = 0.0;
    if (std::from_chars(start, p, value).ec != std::errc{})
    {
        // Out of range: strtod tells an underflow (a tiny or zero value, kept) from an overflow.
        const std::string digits(start, p);
        // strtod needs a terminated string, hence the copy. 1e-400 comes back as zero or a tiny
        // value and is kept; 1e400 comes back infinite and fails.
        value = std::strtod(digits.c_str(), nullptr);
        if (!std::isfinite(value))
            Fail(start, "the number " + digits + " is out of range");
    }
    m_pos = p;
    PlaceScalar(json(value));
}

// Does not look at what follows the word: in "truex" the x is refused by the next turn of Step's
// loop.
void ObjectFileParser::ReadLiteral(const char* word, size_t length, json&& value)
{
    if (static_cast<size_t>(m_end - m_pos) < length || std::memcmp(m_pos, word, length) != 0)
        Fail(m_pos, "expected a value");
    m_pos += length;
    PlaceScalar(std::move(value));
}

void ObjectFileParser::Fail(const char* at, const std::string& problem)
{
    const char* begin = m_text.data();
    const size_t line = 1 + static_cast<size_t>(std::count(begin, at, '\n'));
    const char* lineStart = at;
    while (lineStart > begin && lineStart[-1] != '\n')
        --lineStart;
    throw AssetError(m_label + " does not parse: line " + std::to_string(line) + ", column " +
                     std::to_string(at - lineStart + 1) + ": " + problem);
}
} // namespace Engine
