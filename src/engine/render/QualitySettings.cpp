/*
 * Keeps one process-wide set of quality values behind static getters and setters. Every call goes
 * through State, so a change is seen by the next getter call, and Reset puts all values back at
 * once. Counts pass through NonNegative and distances through Finite before they are stored; enum
 * values and the target frame rate are stored as given.
 */
#include "engine/render/QualitySettings.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine
{
namespace
{
// The initialisers here are the defaults, both at first use and after Reset.
struct Values
{
    int32_t pixelLightCount = 4;
    int32_t masterTextureLimit = 0;
    Engine::AnisotropicFiltering anisotropicFiltering = Engine::AnisotropicFiltering::Enable;
    int32_t antiAliasing = 0;
    Engine::ShadowmaskMode shadowmaskMode = Engine::ShadowmaskMode::DistanceShadowmask;
    Engine::ShadowQuality shadows = Engine::ShadowQuality::All;
    Engine::ShadowResolution shadowResolution = Engine::ShadowResolution::Medium;
    Engine::ShadowProjection shadowProjection = Engine::ShadowProjection::StableFit;
    int32_t shadowCascades = 1;
    float shadowDistance = 40.0f;
    float shadowNearPlaneOffset = 3.0f;
    int32_t vSyncCount = 1;
    int32_t targetFrameRate = -1;
};

// A function-local static is built on the first call, so settings can be used even while other
// files' globals are being initialised.
Values& State()
{
    static Values values;
    return values;
}

// Returns the value so a setter can check and assign in one line. The throw comes before the
// assignment, so a refused value leaves the old one in place: SetVSyncCount(-2) throws and the
// count stays 1 if that was the last value. Zero passes, and there is no upper limit.
int32_t NonNegative(int32_t value, const char* name)
{
    if (value < 0)
        throw std::invalid_argument(std::string("QualitySettings: ") + name + " cannot be negative (got " +
                                    std::to_string(value) + ")");
    return value;
}

// Refuses NaN and both infinities but does not look at the sign, so a negative distance or offset
// is stored.
float Finite(float value, const char* name)
{
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string("QualitySettings: ") + name + " must be a finite number");
    return value;
}
} // namespace

int32_t QualitySettings::PixelLightCount()
{
    return State().pixelLightCount;
}
void QualitySettings::SetPixelLightCount(int32_t count)
{
    State().pixelLightCount = NonNegative(count, "pixelLightCount");
}
int32_t QualitySettings::MasterTextureLimit()
{
    return State().masterTextureLimit;
}
void QualitySettings::SetMasterTextureLimit(int32_t limit)
{
    State().masterTextureLimit = NonNegative(limit, "masterTextureLimit");
}
AnisotropicFiltering QualitySettings::AnisotropicFiltering()
{
    return State().anisotropicFiltering;
}
// The parameter type needs Engine:: because inside the class the getter of the same name hides the
// enum. The getter's return type is looked up before the class scope begins and does without it.
void QualitySettings::SetAnisotropicFiltering(Engine::AnisotropicFiltering mode)
{
    State().anisotropicFiltering = mode;
}
int32_t QualitySettings::AntiAliasing()
{
    return State().antiAliasing;
}
void QualitySettings::SetAntiAliasing(int32_t samples)
{
    State().antiAliasing = NonNegative(samples, "antiAliasing");
}
ShadowmaskMode QualitySettings::ShadowmaskMode()
{
    return State().shadowmaskMode;
}
void QualitySettings::SetShadowmaskMode(Engine::ShadowmaskMode mode)
{
    State().shadowmaskMode = mode;
}
ShadowQuality QualitySettings::Shadows()
{
    return State().shadows;
}
// Changes this value only: after Disable the resolution, cascades and distance keep their settings
// for when shadows are turned on again.
void QualitySettings::SetShadows(Engine::ShadowQuality quality)
{
    State().shadows = quality;
}
ShadowResolution QualitySettings::ShadowResolution()
{
    return State().shadowResolution;
}
void QualitySettings::SetShadowResolution(Engine::ShadowResolution resolution)
{
    State().shadowResolution = resolution;
}
ShadowProjection QualitySettings::ShadowProjection()
{
    return State().shadowProjection;
}
void QualitySettings::SetShadowProjection(Engine::ShadowProjection projection)
{
    State().shadowProjection = projection;
}
int32_t QualitySettings::ShadowCascades()
{
    return State().shadowCascades;
}
void QualitySettings::SetShadowCascades(int32_t cascades)
{
    State().shadowCascades = NonNegative(cascades, "shadowCascades");
}
float QualitySettings::ShadowDistance()
{
    return State().shadowDistance;
}
void QualitySettings::SetShadowDistance(float distance)
{
    State().shadowDistance = Finite(distance, "shadowDistance");
}
float QualitySettings::ShadowNearPlaneOffset()
{
    return State().shadowNearPlaneOffset;
}
void QualitySettings::SetShadowNearPlaneOffset(float offset)
{
    State().shadowNearPlaneOffset = Finite(offset, "shadowNearPlaneOffset");
}
int32_t QualitySettings::VSyncCount()
{
    return State().vSyncCount;
}
void QualitySettings::SetVSyncCount(int32_t count)
{
    State().vSyncCount = NonNegative(count, "vSyncCount");
}
int32_t QualitySettings::TargetFrameRate()
{
    return State().targetFrameRate;
}
// Not checked for sign, because -1 is a valid value and the default.
void QualitySettings::SetTargetFrameRate(int32_t rate)
{
    State().targetFrameRate = rate;
}

// A field added to Values with an initialiser is reset here without further edits.
void QualitySettings::Reset()
{
    State() = Values{};
}
} // namespace Engine
