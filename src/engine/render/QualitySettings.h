#pragma once
#include "engine/core/EnumNames.h"

#include <cstdint>

namespace Engine
{
enum class AnisotropicFiltering
{
    Disable,
    Enable,
    ForceEnable,
};
enum class ShadowQuality
{
    Disable,
    HardOnly,
    All,
};
enum class ShadowmaskMode
{
    Shadowmask,
    DistanceShadowmask,
};
enum class ShadowResolution
{
    Low,
    Medium,
    High,
    VeryHigh,
};
enum class ShadowProjection
{
    CloseFit,
    StableFit,
};

// The renderer's quality switches, changed live (the debug menu's graphics page). The renderer draws
// one unshadowed forward pass, so most of these are kept for the game to read rather than acted on;
// the frame pacing ones (vSync, target frame rate) are the platform's to honour. Setters refuse values
// that have no meaning (negative counts, NaN or infinite distances) with std::invalid_argument.
class QualitySettings
{
public:
    QualitySettings() = delete;

    static int32_t PixelLightCount();
    static void SetPixelLightCount(int32_t count);
    static int32_t MasterTextureLimit();
    static void SetMasterTextureLimit(int32_t limit);
    static Engine::AnisotropicFiltering AnisotropicFiltering();
    static void SetAnisotropicFiltering(Engine::AnisotropicFiltering mode);
    static int32_t AntiAliasing();
    static void SetAntiAliasing(int32_t samples);
    static Engine::ShadowmaskMode ShadowmaskMode();
    static void SetShadowmaskMode(Engine::ShadowmaskMode mode);
    static Engine::ShadowQuality Shadows();
    static void SetShadows(Engine::ShadowQuality quality);
    static Engine::ShadowResolution ShadowResolution();
    static void SetShadowResolution(Engine::ShadowResolution resolution);
    static Engine::ShadowProjection ShadowProjection();
    static void SetShadowProjection(Engine::ShadowProjection projection);
    static int32_t ShadowCascades();
    static void SetShadowCascades(int32_t cascades);
    static float ShadowDistance();
    static void SetShadowDistance(float distance);
    static float ShadowNearPlaneOffset();
    static void SetShadowNearPlaneOffset(float offset);
    static int32_t VSyncCount();
    static void SetVSyncCount(int32_t count);
    // Frames per second the app aims for; -1 means the platform's default.
    static int32_t TargetFrameRate();
    static void SetTargetFrameRate(int32_t rate);

    // Back to the defaults (a new app run; tests).
    static void Reset();
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::AnisotropicFiltering, "Disable", "Enable", "ForceEnable")
ENGINE_ENUM_NAMES(Engine::ShadowQuality, "Disable", "HardOnly", "All")
ENGINE_ENUM_NAMES(Engine::ShadowmaskMode, "Shadowmask", "DistanceShadowmask")
ENGINE_ENUM_NAMES(Engine::ShadowResolution, "Low", "Medium", "High", "VeryHigh")
ENGINE_ENUM_NAMES(Engine::ShadowProjection, "CloseFit", "StableFit")
