#pragma once
#include <string>
#include <string_view>

namespace PXCore::SaveData
{
// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and '=' padding.
class Base64
{
public:
    Base64() = delete;

    // Appends the encoding of `bytes` to `out`.
    static void Encode(std::string_view bytes, std::string& out);
    // Replaces `out` with the decoded bytes. Spaces, tabs and line breaks are skipped (tools wrap long
    // lines); anything else outside the alphabet, a length that is not a multiple of four, or padding
    // anywhere but at the end gives false.
    static bool Decode(std::string_view text, std::string& out);
};
} // namespace PXCore::SaveData
