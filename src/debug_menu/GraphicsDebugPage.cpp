/*
 * Builds a page of controls over the engine's quality settings and the main camera's clip planes,
 * and keeps their labels in step with the live values. AddSettings creates the widgets and stores
 * references to those that are relabelled or marked later. A press or a typed text reaches a
 * Change method, which works out the new value, hands it to the engine and ends in
 * UpdateSettingVisual. That method reads the values back from the engine, so the page keeps no
 * copy of a setting. Typed text passes through ParseInteger or ParseDecimal first, and MarkField
 * shows whether it was accepted.
 */
#include "debug_menu/GraphicsDebugPage.h"

#include "debug_menu/PellixDebugElements.h"

#include "engine/core/Format.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace PXDebug
{
namespace
{
using Engine::QualitySettings;

// Gives the enumerator's name, or its number as text when it lies past the name table. With three
// names, value 2 gives the third name and value 3 gives "3". A negative value becomes very large
// in the cast to size_t, so it never indexes the table either.
template <class E> std::string NameOf(E value)
{
    const auto index = static_cast<size_t>(value);
    return index < Engine::EnumNames<E>::count ? std::string(Engine::EnumNames<E>::names[index])
                                               : std::to_string(index);
}

// Fields and labels both format floats through this, so a value reads the same in either place.
std::string Number(float value)
{
    return Engine::Format::String("{0}", value);
}
} // namespace

// The widgets are created directly instead of being queued as entries, because UpdateSettingVisual
// needs references to the real objects.
void GraphicsDebugPage::AddFunctionButtonsToList()
{
    AddSettings();
}

PellixDebugButton& GraphicsDebugPage::AddButton(const std::string& label,
                                                void (GraphicsDebugPage::*handler)())
{
    // The handler is a pointer to a member function, so the lambda captures the page as well and
    // calls the handler on it. The page must therefore outlive the button.
    return CreateButton(
        {label, [this, handler] { (this->*handler)(); }, Engine::Color::Black(), Engine::Color::White()});
}

PellixDebugText& GraphicsDebugPage::AddLabel(const std::string& text)
{
    return CreateTextStrings({text, Engine::Color::Black(), 20, Engine::TextAnchor::MiddleCenter});
}

PellixDebugInputField& GraphicsDebugPage::AddField(const std::string& value,
                                                   Engine::InputField::ContentType type,
                                                   void (GraphicsDebugPage::*handler)(const std::string&))
{
    // The handler receives the raw text, so each Change method passed in here does its own parsing
    // and range check.
    return CreateInputFields(
        {value, type, [this, handler](const std::string& text) { (this->*handler)(text); }});
}

// The texts given here are only first words; UpdateSettingVisual later replaces those of the
// stored labels and buttons with text that includes the value. The headings "Rendering", "Shadows"
// and "Other" are not stored, so nothing rewrites them. A new setting needs its reference kept
// here and a line in UpdateSettingVisual, or its label will not follow the value.
void GraphicsDebugPage::AddSettings()
{
    using Type = Engine::InputField::ContentType;
    AddLabel("Rendering");
    m_pixelLightCount = Engine::Ref<PellixDebugText>(AddLabel("Pixel Light Count"));
    // A field gets the live value once, at creation. UpdateSettingVisual rewrites labels only, so
    // after an edit the field holds what was typed and the label above it holds what the engine
    // reports.
    m_pixelLightField = Engine::Ref<PellixDebugInputField>(
        AddField(std::to_string(QualitySettings::PixelLightCount()), Type::IntegerNumber,
                 &GraphicsDebugPage::ChangePixelLightCount));
    m_textureLimit = Engine::Ref<PellixDebugButton>(
        AddButton("Texture Quality", &GraphicsDebugPage::ChangeTextureQaulity));
    m_anisotropicFiltering = Engine::Ref<PellixDebugButton>(
        AddButton("Anisotropic Filtering:", &GraphicsDebugPage::ChangeAnisotropicFiltering));
    m_antiAliasing =
        Engine::Ref<PellixDebugButton>(AddButton("AntiAliasing", &GraphicsDebugPage::ChangeAntiAliasing));
    AddLabel("Shadows");
    m_shadowMaskButton =
        Engine::Ref<PellixDebugButton>(AddButton("Shadow Mask Mode", &GraphicsDebugPage::ChangeShadowMask));
    m_shadowButton =
        Engine::Ref<PellixDebugButton>(AddButton("Shadow Quality", &GraphicsDebugPage::ChangeShadowQuality));
    m_shadowResolution = Engine::Ref<PellixDebugButton>(
        AddButton("Shadow Resolution", &GraphicsDebugPage::ChangeShadowResolution));
    m_shadowProjection = Engine::Ref<PellixDebugButton>(
        AddButton("Shadow Projection", &GraphicsDebugPage::ChangeShadowProjection));
    m_shadowCascade =
        Engine::Ref<PellixDebugButton>(AddButton("Shadow Cascade", &GraphicsDebugPage::ChangeShadowCascade));
    m_shadowDistance = Engine::Ref<PellixDebugText>(AddLabel("Shadow Distance: "));
    m_shadowDistanceField = Engine::Ref<PellixDebugInputField>(
        AddField(Number(QualitySettings::ShadowDistance()), Type::DecimalNumber,
                 &GraphicsDebugPage::ChangeShadowDistance));
    m_shadowNearPlane = Engine::Ref<PellixDebugText>(AddLabel("Near Plane: "));
    m_shadowNearPlaneField = Engine::Ref<PellixDebugInputField>(
        AddField(Number(QualitySettings::ShadowNearPlaneOffset()), Type::DecimalNumber,
                 &GraphicsDebugPage::ChangeShadowNearPlaneOffset));
    AddLabel("Other");
    m_vSync = Engine::Ref<PellixDebugButton>(AddButton("vSync", &GraphicsDebugPage::ChangeVSync));
    m_targetFPSText = Engine::Ref<PellixDebugText>(AddLabel("Target FPS: "));
    m_targetFPSField = Engine::Ref<PellixDebugInputField>(
        AddField(std::to_string(QualitySettings::TargetFrameRate()), Type::IntegerNumber,
                 &GraphicsDebugPage::ChangeTargetFPS));
    m_cameraFarClip = Engine::Ref<PellixDebugText>(AddLabel("Camera Far Clip: "));
    m_farClipField = Engine::Ref<PellixDebugInputField>(
        AddField(TryGetMainCamFarClip(), Type::IntegerNumber, &GraphicsDebugPage::ChangeFarClip));
    m_cameraNearClip = Engine::Ref<PellixDebugText>(AddLabel("Camera Near Clip: "));
    m_nearClipField = Engine::Ref<PellixDebugInputField>(
        AddField(TryGetMainCamNearClip(), Type::IntegerNumber, &GraphicsDebugPage::ChangeNearClip));
}

void GraphicsDebugPage::OnEnable()
{
    // Relabelled whenever paging shows the page; until then the labels keep their first words.
    if (m_isInitialized)
        UpdateSettingVisual();
}

// Reading back from the engine means a label shows what a setter really left there, and after a
// refused text it still shows the old value. Null references are skipped, so a call before
// AddSettings has made the widgets changes nothing.
void GraphicsDebugPage::UpdateSettingVisual()
{
    auto setText = [](const Engine::Ref<PellixDebugText>& text, const std::string& value)
    {
        if (text)
            text->SetText(value);
    };
    auto setLabel = [](const Engine::Ref<PellixDebugButton>& button, const std::string& value)
    {
        if (button)
            button->SetButtonText(value);
    };
    setText(m_pixelLightCount, "Pixel Light Count: " + std::to_string(QualitySettings::PixelLightCount()));
    setLabel(m_textureLimit, "Texture Quailty: " + std::to_string(QualitySettings::MasterTextureLimit()));
    setLabel(m_anisotropicFiltering,
             "Anisotropic Filtering: " + NameOf(QualitySettings::AnisotropicFiltering()));
    setLabel(m_antiAliasing,
             std::string("AntiAliasing") + ": " + std::to_string(QualitySettings::AntiAliasing()));
    setLabel(m_shadowMaskButton, "Shadow Mask Mode: " + NameOf(QualitySettings::ShadowmaskMode()));
    setLabel(m_shadowButton, "Shadow: " + NameOf(QualitySettings::Shadows()));
    setLabel(m_shadowResolution, "Shadow Resolution " + NameOf(QualitySettings::ShadowResolution()));
    setLabel(m_shadowProjection, "Shadow Projection: " + NameOf(QualitySettings::ShadowProjection()));
    setLabel(m_shadowCascade, "Shadow Cascade: " + std::to_string(QualitySettings::ShadowCascades()));
    setLabel(m_vSync, "vSync: " + std::to_string(QualitySettings::VSyncCount()));
    setText(m_targetFPSText, "Target FPS: " + std::to_string(QualitySettings::TargetFrameRate()));
    setText(m_shadowDistance, "Shadow Distance: " + Number(QualitySettings::ShadowDistance()));
    setText(m_shadowNearPlane, "Near Plane: " + Number(QualitySettings::ShadowNearPlaneOffset()));
    setText(m_cameraFarClip, "Camera Far Clip: " + TryGetMainCamFarClip());
    setText(m_cameraNearClip, "Camera Near Clip: " + TryGetMainCamNearClip());
}

// The camera is looked up on each call, so a different main camera is picked up at the next
// relabel. With none, the result is NO_MAIN_CAMERA, which serves as label text and as the field's
// starting text.
std::string GraphicsDebugPage::TryGetMainCamFarClip()
{
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    return camera ? Number(camera->FarClipPlane()) : NO_MAIN_CAMERA;
}

std::string GraphicsDebugPage::TryGetMainCamNearClip()
{
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    return camera ? Number(camera->NearClipPlane()) : NO_MAIN_CAMERA;
}

std::optional<int32_t> GraphicsDebugPage::ParseInteger(const std::string& text)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // std::from_chars skips no leading spaces, takes no plus sign and reports where it stopped.
    // "60" gives 60, while "60fps" stops at the "f" and is refused because the end was not
    // reached. 2147483648 does not fit and comes back as an error. A minus sign is accepted, so a
    // caller that needs a lower bound must check it.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty())
        return std::nullopt;
    return value;
}

std::optional<float> GraphicsDebugPage::ParseDecimal(const std::string& text)
{
    float value = 0.0f;
    const char* end = text.data() + text.size();
    // The decimal separator is a dot whatever the locale: "0.5" is accepted, but "0,5" stops at
    // the comma and is refused. std::from_chars also reads "inf" and "nan" without an error, so
    // the isfinite test is what keeps them out of the engine.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void GraphicsDebugPage::MarkField(const Engine::Ref<PellixDebugInputField>& field, bool valid)
{
    // The flag is inverted because MarkInvalid takes true for a bad value. Calling it for good
    // text too lets a corrected entry clear an earlier mark.
    if (field)
        field->MarkInvalid(!valid);
}

void GraphicsDebugPage::ChangePixelLightCount(const std::string& value)
{
    const std::optional<int32_t> count = ParseInteger(value);
    // The optional is tested before it is read. 0 passes, while -1 parses but fails the bound, so
    // the field is marked and the setting stays as it was.
    const bool valid = count && *count >= 0;
    MarkField(m_pixelLightField, valid);
    if (valid)
        QualitySettings::SetPixelLightCount(*count);
    UpdateSettingVisual();
}

void GraphicsDebugPage::ChangeTargetFPS(const std::string& value)
{
    const std::optional<int32_t> rate = ParseInteger(value);
    // Only the parse decides here, so a negative rate such as -1 is passed on to the engine.
    MarkField(m_targetFPSField, rate.has_value());
    if (rate)
        QualitySettings::SetTargetFrameRate(*rate);
    UpdateSettingVisual();
}

void GraphicsDebugPage::ChangeShadowDistance(const std::string& value)
{
    const std::optional<float> distance = ParseDecimal(value);
    MarkField(m_shadowDistanceField, distance.has_value());
    if (distance)
        QualitySettings::SetShadowDistance(*distance);
    UpdateSettingVisual();
}

void GraphicsDebugPage::ChangeShadowNearPlaneOffset(const std::string& value)
{
    const std::optional<float> offset = ParseDecimal(value);
    MarkField(m_shadowNearPlaneField, offset.has_value());
    if (offset)
        QualitySettings::SetShadowNearPlaneOffset(*offset);
    UpdateSettingVisual();
}

void GraphicsDebugPage::ChangeFarClip(const std::string& value)
{
    const std::optional<float> distance = ParseDecimal(value);
    MarkField(m_farClipField, distance.has_value());
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    // The mark depends on the text alone. A good number typed while there is no main camera is
    // dropped without marking the field, and the label then reads NO_MAIN_CAMERA.
    if (distance && camera)
        camera->SetFarClipPlane(*distance);
    UpdateSettingVisual();
}

void GraphicsDebugPage::ChangeNearClip(const std::string& value)
{
    const std::optional<float> distance = ParseDecimal(value);
    MarkField(m_nearClipField, distance.has_value());
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (distance && camera)
        camera->SetNearClipPlane(*distance);
    UpdateSettingVisual();
}

// Despite its name, currentIndex is a value to look for and not a position. In AA_LEVELS, 2 sits
// at position 1 and gives 4, while 8 sits at position 3 and gives (3 + 1) % 4 = 0, the first
// level. A value of 3 is not in the list and also gives the first. The empty check comes first
// because front() and the remainder both need at least one element.
int32_t GraphicsDebugPage::IncreaseAndWrapIndexReturningValue(std::span<const int32_t> list,
                                                              int32_t currentIndex)
{
    if (list.empty())
        throw std::out_of_range("GraphicsDebugPage: cycling through an empty list of levels");
    const auto found = std::find(list.begin(), list.end(), currentIndex);
    if (found == list.end())
        return list.front();
    return list[(static_cast<size_t>(found - list.begin()) + 1) % list.size()];
}

// The step starts from the level the engine holds now, so a change made elsewhere is continued
// from. A level outside 0 to 3 goes to 0.
void GraphicsDebugPage::ChangeTextureQaulity()
{
    QualitySettings::SetMasterTextureLimit(
        IncreaseAndWrapIndexReturningValue(TEXTURE_LIMIT_LEVELS, QualitySettings::MasterTextureLimit()));
    UpdateSettingVisual();
}

void GraphicsDebugPage::ChangeAntiAliasing()
{
    QualitySettings::SetAntiAliasing(
        IncreaseAndWrapIndexReturningValue(AA_LEVELS, QualitySettings::AntiAliasing()));
    UpdateSettingVisual();
}

void GraphicsDebugPage::ChangeVSync()
{
    QualitySettings::SetVSyncCount(
        IncreaseAndWrapIndexReturningValue(V_SYNC_LEVELS, QualitySettings::VSyncCount()));
    UpdateSettingVisual();
}

// CASCADE_LEVELS has no 3, so presses go 1, 2, 4 and back to 1.
void GraphicsDebugPage::ChangeShadowCascade()
{
    QualitySettings::SetShadowCascades(
        IncreaseAndWrapIndexReturningValue(CASCADE_LEVELS, QualitySettings::ShadowCascades()));
    UpdateSettingVisual();
}

// EnumIncrease adds one and takes the remainder by the number of names: with three names, 0, 1, 2
// and then 0 again. This holds only for enums whose values run from 0 without gaps, a rule the
// other enum settings below depend on too.
void GraphicsDebugPage::ChangeAnisotropicFiltering()
{
    QualitySettings::SetAnisotropicFiltering(EnumIncrease(QualitySettings::AnisotropicFiltering()));
    UpdateSettingVisual();
}

void GraphicsDebugPage::ChangeShadowQuality()
{
    QualitySettings::SetShadows(EnumIncrease(QualitySettings::Shadows()));
    UpdateSettingVisual();
}

void GraphicsDebugPage::ChangeShadowMask()
{
    QualitySettings::SetShadowmaskMode(EnumIncrease(QualitySettings::ShadowmaskMode()));
    UpdateSettingVisual();
}

void GraphicsDebugPage::ChangeShadowResolution()
{
    QualitySettings::SetShadowResolution(EnumIncrease(QualitySettings::ShadowResolution()));
    UpdateSettingVisual();
}

void GraphicsDebugPage::ChangeShadowProjection()
{
    QualitySettings::SetShadowProjection(EnumIncrease(QualitySettings::ShadowProjection()));
    UpdateSettingVisual();
}
} // namespace PXDebug
