#pragma once
#include <cstdint>
#include <memory>

namespace Engine
{
// The vibration motors of a game controller, the desktop's stand-in for a phone's vibration.
class Rumble
{
public:
    virtual ~Rumble() = default;
    // A controller with motors is connected.
    virtual bool IsAvailable() = 0;
    // Runs the low- and high-frequency motors at strengths 0..1 for the given time; false when
    // nothing vibrated.
    virtual bool Play(float low, float high, int32_t milliseconds) = 0;

    // The platform's motors: none on the null platform, SDL's game controllers elsewhere.
    static std::unique_ptr<Rumble> ForPlatform();
};
} // namespace Engine
