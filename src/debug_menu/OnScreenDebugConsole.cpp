/*
 * Builds an overlay across its parent and fills it with the logger's last lines. Initialize
 * creates the panel and its text, then SetEnabled shows or hides the panel and subscribes to or
 * leaves the logger's updates. An update only raises m_updatePending; LateUpdate lowers it and
 * redraws through UpdateLog, so a burst of messages costs one redraw. m_listening keeps the
 * subscription single, and OnDestroy drops it.
 */
#include "debug_menu/OnScreenDebugConsole.h"

#include "debug_menu/DebugLogger.h"
#include "debug_menu/DebugMenuCreatorTool.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace PXDebug
{
void OnScreenDebugConsole::Initialize(DebugLogger* debugLogger, bool enabled)
{
    m_debugLogger = Engine::Ref<DebugLogger>(debugLogger);
    Engine::GameObject& console = DebugMenuCreatorTool::CreateUIObject("OnScreenConsole", Transform());
    // First among its siblings, so the menu is drawn over it.
    console.Transform().SetAsFirstSibling();
    console.AddComponent<Engine::Image>().SetColor({0.15f, 0.15f, 0.15f, 0.8f});
    console.GetComponent<Engine::Image>()->SetRaycastTarget(false);
    Engine::HorizontalLayoutGroup& layout = console.AddComponent<Engine::HorizontalLayoutGroup>();
    Engine::RectOffset padding;
    padding.m_left = 15;
    padding.m_right = 15;
    padding.m_top = 15;
    // Keeps the newest lines clear of the bottom tenth of the screen, rounded down: a height of
    // 1334 gives 133.
    padding.m_bottom = static_cast<int32_t>(std::floor(static_cast<float>(Engine::Screen::Height()) * 0.1f));
    layout.SetPadding(padding);
    layout.SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    auto& rect = static_cast<Engine::RectTransform&>(console.Transform());
    rect.SetSizeDelta(
        {static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())});
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({1, 1});
    // Sized to the root: with anchors over the whole root, that is no size delta at all.
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    Engine::CanvasGroup& group = console.AddComponent<Engine::CanvasGroup>();
    group.SetAlpha(0.75f);
    // The overlay covers everything behind the menu, so it must neither react to touches nor stop
    // them.
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);

    Engine::GameObject& display = DebugMenuCreatorTool::CreateUIObject("LoggerText", console.Transform());
    DebugMenuCreatorTool::AddRectTransform(display, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0);
    Engine::Text& text = display.AddComponent<Engine::Text>();
    text.SetFontName(DebugMenuCreatorTool::BUILT_IN_FONT);
    text.SetFontSize(32);
    text.SetColor({0.92f, 0.92f, 0.92f, 1.0f});
    text.SetAlignment(Engine::TextAnchor::LowerLeft);
    text.SetRaycastTarget(false);
    m_console = Engine::Ref<Engine::GameObject>(&console);
    m_loggerText = Engine::Ref<Engine::Text>(&text);
    // The display is measured when the logger registers it; lay it out now so its size is real.
    Engine::Canvas::ForceUpdateCanvases();
    // Comes last because it works on the panel, text and logger references stored above.
    SetEnabled(enabled);
}

void OnScreenDebugConsole::SetEnabled(bool value)
{
    m_enabled = value;
    if (m_console)
        m_console->SetActive(value);
    if (m_debugLogger)
    {
        // Checking m_listening lets SetEnabled be called repeatedly with the same value without
        // adding or removing the handler twice.
        if (value && !m_listening)
            m_debugLogger->AddOnLoggerUpdated({this, &OnScreenDebugConsole::OnLoggerUpdated});
        else if (!value && m_listening)
            m_debugLogger->RemoveOnLoggerUpdated({this, &OnScreenDebugConsole::OnLoggerUpdated});
        m_listening = value;
    }
    // Fills the text at once, so a console just enabled shows earlier lines without waiting for a
    // new message.
    UpdateLog();
}

void OnScreenDebugConsole::UpdateLog()
{
    if (m_debugLogger && m_loggerText)
        m_debugLogger->DisplayLastLogs(*m_loggerText);
}

void OnScreenDebugConsole::LateUpdate()
{
    if (!m_updatePending)
        return;
    // Lowered before the redraw, so an update raised during it is kept for the next frame.
    m_updatePending = false;
    UpdateLog();
}

void OnScreenDebugConsole::OnDestroy()
{
    if (m_debugLogger && m_listening)
        m_debugLogger->RemoveOnLoggerUpdated({this, &OnScreenDebugConsole::OnLoggerUpdated});
    m_listening = false;
}
} // namespace PXDebug
