#pragma once
#include "debug_menu/PellixDebugPage.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace PXDebug
{
// The renderer's quality settings, changed live: list values cycle with each press, numbers are typed
// in. A typed number that does not parse, or is NaN or infinite, is refused and its field turns red.
class GraphicsDebugPage : public PellixDebugPage
{
    ENGINE_TYPE(PXDebug::GraphicsDebugPage, PXDebug::PellixDebugPage)

public:
    static constexpr std::array<int32_t, 4> AA_LEVELS{0, 2, 4, 8};
    static constexpr std::array<int32_t, 3> CASCADE_LEVELS{1, 2, 4};
    static constexpr std::array<int32_t, 4> TEXTURE_LIMIT_LEVELS{0, 1, 2, 3};
    static constexpr std::array<int32_t, 5> V_SYNC_LEVELS{0, 1, 2, 3, 4};
    static constexpr const char* NO_MAIN_CAMERA = "No Main Camera";

    void AddFunctionButtonsToList() override;
    void AddTextStringsToList() override {}

    void AddSettings();
    void UpdateSettingVisual();
    static std::string TryGetMainCamFarClip();
    static std::string TryGetMainCamNearClip();

    void ChangePixelLightCount(const std::string& value);
    void ChangeTextureQaulity();
    void ChangeAnisotropicFiltering();
    void ChangeAntiAliasing();
    void ChangeShadowMask();
    void ChangeShadowQuality();
    void ChangeShadowResolution();
    void ChangeShadowProjection();
    void ChangeShadowCascade();
    void ChangeShadowDistance(const std::string& value);
    void ChangeShadowNearPlaneOffset(const std::string& value);
    void ChangeVSync();
    void ChangeTargetFPS(const std::string& value);
    void ChangeFarClip(const std::string& value);
    void ChangeNearClip(const std::string& value);

    // The position of the current value plus one, wrapped; a value not in the list gives the first.
    static int32_t IncreaseAndWrapIndexReturningValue(std::span<const int32_t> list, int32_t currentIndex);
    template <class T> static T EnumIncrease(T currentValue)
    {
        return IntToEnumValue<T>((static_cast<int32_t>(currentValue) + 1) % GetEnumLength<T>());
    }
    template <class T> static int32_t GetEnumLength()
    {
        return static_cast<int32_t>(Engine::EnumNames<T>::count);
    }
    template <class T> static T IntToEnumValue(int32_t param) { return static_cast<T>(param); }

    // Whole text only; NaN and infinities are no number here.
    static std::optional<int32_t> ParseInteger(const std::string& text);
    static std::optional<float> ParseDecimal(const std::string& text);

protected:
    void OnEnable() override;

private:
    PellixDebugButton& AddButton(const std::string& label, void (GraphicsDebugPage::*handler)());
    PellixDebugText& AddLabel(const std::string& text);
    PellixDebugInputField& AddField(const std::string& value, Engine::InputField::ContentType type,
                                    void (GraphicsDebugPage::*handler)(const std::string&));
    // Marks the field that sent `value` and reports whether the parse worked.
    void MarkField(const Engine::Ref<PellixDebugInputField>& field, bool valid);

    Engine::Ref<PellixDebugText> m_pixelLightCount;
    Engine::Ref<PellixDebugButton> m_textureLimit;
    Engine::Ref<PellixDebugButton> m_anisotropicFiltering;
    Engine::Ref<PellixDebugButton> m_antiAliasing;
    Engine::Ref<PellixDebugButton> m_shadowMaskButton;
    Engine::Ref<PellixDebugButton> m_shadowButton;
    Engine::Ref<PellixDebugButton> m_shadowResolution;
    Engine::Ref<PellixDebugButton> m_shadowProjection;
    Engine::Ref<PellixDebugButton> m_shadowCascade;
    Engine::Ref<PellixDebugText> m_shadowDistance;
    Engine::Ref<PellixDebugText> m_shadowNearPlane;
    Engine::Ref<PellixDebugButton> m_vSync;
    Engine::Ref<PellixDebugText> m_targetFPSText;
    Engine::Ref<PellixDebugText> m_cameraFarClip;
    Engine::Ref<PellixDebugText> m_cameraNearClip;
    Engine::Ref<PellixDebugInputField> m_pixelLightField;
    Engine::Ref<PellixDebugInputField> m_shadowDistanceField;
    Engine::Ref<PellixDebugInputField> m_shadowNearPlaneField;
    Engine::Ref<PellixDebugInputField> m_targetFPSField;
    Engine::Ref<PellixDebugInputField> m_farClipField;
    Engine::Ref<PellixDebugInputField> m_nearClipField;
};
} // namespace PXDebug
