#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
struct AnimatedProperty;

// A call an animation makes at a time of its clip: the named method (registered with ENGINE_METHODS)
// on every behaviour of the animated object that has it (enabled or not), with an optional argument.
struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    MethodArgument argument;
};

// Curves over the properties of an object and its children, and events at times. Asset files are
// *.anim.json (see AnimationClip.cpp for the format); clips built in code use SetCurve and AddEvent.
class AnimationClip : public Object
{
    ENGINE_TYPE(Engine::AnimationClip, Engine::Object)

public:
    // One channel of one property on the object at `path` below the animated object ("" is the
    // animated object itself, "Blade/Tip" a grandchild).
    struct Curve
    {
        std::string path;
        std::string typeName;
        std::string propertyName; // with the channel: "localPosition.x"
        AnimationCurve curve;
        // What the name resolved to.
        const AnimatedProperty* property = nullptr;
        std::string parameter;
        int32_t channel = 0;
    };

    // Seconds. A clip built in code grows to its last key or event unless a length is set.
    float Length() const { return m_length; }
    void SetLength(float seconds);
    bool IsLooping() const { return m_loop; }
    void SetLooping(bool loop) { m_loop = loop; }

    // Adds (or replaces) the curve for one channel. A property nothing registered is logged as a
    // warning and left out; returns whether the curve was taken.
    bool SetCurve(std::string path, std::string_view typeName, std::string propertyName,
                  AnimationCurve curve);
    const std::vector<Curve>& Curves() const { return m_curves; }

    // Events stay in time order; events at the same time keep the order they were added in.
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& Events() const { return m_events; }

    // Grows with every change, so players rebind.
    uint32_t Version() const { return m_version; }

    // Names the clip in messages: its resource path, or its name for a clip built in code.
    std::string Label() const;

    // Players report a problem with one item of the clip (a curve whose object or component is
    // missing, an event no behaviour has a method for) once per clip: true the first time for `key`.
    bool Internal_FirstReport(const std::string& key) const;

    // Adds the *.anim.json loader to Resources (idempotent; RegisterEngineTypes calls it).
    static void RegisterLoader();

private:
    void Grow(float time);

    float m_length = 0.0f;
    bool m_lengthSet = false;
    bool m_loop = false;
    std::vector<Curve> m_curves;
    std::vector<AnimationEvent> m_events;
    uint32_t m_version = 1;
    mutable std::vector<std::string> m_reported;
};
} // namespace Engine
