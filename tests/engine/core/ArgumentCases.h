#pragma once
// Shared by the tests of the engine's setters: a table of calls, each on a fresh object, that are
// either refused with an exact message or accepted.
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace ArgumentCases
{
struct Case
{
    const char* what;
    std::function<void(Engine::GameObject&)> call;
    // The whole ArgumentError message; empty when the call must be accepted.
    std::string refusal;
};

inline void Expect(std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
    {
        Engine::GameObject& subject = Engine::GameObject::Create("Subject");
        try
        {
            c.call(subject);
            EXPECT_TRUE(c.refusal.empty()) << c.what << ": accepted, expected \"" << c.refusal << "\"";
        }
        catch (const Engine::ArgumentError& e)
        {
            EXPECT_EQ(e.what(), c.refusal) << c.what;
        }
        Engine::Object::DestroyImmediate(&subject);
    }
}
} // namespace ArgumentCases
