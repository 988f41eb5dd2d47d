/*
 * Runs the debug menu: it keeps the list of pages, shows the current one and opens or closes the
 * panel. Initialize stores the UI parts and parks the panel off screen, and pages are then made
 * and appended. AllPagesAdded starts a two-frame wait, after which the current page is shown and
 * the panel is closed and put back in place. A page asked for during that time waits in
 * m_pendingPage. Update keeps a smoothed frame time for the fps text.
 */
#include "debug_menu/PellixDebugMenu.h"

#include "debug_menu/DebugMenuCreatorTool.h"
#include "debug_menu/DebugMenuDebugPage.h"
#include "debug_menu/PellixDebugPage.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace PXDebug
{
void PellixDebugMenu::Awake()
{
    m_canvas = Engine::Ref<Engine::Canvas>(GetComponent<Engine::Canvas>());
}

void PellixDebugMenu::Initialize(Engine::GameObject* menuContainer,
                                 Engine::RectTransform* pageContainerTransform,
                                 Engine::Image* menuButtonImage, Engine::Text* menuButtonText,
                                 Engine::Text* fpsText)
{
    m_menuContainer = Engine::Ref<Engine::GameObject>(menuContainer);
    m_pageContainerTransform = Engine::Ref<Engine::RectTransform>(pageContainerTransform);
    m_menuButtonImage = Engine::Ref<Engine::Image>(menuButtonImage);
    m_menuButtonText = Engine::Ref<Engine::Text>(menuButtonText);
    m_fpsText = Engine::Ref<Engine::Text>(fpsText);
    if (!menuContainer)
        return;
    // Initialize may run again once the toggle button exists; the recorded position is the real one.
    const Engine::Vec3 position = menuContainer->Transform().LocalPosition();
    if (position.x != OFF_SCREEN_POSITION || position.y != OFF_SCREEN_POSITION)
        m_initialPos = position;
    // The panel is moved away, not deactivated; SetActivePageDelayed closes it later and restores
    // m_initialPos.
    menuContainer->Transform().SetLocalPosition({OFF_SCREEN_POSITION, OFF_SCREEN_POSITION, 0.0f});
}

Engine::GameObject& PellixDebugMenu::CreatePageShell()
{
    if (!m_pageContainerTransform)
        throw Engine::NullReferenceError(
            "PellixDebugMenu: no pages container; Initialize the menu before AddPage");
    return DebugMenuCreatorTool::CreateDebugPage(*m_pageContainerTransform);
}

void PellixDebugMenu::ConfigureAndAppend(PellixDebugPage& page, const std::string& pageName)
{
    page.Config(pageName);
    // The order of adding fixes the page's index, which m_currentPage refers to.
    m_pages.emplace_back(&page);
}

void PellixDebugMenu::SetActivePage()
{
    // A page that no longer exists is passed over but keeps its slot, so the other indices do not
    // shift.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (PellixDebugPage* page = m_pages[i].Get())
            page->GameObject().SetActive(static_cast<int32_t>(i) == m_currentPage);
}

void PellixDebugMenu::OnPrevPagePressed()
{
    const int32_t count = static_cast<int32_t>(m_pages.size());
    // Wraps round: with three pages, 0 goes to 2 and 2 to 1. With no pages it becomes -1, which
    // matches nothing.
    m_currentPage = m_currentPage <= 0 ? count - 1 : m_currentPage - 1;
    SetActivePage();
}

void PellixDebugMenu::OnNextPagePressed()
{
    const int32_t count = static_cast<int32_t>(m_pages.size());
    m_currentPage = m_currentPage < count - 1 ? m_currentPage + 1 : 0;
    SetActivePage();
}

void PellixDebugMenu::OnTogglePressed()
{
    if (!m_menuContainer)
        throw Engine::NullReferenceError(
            "PellixDebugMenu: OnTogglePressed needs the panel the builder makes");
    m_menuContainer->SetActive(!m_menuContainer->ActiveSelf());
    // Applied on every toggle, so a change of s_buttonVisible takes effect when the panel next
    // opens or closes.
    SetMenuButtonVisible(DebugMenuDebugPage::s_buttonVisible);
}

void PellixDebugMenu::SetMenuButtonVisible(bool visible)
{
    if (!m_menuButtonImage)
        throw Engine::NullReferenceError(
            "PellixDebugMenu: SetMenuButtonVisible needs the toggle button \"MenuButton\" the builder makes");
    m_menuButtonImage->GameObject().SetActive(visible);
}

Engine::Routine PellixDebugMenu::SetActivePageDelayed(int32_t frames)
{
    m_building = true;
    for (int32_t i = 0; i < frames; ++i)
        co_await Engine::NextFrame{};
    SetActivePage();
    if (m_menuContainer)
    {
        // Closed before it is moved back, so the panel does not flash up in its real place.
        m_menuContainer->SetActive(false);
        m_menuContainer->Transform().SetLocalPosition(m_initialPos);
    }
    // Has to be lowered before OpenPage below, which would otherwise just store the title again.
    m_building = false;
    if (!m_pendingPage.empty())
    {
        const std::string title = std::move(m_pendingPage);
        // A moved-from string has no guaranteed content, so it is emptied explicitly to mark that
        // nothing is pending.
        m_pendingPage.clear();
        if (!OpenPage(title))
            Engine::Log::Warning("PellixDebugMenu: no page is titled \"" + title +
                                 "\"; the menu stays closed");
    }
}

void PellixDebugMenu::AllPagesAdded()
{
    StartCoroutine(SetActivePageDelayed(2));
}

// Finds the first page whose object name equals the title and opens the panel if it is closed.
// While the menu is being built it only notes the title, yet returns true because the page exists.
bool PellixDebugMenu::OpenPage(const std::string& title)
{
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        PellixDebugPage* page = m_pages[i].Get();
        if (!page || page->GameObject().Name() != title)
            continue;
        if (m_building)
        {
            m_pendingPage = title; // the pages settle first; the panel opens on it then
            return true;
        }
        m_currentPage = static_cast<int32_t>(i);
        SetActivePage();
        if (m_menuContainer && !m_menuContainer->ActiveSelf())
            OnTogglePressed();
        return true;
    }
    return false;
}

// Takes the title unchecked, so it can be called before the page is added. It has to come before
// the wait in SetActivePageDelayed ends, where an unknown title gives a warning.
void PellixDebugMenu::OpenPageOnceBuilt(const std::string& title)
{
    m_pendingPage = title;
}

bool PellixDebugMenu::IsOpen() const
{
    // During building the panel can be active while parked off screen, which does not count as
    // open.
    return m_menuContainer && m_menuContainer->ActiveSelf() && !m_building;
}

void PellixDebugMenu::Update()
{
    if (!m_fpsText)
        return;
    // Moves the average a fraction of the way towards the latest frame, so the figures stay
    // readable. Unscaled time keeps them right when the game is paused or slowed.
    m_deltaTime += (Engine::Time::UnscaledDeltaTime() - m_deltaTime) * FRAME_TIME_SMOOTHING;
    // The average starts at zero, hence the guard against dividing by it. An average of 0.02
    // seconds shows as 20.0 ms and 50 fps.
    const float fps = m_deltaTime > 0.0f ? 1.0f / m_deltaTime : 0.0f;
    m_fpsText->SetText(Engine::Format::String("{0:0.0} ms ({1:0.} fps)", m_deltaTime * 1000.0f, fps));
}
} // namespace PXDebug
