#pragma once
#include "engine/math/RandomGenerator.h"

#include <cstdint>

namespace Engine
{
// The engine's one shared random stream. It starts from seed 0 until the app calls InitState (from the
// command line's seed or the clock). Not thread-safe: use it from the main thread, and give other threads
// their own RandomGenerator.
class Random
{
public:
    static void InitState(int32_t seed) { Generator().InitState(seed); }
    static RandomState State() { return Generator().State(); }
    static void SetState(const RandomState& state) { Generator().SetState(state); }

    // min..max-1; min when max <= min.
    static int32_t Range(int32_t min, int32_t max) { return Generator().Range(min, max); }
    // min..max, both ends included.
    static float Range(float min, float max) { return Generator().Range(min, max); }
    // 0..1, both ends included.
    static float Value() { return Generator().Value(); }

    static Vec3 InsideUnitSphere() { return Generator().InsideUnitSphere(); }
    static Vec2 InsideUnitCircle() { return Generator().InsideUnitCircle(); }
    static Vec3 OnUnitSphere() { return Generator().OnUnitSphere(); }
    static Quat RotationUniform() { return Generator().RotationUniform(); }
    static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                          float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                          float alphaMin = 1.0f, float alphaMax = 1.0f)
    {
        return Generator().ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax,
                                    alphaMin, alphaMax);
    }

    static RandomGenerator& Generator();
};
} // namespace Engine
