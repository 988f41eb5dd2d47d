/*
 * Implements the elements of a debug page on one pattern: Initialize stores references to the UI
 * parts, then Config applies a settings record to them. Config has to come second, since it skips
 * parts that are not set. The button, toggle and input field keep a copy of their record, because
 * their handlers read it when the user acts; the two text elements only apply theirs. A user
 * action runs from the engine event through the handler to the record's callback.
 */
#include "debug_menu/PellixDebugElements.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace PXDebug
{
void PellixDebugButton::Initialize(Engine::Text* buttonDesc, Engine::Button* button,
                                   Engine::Image* buttonImage)
{
    m_buttonDesc = Engine::Ref<Engine::Text>(buttonDesc);
    m_button = Engine::Ref<Engine::Button>(button);
    m_buttonImage = Engine::Ref<Engine::Image>(buttonImage);
}

void PellixDebugButton::Config(const PellixDebugMenu::DebugButtonConfig& settings)
{
    m_config = settings;
    // Each call adds one more listener, so configure a button once; a second Config would run the
    // callback twice per click.
    if (m_button)
        m_button->OnClick().AddListener([this] { OnButtonClicked(); });
    if (m_buttonDesc)
    {
        m_buttonDesc->SetText(settings.m_buttonDesc);
        m_buttonDesc->SetAlignment(settings.m_alignment);
        m_buttonDesc->SetColor(settings.m_textColour);
    }
    if (m_buttonImage)
        m_buttonImage->SetColor(settings.m_buttonColour);
}

void PellixDebugButton::OnButtonClicked()
{
    if (!m_config || !m_config->m_callBack)
        throw Engine::NullReferenceError("PellixDebugButton \"" + GetButtonText() +
                                         "\": clicked without a callback; every button needs one");
    m_config->m_callBack();
}

// Changes only the visible label; the stored record keeps its own text.
void PellixDebugButton::SetButtonText(const std::string& text)
{
    if (m_buttonDesc)
        m_buttonDesc->SetText(text);
}

std::string PellixDebugButton::GetButtonText() const
{
    return m_buttonDesc ? m_buttonDesc->GetText() : std::string();
}

void PellixDebugToggle::Initialize(Engine::Text* toggleText, Engine::Button* toggleButton,
                                   Engine::Image* buttonImage)
{
    m_toggleDesc = Engine::Ref<Engine::Text>(toggleText);
    m_button = Engine::Ref<Engine::Button>(toggleButton);
    m_toggleImage = Engine::Ref<Engine::Image>(buttonImage);
}

void PellixDebugToggle::Config(const PellixDebugMenu::DebugToggleConfig& settings)
{
    m_config = settings;
    // As with the button, configure once: two listeners would flip the toggle and flip it straight
    // back on one click.
    if (m_button)
        m_button->OnClick().AddListener([this] { OnToggleSwitched(); });
    if (m_toggleDesc)
    {
        m_toggleDesc->SetText(settings.m_toggleDesc);
        m_toggleDesc->SetColor(settings.m_textColour);
    }
    // Needs m_config, which is why the record is stored first.
    UpdateToggleColor();
}

void PellixDebugToggle::UpdateToggleColor()
{
    if (m_config && m_toggleImage)
        m_toggleImage->SetColor(m_config->m_isOn ? m_config->m_toggleOnColor : m_config->m_toggleOffColor);
}

void PellixDebugToggle::OnToggleSwitched()
{
    // A click always asks for saving; code that calls SetToggle chooses for itself.
    if (m_config)
        SetToggle(!m_config->m_isOn, true);
}

void PellixDebugToggle::SetToggle(bool isOn, bool saveToDisk)
{
    if (!m_config)
        return;
    // State and colour change before the callback runs, so the callback already sees the new
    // state. A click on a toggle that is off sets m_isOn, shows the on colour and calls back with
    // the label, true and true. If the callback is missing, the throw comes after the switch has
    // been made.
    m_config->m_isOn = isOn;
    UpdateToggleColor();
    if (!m_config->m_callBack)
        throw Engine::NullReferenceError("PellixDebugToggle \"" + m_config->m_toggleDesc +
                                         "\": switched without a callback; every toggle needs one");
    m_config->m_callBack(m_config->m_toggleDesc, m_config->m_isOn, saveToDisk);
}

// Changes only the visible text. SetToggle goes on reporting the record's m_toggleDesc, so
// receivers that tell toggles apart by label are not affected.
void PellixDebugToggle::SetToggleText(const std::string& text)
{
    if (m_toggleDesc)
        m_toggleDesc->SetText(text);
}

std::string PellixDebugToggle::GetToggleText() const
{
    return m_toggleDesc ? m_toggleDesc->GetText() : std::string();
}

void PellixDebugText::Initialize(Engine::Text* text)
{
    m_text = Engine::Ref<Engine::Text>(text);
}

void PellixDebugText::Config(const PellixDebugMenu::DebugTextConfig& settings)
{
    if (!m_text)
        return;
    m_text->SetText(settings.m_textString);
    m_text->SetColor(settings.m_colour);
    m_text->SetFontSize(settings.m_fontSize);
    m_text->SetAlignment(settings.m_alignment);
}

void PellixDebugText::SetText(const std::string& text)
{
    if (m_text)
        m_text->SetText(text);
}

void PellixDebugGameObjectText::Initialize(Engine::Text* text)
{
    m_gameObjectDesc = Engine::Ref<Engine::Text>(text);
}

void PellixDebugGameObjectText::Config(const PellixDebugMenu::DebugTextConfig& settings)
{
    if (!m_gameObjectDesc)
        return;
    m_gameObjectDesc->SetText(settings.m_textString);
    m_gameObjectDesc->SetColor(settings.m_colour);
    m_gameObjectDesc->SetFontSize(settings.m_fontSize);
    m_gameObjectDesc->SetAlignment(settings.m_alignment);
}

void PellixDebugGameObjectText::SetText(const std::string& text)
{
    if (m_gameObjectDesc)
        m_gameObjectDesc->SetText(text);
}

Engine::RectTransform* PellixDebugGameObjectText::GetTextTransform() const
{
    // Null until Initialize has supplied a text, so callers check it, as
    // HashtableDebugPageBase::CreateTextUI does before insetting.
    return m_gameObjectDesc ? &m_gameObjectDesc->GetRectTransform() : nullptr;
}

void PellixDebugInputField::Initialize(Engine::InputField* inputField)
{
    m_inputField = Engine::Ref<Engine::InputField>(inputField);
}

void PellixDebugInputField::Config(const PellixDebugMenu::DebugInputFieldConfig& settings)
{
    m_config = settings;
    if (!m_inputField)
        return;
    m_inputField->SetText(settings.m_defaultText);
    m_inputField->SetContentType(settings.m_contentType);
    // Bound as an object and method pair, not a lambda, so that OnDestroy can remove it by the
    // same pair.
    m_inputField->OnEndEdit().Add({this, &PellixDebugInputField::OnEndEdit});
}

void PellixDebugInputField::OnEndEdit(const std::string& value)
{
    // The callback is optional here, unlike for the button and toggle, which throw without one.
    if (m_config && m_config->m_onEndEdit)
        m_config->m_onEndEdit(value);
}

void PellixDebugInputField::MarkInvalid(bool invalid)
{
    // Recorded even when there is no graphic to tint, so IsMarkedInvalid still answers correctly.
    m_invalid = invalid;
    if (m_inputField && m_inputField->TargetGraphic())
        m_inputField->TargetGraphic()->SetColor(invalid ? INVALID_COLOUR : VALID_COLOUR);
}

void PellixDebugInputField::OnDestroy()
{
    // The field may outlive this behaviour, and its event must not keep a handler to a destroyed
    // object.
    if (m_inputField)
        m_inputField->OnEndEdit().Remove({this, &PellixDebugInputField::OnEndEdit});
}
} // namespace PXDebug
