#include "gameplay/progress/LabelText.h"

#include "engine/ui/Text.h"

namespace PXGameplay
{
namespace
{
// Digits of |number| into the end of `digits`, most significant first; the start of them.
char* Digits(int64_t number, char* end)
{
    // Through unsigned so the most negative number has a magnitude too.
    uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    char* first = end;
    do
    {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    return first;
}
} // namespace

LabelText& LabelText::AppendNumber(int64_t number, int32_t minDigits)
{
    char digits[24];
    char* end = digits + sizeof(digits);
    const char* first = Digits(number, end);
    if (number < 0)
        m_buffer.push_back('-');
    for (int64_t pad = minDigits - (end - first); pad > 0; --pad)
        m_buffer.push_back('0');
    m_buffer.append(first, static_cast<size_t>(end - first));
    return *this;
}

LabelText& LabelText::AppendGrouped(int64_t number, std::string_view groupSeparator)
{
    char digits[24];
    char* end = digits + sizeof(digits);
    const char* first = Digits(number, end);
    if (number < 0)
        m_buffer.push_back('-');
    const int64_t count = end - first;
    for (int64_t i = 0; i < count; ++i)
    {
        if (i > 0 && (count - i) % 3 == 0)
            m_buffer.append(groupSeparator);
        m_buffer.push_back(first[i]);
    }
    return *this;
}

void LabelText::WriteTo(Engine::Text& label) const
{
    label.AssignText(m_buffer);
}
} // namespace PXGameplay
