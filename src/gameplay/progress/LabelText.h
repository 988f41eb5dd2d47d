#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{
class Text;
}

namespace PXGameplay
{
// Builds a label's text from pieces in a buffer of its own and hands it over by copy, so a widget that
// refreshes its numbers every few frames allocates nothing once the buffer and the label have grown to
// size.
class LabelText
{
public:
    LabelText& Clear()
    {
        m_buffer.clear();
        return *this;
    }
    LabelText& Append(std::string_view text)
    {
        m_buffer.append(text);
        return *this;
    }
    // The number in plain decimal digits, zero-padded to at least `minDigits`.
    LabelText& AppendNumber(int64_t number, int32_t minDigits = 1);
    // The number with its thousands grouped ("12,345").
    LabelText& AppendGrouped(int64_t number, std::string_view groupSeparator);
    const std::string& Text() const { return m_buffer; }
    // Into the label (nothing changes when it shows this text already).
    void WriteTo(Engine::Text& label) const;

private:
    std::string m_buffer;
};
} // namespace PXGameplay
