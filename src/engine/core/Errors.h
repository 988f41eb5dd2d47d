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

// A value a setter or an operation refuses: NaN, an infinity, or a number outside what the field means
// (a negative mass, a field of view of 200 degrees). The message names the class, the field and the value.
class ArgumentError : public std::invalid_argument
{
public:
    explicit ArgumentError(const std::string& what) : std::invalid_argument(what) {}
};

// An operation on an empty container or in the wrong state.
class InvalidOperationError : public std::logic_error
{
public:
    explicit InvalidOperationError(const std::string& what) : std::logic_error(what) {}
};
} // namespace Engine
