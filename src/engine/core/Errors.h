#pragma once
#include <stdexcept>
#include <string>

namespace Engine
{
// A missing reference was used: an empty Ref, an access object not yet created, a template not found.
class NullReferenceError : public std::runtime_error
{
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// An operation on an empty container or in the wrong state.
class InvalidOperationError : public std::logic_error
{
public:
    explicit InvalidOperationError(const std::string& what) : std::logic_error(what) {}
};
} // namespace Engine
