#pragma once
#include "debug_menu/PellixDebugMenu.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>

// The element behaviours of a debug page, each on the UI object the builder makes for it.
namespace PXDebug
{
// A labelled button that runs its record's callback.
class PellixDebugButton : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::PellixDebugButton, Engine::Behaviour)

public:
    void Initialize(Engine::Text* buttonDesc, Engine::Button* button, Engine::Image* buttonImage);
    void Config(const PellixDebugMenu::DebugButtonConfig& settings);
    // A programming error without a record or with a record that has no callback.
    void OnButtonClicked();
    void SetButtonText(const std::string& text);
    std::string GetButtonText() const;
    Engine::Button* GetButton() const { return m_button.Get(); }
    Engine::Image* GetButtonImage() const { return m_buttonImage.Get(); }
    Engine::Text* GetButtonLabel() const { return m_buttonDesc.Get(); }

private:
    Engine::Ref<Engine::Text> m_buttonDesc;
    Engine::Ref<Engine::Button> m_button;
    Engine::Ref<Engine::Image> m_buttonImage;
    std::optional<PellixDebugMenu::DebugButtonConfig> m_config;
};

// A two-colour switch: the image shows the on or off colour, and every switch calls back with the
// label, the new state and whether to save.
class PellixDebugToggle : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::PellixDebugToggle, Engine::Behaviour)

public:
    void Initialize(Engine::Text* toggleText, Engine::Button* toggleButton, Engine::Image* buttonImage);
    void Config(const PellixDebugMenu::DebugToggleConfig& settings);
    void UpdateToggleColor();
    void OnToggleSwitched();
    // Calls back even when the state does not change; without a record it does nothing.
    void SetToggle(bool isOn, bool saveToDisk);
    void SetToggleText(const std::string& text);
    bool IsOn() const { return m_config && m_config->m_isOn; }
    Engine::Image* GetToggleImage() const { return m_toggleImage.Get(); }
    Engine::Button* GetButton() const { return m_button.Get(); }
    std::string GetToggleText() const;

private:
    Engine::Ref<Engine::Text> m_toggleDesc;
    Engine::Ref<Engine::Button> m_button;
    Engine::Ref<Engine::Image> m_toggleImage;
    std::optional<PellixDebugMenu::DebugToggleConfig> m_config;
};

// One line of text filling its grid cell.
class PellixDebugText : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::PellixDebugText, Engine::Behaviour)

public:
    void Initialize(Engine::Text* text);
    void Config(const PellixDebugMenu::DebugTextConfig& settings);
    void SetText(const std::string& text);
    Engine::Text* GetText() const { return m_text.Get(); }

private:
    Engine::Ref<Engine::Text> m_text;
};

// A text on an object of its own size (not stretched over the cell), whose inner rectangle can be
// inset.
class PellixDebugGameObjectText : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::PellixDebugGameObjectText, Engine::Behaviour)

public:
    void Initialize(Engine::Text* text);
    void Config(const PellixDebugMenu::DebugTextConfig& settings);
    void SetText(const std::string& text);
    Engine::Text* GetText() const { return m_gameObjectDesc.Get(); }
    Engine::RectTransform* GetTextTransform() const;

private:
    Engine::Ref<Engine::Text> m_gameObjectDesc;
};

// A text or number field that reports the confirmed text. A field fed into a number marks bad text
// (including NaN and infinities) red through MarkInvalid.
class PellixDebugInputField : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::PellixDebugInputField, Engine::Behaviour)

public:
    static constexpr Engine::Color VALID_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color INVALID_COLOUR{1.0f, 0.45f, 0.45f, 1.0f};

    void Initialize(Engine::InputField* inputField);
    void Config(const PellixDebugMenu::DebugInputFieldConfig& settings);
    void OnEndEdit(const std::string& value);
    void MarkInvalid(bool invalid);
    bool IsMarkedInvalid() const { return m_invalid; }
    Engine::InputField* GetInputField() const { return m_inputField.Get(); }

protected:
    void OnDestroy() override;

private:
    Engine::Ref<Engine::InputField> m_inputField;
    std::optional<PellixDebugMenu::DebugInputFieldConfig> m_config;
    bool m_invalid = false;
};
} // namespace PXDebug
