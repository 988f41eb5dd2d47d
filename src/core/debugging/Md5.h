#pragma once
#include <string>
#include <string_view>

// The MD5 digest of a text's bytes, as 32 lower-case hexadecimal digits. Used to key asserts, not
// for anything that needs to resist an attacker.
class Md5
{
public:
    static std::string HexDigest(std::string_view bytes);
};
