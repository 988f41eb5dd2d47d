#pragma once
#include <stdexcept>
#include <string>

namespace Engine
{
// An asset file that exists but cannot be used: it does not parse, or its content is wrong. The
// message is one line naming the file and the problem.
class AssetError : public std::runtime_error
{
public:
    explicit AssetError(const std::string& what) : std::runtime_error(what) {}
};
} // namespace Engine
