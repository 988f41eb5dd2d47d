#pragma once
#include "engine/math/Types.h"

#include <cstdint>

namespace Engine
{
// The full state of a RandomGenerator; saving and restoring it replays the same sequence.
struct RandomState
{
    uint32_t x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(const RandomState&, const RandomState&) = default;
};

// A xorshift128 stream with its own fixed mapping to numbers and shapes, so a seed gives the same values on
// every machine and standard library. Systems that must not disturb (or be disturbed by) the global
// Random own one of these.
class RandomGenerator
{
public:
    explicit RandomGenerator(int32_t seed = 0) { InitState(seed); }

    // The seed is spread over the four state words by the linear recurrence s' = 1812433253 * s + 1.
    void InitState(int32_t seed);
    RandomState State() const { return m_state; }
    // Throws std::invalid_argument for the all-zero state, from which xorshift never leaves zero.
    void SetState(const RandomState& state);

    // The next raw 32-bit value.
    uint32_t NextUInt();

    // min..max-1; min when max <= min.
    int32_t Range(int32_t min, int32_t max);
    // min..max, both ends included (also when min > max).
    float Range(float min, float max);
    // 0..1, both ends included, in steps of 1 / 8388607.
    float Value();

    Vec3 InsideUnitSphere();
    Vec2 InsideUnitCircle();
    Vec3 OnUnitSphere();
    // Uniformly distributed over all rotations.
    Quat RotationUniform();
    // Hue, saturation, value and alpha each drawn uniformly from its range, then converted to RGB.
    Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                   float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                   float alphaMin = 1.0f, float alphaMax = 1.0f);

private:
    // -1..1, both ends included.
    float Signed() { return Value() * 2.0f - 1.0f; }

    RandomState m_state;
};
} // namespace Engine
