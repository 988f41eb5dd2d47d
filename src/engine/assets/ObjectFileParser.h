#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
// The text of an object file (JSON; comments allowed) parsed into its document a slice at a time, so a
// big scene file can spread its parse over frames; ObjectFile::ParseFile runs it to the end in one go.
// A member given twice keeps its last value. Nesting past MaxJsonDepth() is refused as it is met, since
// copying and writing a value recurse once per level. A text that does not parse throws AssetError
// naming the label and the line, from the step that meets the fault.
class ObjectFileParser
{
public:
    ObjectFileParser(std::string text, std::string label);
    ~ObjectFileParser();
    ObjectFileParser(const ObjectFileParser&) = delete;
    ObjectFileParser& operator=(const ObjectFileParser&) = delete;

    // Parses on for about `byteBudget` bytes of the text (a token is never cut, so a long string may go
    // past it, and every step takes at least one); true once the document is complete.
    bool Step(size_t byteBudget);
    bool Done() const { return m_done; }
    size_t BytesParsed() const { return static_cast<size_t>(m_pos - m_text.data()); }
    size_t Size() const { return m_text.size(); }
    // The complete document, handed over; InvalidOperationError before Done().
    nlohmann::json TakeDocument();

    // Each level of children takes two JSON levels (the object and its "children" list), and the
    // values around them a few more.
    static size_t MaxJsonDepth();

private:
    enum class Expect
    {
        Value,        // the document's value, or a member's or an element's after ':' or ','
        ValueOrClose, // after '['
        KeyOrClose,   // after '{'
        Key,          // after ',' in an object
        Colon,
        CommaOrClose,
        End, // the document is complete: only space and comments may follow
    };

    void SkipSpace();
    void ParseValue();
    void ParseKey();
    void Open(bool array);
    void Close();
    void PlaceScalar(nlohmann::json&& value);
    void Placed();
    nlohmann::json* Place(nlohmann::json&& value);
    void ReadString(std::string& out);
    const char* ReadEscape(const char* p, std::string& out);
    const char* ReadUtf8(const char* p, std::string& out);
    void ReadNumber();
    void ReadLiteral(const char* word, size_t length, nlohmann::json&& value);
    [[noreturn]] void Fail(const char* at, const std::string& problem);

    std::string m_text;
    std::string m_label;
    const char* m_pos;
    const char* m_end;
    Expect m_expect = Expect::Value;
    bool m_done = false;
    std::unique_ptr<nlohmann::json> m_root;
    std::vector<nlohmann::json*> m_open; // the objects and arrays being filled, innermost last
    nlohmann::json* m_member = nullptr;  // where the value after a key goes
    std::string m_scratch;               // keys and strings as they are read
};
} // namespace Engine
