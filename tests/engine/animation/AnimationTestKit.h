#pragma once
// Shared by the animation tests: a behaviour that records the calls events make, and clip builders.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace AnimationTestKit
{
// Records each bound call as "Name" or "Name <argument>".
class Receiver : public Engine::Behaviour
{
    ENGINE_TYPE(AnimationTestKit::Receiver, Engine::Behaviour)

public:
    std::vector<std::string> calls;

    void Hit() { calls.push_back("Hit"); }
    void Count(int32_t n) { calls.push_back("Count " + std::to_string(n)); }
    void Note(std::string text) { calls.push_back("Note " + text); }
    void Weigh(float w) { calls.push_back("Weigh " + std::to_string(w)); }

private:
    ENGINE_METHODS(Hit, Count, Note, Weigh)
};

// The engine's types and the kit's; idempotent.
void RegisterTypes();

// A clip of `length` seconds moving localPosition.x linearly from `from` to `to` on the object at
// `path`.
std::unique_ptr<Engine::AnimationClip> MoveX(float length, float from, float to, bool loop = false,
                                             const std::string& path = "");

inline Engine::AnimationEvent Call(float time, std::string method)
{
    Engine::AnimationEvent event;
    event.time = time;
    event.functionName = std::move(method);
    return event;
}

inline Engine::AnimationEvent CallWith(float time, std::string method, int32_t value)
{
    Engine::AnimationEvent event = Call(time, std::move(method));
    event.argument.kind = Engine::MethodArgument::Kind::Int;
    event.argument.intValue = value;
    return event;
}
} // namespace AnimationTestKit
