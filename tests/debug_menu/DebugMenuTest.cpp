/*
 * Tests the menu around its pages: start-up, paging, the frame time readout, the toggle button,
 * and how a page turns configs into elements. Pages come into being over the first frames, so
 * tests either step the world themselves or start from SettledMenu(). Tests on page content reach
 * pages by their position in the menu or add one of their own.
 */
#include "DebugMenuKit.h"

#include "debug_menu/DebugMenuDebugPage.h"
#include "debug_menu/PellixDebugElements.h"
#include "engine/core/TypeRegistration.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using DebugMenuKit::DebugMenuWorld;
using PXDebug::PellixDebugMenu;

std::vector<std::string> Titles(const PellixDebugMenu& menu)
{
    std::vector<std::string> titles;
    for (const auto& page : menu.Pages())
        titles.push_back(page->GameObject().Name());
    return titles;
}

int32_t ActivePage(const PellixDebugMenu& menu)
{
    int32_t active = -1, count = 0;
    for (size_t i = 0; i < menu.Pages().size(); ++i)
        if (menu.Pages()[i]->GameObject().ActiveSelf())
            active = static_cast<int32_t>(i), ++count;
    // Returns the index only when exactly one page is active. None or several give -2, so a page
    // left showing beside another fails the check.
    return count == 1 ? active : -2;
}

// A page that creates one button at once and lists two more.
class OrderPage : public PXDebug::PellixDebugPage
{
    ENGINE_TYPE(OrderPage, PXDebug::PellixDebugPage)

public:
    void AddFunctionButtonsToList() override
    {
        // Created on the spot, while the two below are only put in a list, so it must come first
        // in the grid.
        CreateButton({"direct", [] {}, Engine::Color::White(), Engine::Color::Black()});
        m_debugButtons.emplace_back(
            "listed 1", [] {}, Engine::Color::White(), Engine::Color::Black());
        m_debugButtons.emplace_back(
            "listed 2", [] {}, Engine::Color::White(), Engine::Color::Black());
    }
    void AddTextStringsToList() override {}
};

std::vector<std::string> GridTexts(PXDebug::PellixDebugPage& page)
{
    std::vector<std::string> texts;
    Engine::Transform& grid = page.GetGrid()->Transform();
    // Reads the grid's children in order, so the result shows the order in which elements were
    // laid out. Each child must contain a Text, as the pointer is used unchecked.
    for (int32_t i = 0; i < grid.ChildCount(); ++i)
        texts.push_back(grid.GetChild(i).GameObject().GetComponentInChildren<Engine::Text>(true)->GetText());
    return texts;
}
} // namespace

TEST_F(DebugMenuWorld, ComesUpClosedAfterTwoFramesAndOpensOnTheFirstPage)
{
    PellixDebugMenu& menu = PXDebug::DebugMenuCreatorTool::CreateDebugMenu();
    Engine::GameObject& panel = *menu.MenuContainer();
    EXPECT_TRUE(panel.ActiveSelf()); // building: off-screen but laid out
    EXPECT_EQ(panel.Transform().LocalPosition().x, PellixDebugMenu::OFF_SCREEN_POSITION);
    // The pages appear in this frame; the panel is hidden and put back in its place only in the
    // frames that follow.
    world.Step(1);
    EXPECT_EQ(Titles(menu), (std::vector<std::string>{"Core", "Debug Menu", "Debugger Settings", "Logger",
                                                      "Graphics", "Device Info"}));
    world.Step(2);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(panel.Transform().LocalPosition(), menu.InitialPosition());
    EXPECT_EQ(ActivePage(menu), 0);

    menu.OnTogglePressed();
    EXPECT_TRUE(menu.IsOpen());
    EXPECT_EQ(ActivePage(menu), 0);
    EXPECT_EQ(menu.GetCanvas()->SortingOrder(), 20000);
}

TEST_F(DebugMenuWorld, PagingWrapsAroundBothWays)
{
    PellixDebugMenu& menu = SettledMenu();
    const int32_t count = static_cast<int32_t>(menu.Pages().size());
    // The settled menu stands on its first page, so one step back must reach the last.
    menu.OnPrevPagePressed();
    EXPECT_EQ(ActivePage(menu), count - 1);
    menu.OnNextPagePressed();
    EXPECT_EQ(ActivePage(menu), 0);
    // As many steps as there are pages make one full round and end where they began.
    for (int32_t i = 0; i < count; ++i)
        menu.OnNextPagePressed();
    EXPECT_EQ(ActivePage(menu), 0);
}

TEST_F(DebugMenuWorld, PagingWithoutPagesShowsNothing)
{
    // The component is added by hand instead of through the creator tool, so this menu has no
    // pages and no button wired to it.
    Engine::GameObject& root =
        Engine::GameObject::Create("Menu", nullptr, Engine::GameObject::TransformKind::Rect);
    PellixDebugMenu& menu = root.AddComponent<PellixDebugMenu>();
    menu.OnPrevPagePressed();
    // The index still moves, to -1 and then to 0, though neither stands for a page; the calls must
    // merely get through.
    EXPECT_EQ(menu.CurrentPage(), -1);
    menu.OnNextPagePressed();
    EXPECT_EQ(menu.CurrentPage(), 0);
    EXPECT_THROW(menu.SetMenuButtonVisible(true), Engine::NullReferenceError);
}

TEST_F(DebugMenuWorld, FrameTimeReadoutStartsAtATenthAndConverges)
{
    PellixDebugMenu& menu = PXDebug::DebugMenuCreatorTool::CreateDebugMenu();
    world.Step(1);
    const float frame = 1.0f / 60.0f;
    // The readout starts at zero and moves a tenth of the way to the measured time with each
    // frame.
    EXPECT_NEAR(menu.SmoothedDeltaTime(), frame * 0.1f, 1e-6f);
    world.Step(39);
    // After 40 frames 0.9^40, about 1.5 percent, of the gap is left, which is within the 2 percent
    // allowed.
    EXPECT_NEAR(menu.SmoothedDeltaTime(), frame, frame * 0.02f);
    world.Step(200);
    EXPECT_EQ(menu.FpsText()->GetText(), "16.7 ms (60 fps)");
}

TEST_F(DebugMenuWorld, HiddenToggleButtonGoesWithThePanelUntilShownAgain)
{
    PellixDebugMenu& menu = SettledMenu();
    // The flag is static and outlives the menu. It is set here and again at the end, so the
    // outcome does not depend on which test ran before.
    PXDebug::DebugMenuDebugPage::s_buttonVisible = true;
    // The cast is unchecked and relies on "Debug Menu" being the second page.
    auto& page = static_cast<PXDebug::DebugMenuDebugPage&>(*menu.Pages()[1]);
    Engine::GameObject& button = menu.MenuButtonImage()->GameObject();
    menu.OnTogglePressed();
    page.SetButtonVisible();
    // Switching the button off has no visible effect while the panel is open; it disappears when
    // the panel closes.
    EXPECT_TRUE(button.ActiveSelf());
    menu.OnTogglePressed();
    EXPECT_FALSE(button.ActiveSelf());
    EXPECT_FALSE(menu.IsOpen());
    menu.SetMenuButtonVisible(true);
    EXPECT_TRUE(button.ActiveSelf());
    PXDebug::DebugMenuDebugPage::s_buttonVisible = true;
}

TEST_F(DebugMenuWorld, PagesBuildTheirElementsFromConfigsInOrder)
{
    // OrderPage belongs to this test, so the fixture's registration of the framework's types does
    // not cover it. It is registered before a page of that type is added.
    Engine::RegisterType<OrderPage>();
    PellixDebugMenu& menu = SettledMenu();
    OrderPage& page = menu.AddPage<OrderPage>("Order");
    // The directly created button precedes the listed ones, which are built after
    // AddFunctionButtonsToList returns.
    EXPECT_EQ(GridTexts(page), (std::vector<std::string>{"direct", "listed 1", "listed 2"}));
    EXPECT_EQ(page.GameObject().Name(), "Order");
    EXPECT_TRUE(page.IsInitialized());
    EXPECT_EQ(GridTexts(*menu.Pages()[0]),
              (std::vector<std::string>{"Version:0.0.1.0", "Editor Version: 0.0.1.0"}));

    // Toggles: the colour follows the state and the callback always hears the switch.
    std::vector<std::string> heard;
    PXDebug::PellixDebugToggle& toggle =
        page.CreateToggle({"AUDIO",
                           [&](const std::string& label, bool on, bool save)
                           { heard.push_back(label + (on ? " on" : " off") + (save ? " saved" : "")); },
                           Engine::Color::Green(), Engine::Color::Red(), Engine::Color::Black(), false});
    // The last config value is the starting state, here off, so the second of the two state
    // colours shows.
    EXPECT_EQ(toggle.GetToggleImage()->Color(), Engine::Color::Red());
    toggle.OnToggleSwitched(); // what a tap on it runs
    EXPECT_EQ(toggle.GetToggleImage()->Color(), Engine::Color::Green());
    // The toggle is already on, yet the callback runs again. The second argument reaches it as the
    // save flag, so this entry lacks "saved".
    toggle.SetToggle(true, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"AUDIO on saved", "AUDIO on"}));

    // Made without a config, this button has no callback, and clicking it throws instead of doing
    // nothing.
    PXDebug::PellixDebugButton& bare =
        PXDebug::DebugMenuCreatorTool::CreateDebugButton(page.GetGrid()->Transform());
    EXPECT_THROW(bare.OnButtonClicked(), Engine::NullReferenceError);
}
