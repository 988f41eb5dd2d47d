/*
 * Builds a debug page that shows the log in place of the page shell's scroll view, with scroll
 * zones, a bar and an options strip. Config makes the panel and starts BuildAfterLayout, which
 * waits for layout, builds the widgets from measured sizes, then creates the logger and the
 * on-screen console on the menu's object. Until then m_debugLogger is null and the actions that
 * need it return early. Afterwards a logger update sets a flag that LateUpdate turns into one
 * refresh, while scrolling and filtering go through the logger and then bring the scrollbar in
 * line.
 */
#include "debug_menu/DebugLoggerDebugPage.h"

#include "debug_menu/DebugLogger.h"
#include "debug_menu/DebugLoggerScrollButton.h"
#include "debug_menu/DebugMenuCreatorTool.h"
#include "debug_menu/OnScreenDebugConsole.h"
#include "debug_menu/PellixDebugMenu.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace PXDebug
{
namespace
{
const Engine::Color TEXT_GREY{0.92f, 0.92f, 0.92f, 1.0f};
const Engine::Color PANEL_GREY{0.15f, 0.15f, 0.15f, 1.0f};

// The cast is unchecked, so the component must sit on a UI object whose transform is a
// RectTransform.
Engine::RectTransform& RectOf(Engine::Component& component)
{
    return static_cast<Engine::RectTransform&>(component.Transform());
}

// The colours are all white, so the states differ only in alpha. The selected state copies the
// normal one, so a button left selected after a click looks as it does at rest.
Engine::ColorBlock Colours(float normalAlpha, float highlightedAlpha, float pressedAlpha)
{
    Engine::ColorBlock colours;
    colours.m_normalColor = {1, 1, 1, normalAlpha};
    colours.m_highlightedColor = {1, 1, 1, highlightedAlpha};
    colours.m_pressedColor = {1, 1, 1, pressedAlpha};
    colours.m_selectedColor = colours.m_normalColor;
    return colours;
}
} // namespace

// Makes only the panel; the other widgets wait for BuildAfterLayout because their sizes come from
// laid-out rectangles. Without a scroll view it throws before a panel is created.
void DebugLoggerDebugPage::Config(const std::string& title)
{
    PellixDebugPage::Config(title);
    if (m_grid)
        Engine::Object::Destroy(&m_grid->GameObject());
    m_grid = {};
    if (!m_scrollView)
        throw Engine::NullReferenceError("DebugLoggerDebugPage \"" + title +
                                         "\": the page shell has no \"Scroll\"");

    Engine::RectTransform& scroll = RectOf(*m_scrollView);
    Engine::GameObject& panel = DebugMenuCreatorTool::CreateUIObject("LoggerPanel", *scroll.Parent());
    // The panel takes the scroll view's position but is MENU_OPTIONS_HEIGHT shorter. Its pivot is
    // the top right corner, so the 80 units it gives up open at the bottom, where the options
    // strip goes.
    DebugMenuCreatorTool::AddRectTransform(panel, scroll.SizeDelta().x,
                                           scroll.SizeDelta().y - MENU_OPTIONS_HEIGHT, 0, 0, 1, 1, 0, 0, 0,
                                           scroll.AnchoredPosition().x, scroll.AnchoredPosition().y, 1, 1);
    panel.AddComponent<Engine::Image>().SetColor(PANEL_GREY);
    m_loggerPanel = Engine::Ref<Engine::GameObject>(&panel);
    StartCoroutine(BuildAfterLayout());
}

// Gives the button no position, since the strip's layout group places it. The label is returned so
// that the caller can keep it and change its text later, as the console toggle and the severity
// button need.
Engine::Text& DebugLoggerDebugPage::AddOption(Engine::Transform& strip, const std::string& name,
                                              const std::string& label,
                                              void (DebugLoggerDebugPage::*action)())
{
    Engine::GameObject& object = DebugMenuCreatorTool::CreateUIObject(name, strip);
    DebugMenuCreatorTool::AddRectTransform(object);
    Engine::Image& image = object.AddComponent<Engine::Image>();
    image.SetColor(PANEL_GREY);
    Engine::Button& button = object.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    button.SetColors(Colours(1.0f, 0.98f, 0.95f));
    // The listener holds a plain pointer to the page, so the page must be alive whenever the
    // button can be clicked.
    button.OnClick().AddListener([this, action] { (this->*action)(); });
    Engine::Text& text =
        DebugMenuCreatorTool::CreateFillParentText(object.Transform(), "Text", label, TEXT_GREY, 40);
    text.SetFontSize(40);
    return text;
}

// The order of steps matters: the scroll view is measured before it is destroyed, the content is
// laid out before the logger takes the text, and listening starts last because it needs the
// logger.
Engine::Routine DebugLoggerDebugPage::BuildAfterLayout()
{
    co_await Engine::WaitForSeconds{0.0f};
    Engine::GameObject& panel = *m_loggerPanel;
    Engine::RectTransform& panelRect = static_cast<Engine::RectTransform&>(panel.Transform());
    Engine::RectTransform& scroll = RectOf(*m_scrollView);

    Engine::GameObject& content = DebugMenuCreatorTool::CreateUIObject("ContentPanel", panel.Transform());
    DebugMenuCreatorTool::AddRectTransform(content, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1);
    Engine::HorizontalLayoutGroup& layout = content.AddComponent<Engine::HorizontalLayoutGroup>();
    Engine::RectOffset padding;
    padding.m_left = padding.m_right = padding.m_top = padding.m_bottom = 15;
    layout.SetPadding(padding);
    layout.SetChildAlignment(Engine::TextAnchor::MiddleCenter);

    Engine::GameObject& display = DebugMenuCreatorTool::CreateUIObject("LoggerText", content.Transform());
    DebugMenuCreatorTool::AddRectTransform(display, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0);
    Engine::Text& text = display.AddComponent<Engine::Text>();
    text.SetFontName(DebugMenuCreatorTool::BUILT_IN_FONT);
    text.SetFontSize(25);
    text.SetColor(TEXT_GREY);
    text.SetAlignment(Engine::TextAnchor::LowerLeft);
    // The text takes no pointer hits, which leaves presses to the scroll zones created over it.
    text.SetRaycastTarget(false);
    m_loggerText = Engine::Ref<Engine::Text>(&text);

    // The two zones split the panel in half: anchors from 0.5 to 1 in y scroll by -1, towards
    // older lines, and anchors from 0 to 0.5 scroll by 1, towards newer ones.
    const struct
    {
        const char* name;
        Engine::Vec2 anchorMin, anchorMax, pivot;
        int32_t direction;
    } zones[] = {{"ScrollButtonUp", {0, 0.5f}, {1, 1}, {1, 1}, -1},
                 {"ScrollButtonDown", {0, 0}, {1, 0.5f}, {0, 0}, 1}};
    for (const auto& zone : zones)
    {
        Engine::GameObject& object = DebugMenuCreatorTool::CreateUIObject(zone.name, panel.Transform());
        DebugMenuCreatorTool::AddRectTransform(object, 0, 0, zone.anchorMin.x, zone.anchorMin.y,
                                               zone.anchorMax.x, zone.anchorMax.y, 0, 0, 0, 0, 0,
                                               zone.pivot.x, zone.pivot.y);
        Engine::Image& image = object.AddComponent<Engine::Image>();
        Engine::Button& button = object.AddComponent<Engine::Button>();
        button.SetTargetGraphic(&image);
        // Invisible at rest and under the pointer; only a press shows, at 2 percent alpha.
        button.SetColors(Colours(0.0f, 0.0f, 0.02f));
        object.AddComponent<DebugLoggerScrollButton>().Initialize(this, zone.direction);
    }

    const Engine::Rect panelArea = panelRect.GetRect();
    Engine::GameObject& bar = DebugMenuCreatorTool::CreateUIObject("LoggerScrollbar", *panelRect.Parent());
    Engine::RectTransform& barRect = DebugMenuCreatorTool::AddRectTransform(
        bar, 15, panelArea.height, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0, 1, 1);
    // Panel and bar both have their pivot at the top right corner, so sharing a local position
    // lays the 15 unit wide bar along the panel's right edge.
    barRect.SetLocalPosition(panelRect.LocalPosition());
    Engine::GameObject& sliding = DebugMenuCreatorTool::CreateUIObject("SlidingArea", bar.Transform());
    DebugMenuCreatorTool::AddRectTransform(sliding, -20, 0);
    Engine::GameObject& handle = DebugMenuCreatorTool::CreateUIObject("Handle", sliding.Transform());
    Engine::RectTransform& handleRect = DebugMenuCreatorTool::AddRectTransform(handle, 20, 0, 0, 0, 0.2f, 1);
    handle.AddComponent<Engine::Image>().SetColor({0.47f, 0.68f, 1.0f, 1.0f});
    Engine::Scrollbar& scrollbar = bar.AddComponent<Engine::Scrollbar>();
    scrollbar.SetHandleRect(&handleRect);
    scrollbar.SetDirection(Engine::Scrollbar::Direction::TopToBottom);
    // The bar only shows the position; scrolling comes from the zones and the buttons.
    scrollbar.SetInteractable(false);
    m_loggerScrollbar = Engine::Ref<Engine::Scrollbar>(&scrollbar);

    // The strip between the panel's bottom edge and the scroll view's.
    const float panelLeft = panelRect.LocalPosition().x + panelArea.x;
    // Local position plus the rectangle's own offset gives an edge in the parent's space, and the
    // two bottoms can be subtracted because panel and scroll view share a parent. With the panel's
    // bottom at -320 and the scroll view's at -400, the strip is 80 high and its lower left corner
    // sits at -400.
    const float panelBottom = panelRect.LocalPosition().y + panelArea.y;
    const float scrollBottom = scroll.LocalPosition().y + scroll.GetRect().y;
    Engine::GameObject& options = DebugMenuCreatorTool::CreateUIObject("OptionsMenu", *panelRect.Parent());
    Engine::RectTransform& optionsRect = DebugMenuCreatorTool::AddRectTransform(
        options, panelArea.width, panelBottom - scrollBottom, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0);
    optionsRect.SetLocalPosition({panelLeft, scrollBottom, 0.0f});
    Engine::HorizontalLayoutGroup& strip = options.AddComponent<Engine::HorizontalLayoutGroup>();
    Engine::RectOffset stripPadding;
    stripPadding.m_top = 10;
    strip.SetPadding(stripPadding);
    strip.SetSpacing(10);
    AddOption(options.Transform(), "GoToTopButton", "Go To Top", &DebugLoggerDebugPage::GoToTop);
    AddOption(options.Transform(), "GoToBottomButton", "Go To Bottom", &DebugLoggerDebugPage::GoToBottom);
    AddOption(options.Transform(), "SaveLogs", "Save Logs", &DebugLoggerDebugPage::SaveLogsFromButton);
    // The label is kept because ToggleOnScreenConsole rewrites it; the starting text agrees with
    // the disabled state that SetupDebugLogger leaves.
    m_onScreenToggleText =
        Engine::Ref<Engine::Text>(&AddOption(options.Transform(), "OnScreenConsoleToggle", "Enable Console",
                                             &DebugLoggerDebugPage::ToggleOnScreenConsole));
    AddOption(options.Transform(), "CopyLogs", "Copy", &DebugLoggerDebugPage::CopyLogs);
    m_severityText =
        Engine::Ref<Engine::Text>(&AddOption(options.Transform(), "SeverityFilter", SeverityLabel(m_severity),
                                             &DebugLoggerDebugPage::CycleSeverityFilter));

    Engine::GameObject& search = DebugMenuCreatorTool::CreateUIObject("SearchField", options.Transform());
    DebugMenuCreatorTool::AddRectTransform(search);
    Engine::Text& searchText =
        DebugMenuCreatorTool::CreateFillParentText(search.Transform(), "Text", "", TEXT_GREY, 40);
    Engine::Text& placeholder = DebugMenuCreatorTool::CreateFillParentText(
        search.Transform(), "Placeholder", "Search", {0.6f, 0.6f, 0.6f, 1}, 40);
    placeholder.SetFontStyle(Engine::FontStyle::Italic);
    Engine::Image& searchImage = search.AddComponent<Engine::Image>();
    searchImage.SetColor({0.25f, 0.25f, 0.25f, 1.0f});
    Engine::InputField& field = search.AddComponent<Engine::InputField>();
    field.SetTargetGraphic(&searchImage);
    field.SetTextComponent(&searchText);
    field.SetPlaceholder(&placeholder);
    // The filter follows each change of the field's text. OnDestroy must remove this same pair of
    // object and method.
    field.OnValueChanged().Add({this, &DebugLoggerDebugPage::SetSearch});
    m_searchField = Engine::Ref<Engine::InputField>(&field);

    // The scroll view can go only now, since its rectangle gave the strip's bottom edge.
    Engine::Object::Destroy(&m_scrollView->GameObject());
    m_scrollView = {};
    // The display is measured once, when the logger takes it: its size must be the laid-out one.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
        static_cast<Engine::RectTransform&>(content.Transform()));
    SetupDebugLogger();
    // An OnEnable that came before the logger existed had no effect, so the subscription is made
    // here. A page that is disabled at this moment subscribes at its next OnEnable instead.
    if (IsActiveAndEnabled())
        Listen(true);
}

// Needs m_loggerText, and a debug menu on the page's object or above it; without a menu it throws
// before adding a component.
void DebugLoggerDebugPage::SetupDebugLogger()
{
    PellixDebugMenu* menu = GetComponentInParent<PellixDebugMenu>();
    if (!menu)
        throw Engine::NullReferenceError("DebugLoggerDebugPage: the page is not inside a debug menu");
    Engine::GameObject& root = menu->GameObject();
    DebugLogger& logger = root.AddComponent<DebugLogger>();
    OnScreenDebugConsole& console = root.AddComponent<OnScreenDebugConsole>();
    m_debugLogger = Engine::Ref<DebugLogger>(&logger);
    m_onScreenDebugConsole = Engine::Ref<OnScreenDebugConsole>(&console);
    console.Initialize(&logger, false);
    // Setting the flag and then toggling it leaves it false, so the console's state and the
    // button's label are both set through the one path: disabled, with "Enable Console".
    m_onScreenConsoleEnabled = true;
    ToggleOnScreenConsole();
    // The console is initialized before its text is asked for. One logger then feeds both
    // displays, the page's and the console's.
    logger.Initialize({m_loggerText.Get(), console.Text()});
}

// m_listening keeps the subscription single: a call that changes nothing returns at once, as does
// a call before the logger exists. OnEnable, OnDisable, OnDestroy and BuildAfterLayout can
// therefore call it without checking the state.
void DebugLoggerDebugPage::Listen(bool listen)
{
    if (!m_debugLogger || listen == m_listening)
        return;
    if (listen)
        m_debugLogger->AddOnLoggerUpdated({this, &DebugLoggerDebugPage::OnLoggerUpdated});
    else
        m_debugLogger->RemoveOnLoggerUpdated({this, &DebugLoggerDebugPage::OnLoggerUpdated});
    m_listening = listen;
    // Lines may have arrived while the page was not subscribed, so the window is refreshed at once
    // instead of at the next update.
    if (listen)
        UpdateLog();
}

void DebugLoggerDebugPage::OnEnable()
{
    Listen(true);
}

void DebugLoggerDebugPage::OnDisable()
{
    Listen(false);
}

void DebugLoggerDebugPage::LateUpdate()
{
    if (!m_updatePending)
        return;
    // Cleared before the refresh, so an update raised while UpdateLog runs sets it again for the
    // next frame and is not lost.
    m_updatePending = false;
    UpdateLog();
}

void DebugLoggerDebugPage::OnDestroy()
{
    // Has no effect if OnDisable has already ended the subscription.
    Listen(false);
    if (m_searchField)
        m_searchField->OnValueChanged().Remove({this, &DebugLoggerDebugPage::SetSearch});
}

void DebugLoggerDebugPage::UpdateLog()
{
    if (!m_debugLogger || !m_loggerText)
        return;
    // Only a window at the bottom follows new lines; a reader who has scrolled up keeps their
    // place. The bar is refreshed either way, because its value and size also depend on the total.
    if (m_debugLogger->IsDisplayingBottomLogs(*m_loggerText))
        m_debugLogger->DisplayLastLogs(*m_loggerText);
    UpdateScrollbar();
}

void DebugLoggerDebugPage::UpdateScrollbar()
{
    if (!m_debugLogger || !m_loggerText || !m_loggerScrollbar)
        return;
    // Set without notifying, since the bar follows the window and must not drive it.
    m_loggerScrollbar->SetValueWithoutNotify(m_debugLogger->GetScrollValue(*m_loggerText));
    // The lower bound keeps a handle to see in a long log: a size of 0.005 becomes 0.01. Only a
    // size of exactly 1 hides the bar, and a later call with another size shows it again.
    const float size = std::max(m_debugLogger->GetScrollSize(*m_loggerText), 0.01f);
    m_loggerScrollbar->SetSize(size);
    m_loggerScrollbar->GameObject().SetActive(size != 1.0f);
}

void DebugLoggerDebugPage::Scroll(int32_t step)
{
    if (!m_debugLogger || !m_loggerText)
        return;
    m_debugLogger->DisplayShiftedLogs(*m_loggerText, step);
    UpdateScrollbar();
}

void DebugLoggerDebugPage::GoToTop()
{
    if (!m_debugLogger || !m_loggerText)
        return;
    m_debugLogger->DisplayFirstLogs(*m_loggerText);
    UpdateScrollbar();
}

void DebugLoggerDebugPage::GoToBottom()
{
    if (!m_debugLogger || !m_loggerText)
        return;
    m_debugLogger->DisplayLastLogs(*m_loggerText);
    UpdateScrollbar();
}

// Returns true only if opening, writing and closing all succeeded.
bool DebugLoggerDebugPage::SaveLogs()
{
    if (!m_debugLogger || !m_loggerText)
        return false;
    const std::filesystem::path path = Engine::Application::DataFolder() / SAVE_FILE_NAME;
    // Fetched before the result is logged, so the file does not contain the message about its own
    // saving.
    const std::string logs = m_debugLogger->GetAllLogs(*m_loggerText);
    bool written = false;
    std::string reason;
    {
        // Binary mode keeps each '\n' as a single byte on every platform, and trunc replaces the
        // previous save.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (file)
        {
            file.write(logs.data(), static_cast<std::streamsize>(logs.size()));
            // Closing flushes the buffered bytes, so a write that fails only at that point, as on
            // a full disk, still shows in the stream state read next.
            file.close();
            written = static_cast<bool>(file);
        }
        if (!written)
            reason = errno != 0 ? std::strerror(errno) : "the file cannot be written";
    }
    if (written)
        Engine::Log::Info("The logs were saved to '" + path.string() + "'.");
    else
        Engine::Log::Error("The logs could not be saved to '" + path.string() + "' (" + reason +
                           "); nothing was written");
    return written;
}

// The flag flips even when the console or the label is gone. The label names what the next click
// will do, so an enabled console reads "Disable Console".
void DebugLoggerDebugPage::ToggleOnScreenConsole()
{
    m_onScreenConsoleEnabled = !m_onScreenConsoleEnabled;
    if (m_onScreenDebugConsole)
        m_onScreenDebugConsole->SetEnabled(m_onScreenConsoleEnabled);
    if (m_onScreenToggleText)
        m_onScreenToggleText->SetText(std::string(m_onScreenConsoleEnabled ? "Disable" : "Enable") +
                                      " Console");
}

std::string DebugLoggerDebugPage::SeverityLabel(LoggerSeverityFilter filter)
{
    switch (filter)
    {
    case LoggerSeverityFilter::WarningsAndErrors:
        return "Warnings+";
    case LoggerSeverityFilter::Errors:
        return "Errors";
    // Shares the final return with values outside the enum.
    case LoggerSeverityFilter::All:
        break;
    }
    return "All";
}

// Sends both stored halves of the filter, so a change to the search keeps the severity and the
// reverse. SetFilter empties the window, so GoToBottom must follow to fetch lines for it.
void DebugLoggerDebugPage::ApplyFilter()
{
    if (!m_debugLogger || !m_loggerText)
        return;
    if (DebugLoggerText* lines = m_debugLogger->GetLoggerText(*m_loggerText))
        lines->SetFilter(m_search, m_severity);
    GoToBottom();
}

void DebugLoggerDebugPage::SetSearch(const std::string& text)
{
    m_search = text;
    ApplyFilter();
}

void DebugLoggerDebugPage::SetSeverityFilter(LoggerSeverityFilter filter)
{
    m_severity = filter;
    if (m_severityText)
        m_severityText->SetText(SeverityLabel(filter));
    ApplyFilter();
}

// Relies on the three filters being numbered 0 to 2: from 2, (2 + 1) % 3 wraps to 0.
void DebugLoggerDebugPage::CycleSeverityFilter()
{
    SetSeverityFilter(static_cast<LoggerSeverityFilter>((static_cast<int>(m_severity) + 1) % 3));
}

void DebugLoggerDebugPage::CopyLogs()
{
    if (!m_debugLogger || !m_loggerText)
        return;
    DebugLoggerText* lines = m_debugLogger->GetLoggerText(*m_loggerText);
    if (!lines)
        return;
    const std::string text = lines->GetShownLogs();
    Engine::Application::GetPlatform().SetClipboard(text);
    // The count is of display lines, so a message wrapped over three lines counts as three. It is
    // read before this message is itself logged, and so agrees with the copied text.
    Engine::Log::Info("Copied " + std::to_string(lines->LineCount()) + " log lines to the clipboard.");
}
} // namespace PXDebug
