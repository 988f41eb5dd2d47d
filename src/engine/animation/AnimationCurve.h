#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Type.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// How a curve continues before its first key and after its last.
enum class WrapMode
{
    Clamp,    // hold the end value
    Loop,     // repeat the keyed span
    PingPong, // repeat it forwards, then backwards
};

// One key of a curve: the value at a time and the slopes arriving and leaving. An infinite tangent
// makes the segment on that side a step (the value holds until the next key).
struct Keyframe
{
    ENGINE_RECORD(Engine::Keyframe)

public:
    Keyframe() = default;
    Keyframe(float time_, float value_, float inTangent_ = 0.0f, float outTangent_ = 0.0f)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_)
    {
    }

    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    ENGINE_FIELDS(time, value, inTangent, outTangent)
};

// A value over time through keys joined by cubic Hermite segments: animation clip curves and the
// designer ease curves. A plain value: Evaluate changes nothing, so one curve may be read from many
// places, and a holder of a reference sees later edits. In asset files (keys in time order):
//   {"m_keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...],
//    "m_preWrapMode": "Clamp", "m_postWrapMode": "Loop"}
class AnimationCurve
{
    ENGINE_RECORD(Engine::AnimationCurve)

public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-shaped ease: flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // The value at `time`. No keys give 0; one key gives its value everywhere.
    float Evaluate(float time) const;

    // Keys stay sorted by time. AddKey returns the new key's index, or -1 when a key already sits at
    // that time (nothing is added).
    int32_t AddKey(Keyframe key);
    int32_t AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key `index` (std::out_of_range for an invalid index) and returns its new index.
    int32_t MoveKey(int32_t index, Keyframe key);
    void RemoveKey(int32_t index);
    // Throws std::out_of_range for an invalid index.
    const Keyframe& operator[](int32_t index) const;
    int32_t Length() const { return static_cast<int32_t>(m_keys.size()); }
    const std::vector<Keyframe>& Keys() const { return m_keys; }
    void SetKeys(std::vector<Keyframe> keys);
    // Sets both tangents of key `index` to the slope through its neighbours (a smooth key).
    void SmoothTangents(int32_t index);

    WrapMode PreWrapMode() const { return m_preWrapMode; }
    void SetPreWrapMode(WrapMode mode) { m_preWrapMode = mode; }
    WrapMode PostWrapMode() const { return m_postWrapMode; }
    void SetPostWrapMode(WrapMode mode) { m_postWrapMode = mode; }

    // The time span covered by the keys (0 with fewer than two).
    float Duration() const;

private:
    std::vector<Keyframe> m_keys;
    WrapMode m_preWrapMode = WrapMode::Clamp;
    WrapMode m_postWrapMode = WrapMode::Clamp;
    ENGINE_FIELDS(m_keys, m_preWrapMode, m_postWrapMode)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::WrapMode, "Clamp", "Loop", "PingPong")
