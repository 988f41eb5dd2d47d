#include "engine/math/RandomGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine
{
void RandomGenerator::InitState(int32_t seed)
{
    m_state.x = static_cast<uint32_t>(seed);
    m_state.y = m_state.x * 1812433253u + 1u;
    m_state.z = m_state.y * 1812433253u + 1u;
    m_state.w = m_state.z * 1812433253u + 1u;
}

void RandomGenerator::SetState(const RandomState& state)
{
    if (state.x == 0 && state.y == 0 && state.z == 0 && state.w == 0)
        throw std::invalid_argument("RandomGenerator: the all-zero state is not a valid state; the state is "
                                    "left unchanged");
    m_state = state;
}

uint32_t RandomGenerator::NextUInt()
{
    const uint32_t t = m_state.x ^ (m_state.x << 11);
    m_state.x = m_state.y;
    m_state.y = m_state.z;
    m_state.z = m_state.w;
    m_state.w = m_state.w ^ (m_state.w >> 19) ^ t ^ (t >> 8);
    return m_state.w;
}

int32_t RandomGenerator::Range(int32_t min, int32_t max)
{
    if (max <= min)
        return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(NextUInt() % span));
}

float RandomGenerator::Range(float min, float max)
{
    const float t = Value();
    // This form hits both ends exactly at t = 0 and t = 1; the clamp guards against rounding in between.
    const float v = (1.0f - t) * min + t * max;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

float RandomGenerator::Value()
{
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

// The shapes use rejection sampling and a square root only: no trigonometry, whose last bits vary
// between maths libraries.
Vec3 RandomGenerator::InsideUnitSphere()
{
    while (true)
    {
        const Vec3 p(Signed(), Signed(), Signed());
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f)
            return p;
    }
}

Vec2 RandomGenerator::InsideUnitCircle()
{
    while (true)
    {
        const Vec2 p(Signed(), Signed());
        if (p.x * p.x + p.y * p.y <= 1.0f)
            return p;
    }
}

Vec3 RandomGenerator::OnUnitSphere()
{
    while (true)
    {
        const Vec3 p(Signed(), Signed(), Signed());
        const float sqrLen = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points near the centre are dropped too: their direction is poorly resolved.
        if (sqrLen <= 1.0f && sqrLen > 1e-4f)
            return p / std::sqrt(sqrLen);
    }
}

Quat RandomGenerator::RotationUniform()
{
    // A uniform point on the unit 3-sphere is a uniform rotation.
    while (true)
    {
        const float w = Signed(), x = Signed(), y = Signed(), z = Signed();
        const float sqrLen = w * w + x * x + y * y + z * z;
        if (sqrLen <= 1.0f && sqrLen > 1e-4f)
        {
            const float len = std::sqrt(sqrLen);
            return Quat(w / len, x / len, y / len, z / len);
        }
    }
}

Color RandomGenerator::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                                float valueMin, float valueMax, float alphaMin, float alphaMax)
{
    const float h = Range(hueMin, hueMax);
    const float s = Range(saturationMin, saturationMax);
    const float v = Range(valueMin, valueMax);
    Color c = Color::HSVToRGB(h, s, v, true);
    c.a = Range(alphaMin, alphaMax);
    return c;
}
} // namespace Engine
