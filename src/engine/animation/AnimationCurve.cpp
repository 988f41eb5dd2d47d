/*
 * Keeps a curve as keys sorted by time and evaluates it in three stages: a time outside the keys
 * is folded back by Wrap, a binary search finds the two keys around it, and Hermite blends them.
 * The search relies on the sort order, so SetKeys sorts, while AddKey and MoveKey insert at the
 * position a search gives them. Methods that take an index check it before touching the keys.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine
{
namespace
{
bool EarlierKey(const Keyframe& a, const Keyframe& b)
{
    return a.time < b.time;
}

// Folds a time outside [start, end] back into it the way the wrap mode asks.
float Wrap(float time, float start, float end, WrapMode mode)
{
    // With keys from 1 to 3 and time 4.5, the distance from the start is 3.5. Loop takes it modulo
    // 2, giving 1.5 and time 2.5; PingPong takes it modulo 4, mirrors 3.5 to 0.5 and gives time
    // 1.5.
    const float span = end - start;
    if (mode == WrapMode::Clamp || span <= 0.0f)
        return std::clamp(time, start, end);
    float offset = std::fmod(time - start, mode == WrapMode::Loop ? span : 2.0f * span);
    // fmod keeps the sign of its first argument, so a time before the start leaves a negative
    // offset that needs one more period.
    if (offset < 0.0f)
        offset += mode == WrapMode::Loop ? span : 2.0f * span;
    if (mode == WrapMode::PingPong && offset > span)
        offset = 2.0f * span - offset;
    return start + offset;
}

float Hermite(const Keyframe& a, const Keyframe& b, float time)
{
    const float dt = b.time - a.time;
    if (dt <= 0.0f)
        return b.value;
    // An infinite tangent would turn the sum below into infinity or NaN. One on either side of the
    // segment is enough to make it a step.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent))
        return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per second while s runs from 0 to 1, hence the factor dt. From 0 to 10
    // over 2 seconds with flat tangents, time 0.5 gives s = 0.25 and the value 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void CheckIndex(int32_t index, size_t count)
{
    // The count is made signed before subtracting, so an empty curve reports 0..-1 instead of a
    // huge number.
    if (index < 0 || static_cast<size_t>(index) >= count)
        throw std::out_of_range("AnimationCurve: key index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(static_cast<int64_t>(count) - 1));
}
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
{
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // Equal times would divide by zero in the slope; the result is a single key and valueEnd is
    // dropped.
    if (timeStart == timeEnd)
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd)
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Keyframe tangents default to 0, which is what flattens both ends.
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
{
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

float AnimationCurve::Evaluate(float time) const
{
    const size_t count = m_keys.size();
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return m_keys[0].value;
    const float start = m_keys.front().time;
    const float end = m_keys.back().time;
    if (time < start)
        time = Wrap(time, start, end, m_preWrapMode);
    else if (time > end)
        time = Wrap(time, start, end, m_postWrapMode);
    // Wrapping can land exactly on an end: with keys from 0 to 2, Loop maps time 4 to 0 and
    // returns the first value. Returning here for both ends also guarantees that the search below
    // finds a key with a predecessor.
    if (time <= start)
        return m_keys.front().value;
    if (time >= end)
        return m_keys.back().value;
    // The first key after `time`; its predecessor starts the segment.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    return Hermite(*(next - 1), *next, time);
}

int32_t AnimationCurve::AddKey(Keyframe key)
{
    const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key, EarlierKey);
    if (at != m_keys.end() && at->time == key.time)
        return -1;
    // Taken before the insert, which may reallocate and invalidate the iterator.
    const auto index = at - m_keys.begin();
    m_keys.insert(at, key);
    return static_cast<int32_t>(index);
}

int32_t AnimationCurve::MoveKey(int32_t index, Keyframe key)
{
    CheckIndex(index, m_keys.size());
    // The old key goes first, so the new index counts only the remaining keys: moving key 0 of
    // times 0, 1, 2 to 1.5 returns 1. Unlike AddKey, a time already in use is accepted, and the
    // moved key lands before its equal.
    m_keys.erase(m_keys.begin() + index);
    const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key, EarlierKey);
    const auto slot = at - m_keys.begin();
    m_keys.insert(at, key);
    return static_cast<int32_t>(slot);
}

void AnimationCurve::RemoveKey(int32_t index)
{
    CheckIndex(index, m_keys.size());
    m_keys.erase(m_keys.begin() + index);
}

const Keyframe& AnimationCurve::operator[](int32_t index) const
{
    CheckIndex(index, m_keys.size());
    return m_keys[static_cast<size_t>(index)];
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys)
{
    m_keys = std::move(keys);
    // Keys with equal times are all kept, in the order given.
    std::stable_sort(m_keys.begin(), m_keys.end(), EarlierKey);
}

void AnimationCurve::SmoothTangents(int32_t index)
{
    CheckIndex(index, m_keys.size());
    const size_t i = static_cast<size_t>(index);
    // A missing neighbour is replaced by the key itself, so end keys get a one-sided slope and a
    // lone key gets 0. For keys (0, 0), (1, 1), (3, 6) the middle slope is 6 / 3 = 2.
    const Keyframe& before = m_keys[i == 0 ? i : i - 1];
    const Keyframe& after = m_keys[i + 1 < m_keys.size() ? i + 1 : i];
    const float dt = after.time - before.time;
    const float slope = dt > 0.0f ? (after.value - before.value) / dt : 0.0f;
    m_keys[i].inTangent = slope;
    m_keys[i].outTangent = slope;
}

float AnimationCurve::Duration() const
{
    return m_keys.size() < 2 ? 0.0f : m_keys.back().time - m_keys.front().time;
}
} // namespace Engine
