/*
 * Tests the graphics page's number fields and its cycling of settings, then the page that shows a
 * nested JSON table as collapsible rows. For the table tests a small page returns a static table,
 * and Show() fills that table, adds the page, opens it and steps the world. Rows are found by
 * their keys joined with underscores, such as "top_inner_deep". Expanding and collapsing goes
 * through the behaviour on a row, followed by a frame before the result is checked.
 */
#include "DebugMenuKit.h"

#include "debug_menu/GraphicsDebugPage.h"
#include "debug_menu/HashtableDebugButtonBehaviour.h"
#include "debug_menu/HashtableDebugPageBase.h"
#include "debug_menu/PellixDebugElements.h"
#include "engine/core/TypeRegistration.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
using DebugMenuKit::DebugMenuWorld;
using PXDebug::GraphicsDebugPage;

// Shows a fixed table.
class FixedTablePage : public PXDebug::HashtableDebugPageBase
{
    ENGINE_TYPE(FixedTablePage, PXDebug::HashtableDebugPageBase)

public:
    // Static because the menu creates the page itself, leaving no instance to hand a table to
    // beforehand.
    static inline nlohmann::json s_table;
    std::optional<nlohmann::json> GetHashtable() override { return s_table; }
    Engine::Color GetParentButtonColor() override { return {0.5f, 0.5f, 0.5f, 0.8f}; }
    Engine::Color GetChildButtonColor() override { return {0.1f, 0.7f, 0.0f, 0.5f}; }
};

class TablePage : public DebugMenuWorld
{
protected:
    FixedTablePage& Show(nlohmann::json table)
    {
        Engine::RegisterType<FixedTablePage>();
        // Set before AddPage, so the table is in place whenever the new page asks for it.
        FixedTablePage::s_table = std::move(table);
        PXDebug::PellixDebugMenu& menu = SettledMenu();
        FixedTablePage& page = menu.AddPage<FixedTablePage>("Table");
        menu.OpenPage("Table");
        world.Step(2);
        return page;
    }
    static PXDebug::HashtableDebugButtonBehaviour& Behaviour(Engine::GameObject* row)
    {
        // Neither pointer is checked, so pass only a row that Row() has found.
        return *row->GetComponent<PXDebug::HashtableDebugButtonBehaviour>();
    }
};
} // namespace

TEST_F(DebugMenuWorld, GraphicsFieldsRefuseTextThatIsNoFiniteNumber)
{
    // Quality settings are global. They are reset here and at the end, so values changed by this
    // test do not reach others.
    Engine::QualitySettings::Reset();
    GraphicsDebugPage& page = SettledMenu().AddPage<GraphicsDebugPage>("Graphics 2");
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // "1e39" is written as a finite number but lies beyond the largest float, about 3.4e38, so it
    // is refused like the infinities.
    const Case cases[] = {{"12.5", true}, {"nan", false},       {"NaN", false},
                          {"inf", false}, {"-infinity", false}, {"1e39", false},
                          {"abc", false}, {"", false},          {"3", true}};
    const std::vector<PXDebug::PellixDebugInputField*> fields =
        page.GameObject().GetComponentsInChildren<PXDebug::PellixDebugInputField>(true);
    // The fields are picked by position below, 1 for the shadow distance and 2 for the near plane
    // offset, so a change in their number stops the test here.
    ASSERT_EQ(fields.size(), 6u);
    PXDebug::PellixDebugInputField& distanceField = *fields[1];
    // Holds the last accepted value: after refused text the setting must still equal it.
    float distance = Engine::QualitySettings::ShadowDistance();
    for (const Case& c : cases)
    {
        page.ChangeShadowDistance(c.text);
        EXPECT_EQ(distanceField.IsMarkedInvalid(), !c.accepted) << c.text;
        // Converted only when accepted, because std::stof throws on text such as "abc" and on
        // values out of range.
        if (c.accepted)
            distance = std::stof(c.text);
        EXPECT_EQ(Engine::QualitySettings::ShadowDistance(), distance) << c.text;
    }
    // The last case, "3", was accepted, so the field must have lost the colour of the refusals
    // before it.
    EXPECT_EQ(distanceField.GetInputField()->TargetGraphic()->Color(),
              PXDebug::PellixDebugInputField::VALID_COLOUR);
    page.ChangeShadowNearPlaneOffset("inf");
    EXPECT_EQ(fields[2]->GetInputField()->TargetGraphic()->Color(),
              PXDebug::PellixDebugInputField::INVALID_COLOUR);
    // The setter refuses NaN by itself, independently of the check made by the page's fields.
    EXPECT_THROW(Engine::QualitySettings::SetShadowDistance(std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
    Engine::QualitySettings::Reset();
}

TEST(GraphicsDebugPage, CyclesListsAndEnumerationsWithWrapAround)
{
    struct Case
    {
        int32_t current, next;
    };
    // 8 is the last level and wraps to 0. 1 is not one of the levels and gives 0 as well, so an
    // unknown current value starts the cycle afresh.
    for (const Case c : {Case{8, 0}, Case{1, 0}, Case{0, 2}, Case{4, 8}})
        EXPECT_EQ(
            GraphicsDebugPage::IncreaseAndWrapIndexReturningValue(GraphicsDebugPage::AA_LEVELS, c.current),
            c.next)
            << c.current;
    EXPECT_EQ(GraphicsDebugPage::EnumIncrease(Engine::ShadowResolution::VeryHigh),
              Engine::ShadowResolution::Low);
    EXPECT_EQ(GraphicsDebugPage::EnumIncrease(Engine::ShadowQuality::HardOnly), Engine::ShadowQuality::All);
}

TEST_F(TablePage, ShowsTopLevelTablesByKeyAndNothingElse)
{
    // The keys are given out of order on purpose of the check below: JSON objects keep them
    // sorted, so "a" comes before "b". "x" holds a plain number and gets no row.
    FixedTablePage& page = Show({{"b", {{"k", 1}}}, {"a", {{"k", 2}}}, {"x", 5}});
    Engine::Transform& grid = page.GetGrid()->Transform();
    std::vector<std::string> shown;
    for (int32_t i = 0; i < grid.ChildCount(); ++i)
        if (grid.GetChild(i).GameObject().ActiveSelf())
            shown.push_back(grid.GetChild(i).GameObject().Name());
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(page.Row("x"), nullptr);
}

TEST_F(TablePage, ListItemsThatAreTablesGetNumberedRows)
{
    FixedTablePage& page =
        Show({{"top", {{"items", nlohmann::json::array({{{"p", 1}}, "plain", {{"q", 2}}})}}}});
    EXPECT_NE(page.Row("top_items"), nullptr);
    // Only items that are tables are counted. "plain" stands between the two but takes no number,
    // so the third item is row 1 and there is no row 2.
    EXPECT_NE(page.Row("top_items_0"), nullptr);
    EXPECT_NE(page.Row("top_items_1"), nullptr);
    EXPECT_EQ(page.Row("top_items_2"), nullptr);
    Engine::Transform& grid = page.GetGrid()->Transform();
    EXPECT_NE(grid.Find("top_items_plain"), nullptr); // the string is a text row
}

TEST_F(TablePage, CollapsingHidesTheSubtreeAndExpandingShowsDirectChildrenOnly)
{
    // Three tables inside one another, with the plain values "w" and "z" beside them.
    FixedTablePage& page = Show({{"top", {{"inner", {{"deep", {{"v", 1}}}, {"w", 2}}}, {"z", 3}}}});
    Engine::GameObject* top = page.Row("top");
    Engine::GameObject* inner = page.Row("top_inner");
    Engine::GameObject* deep = page.Row("top_inner_deep");
    // All three are dereferenced below, so a missing row has to end the test here.
    ASSERT_TRUE(top && inner && deep);
    EXPECT_FALSE(inner->ActiveSelf());

    // The same call expands a closed row and collapses an open one.
    Behaviour(top).ShowObejcts();
    world.Step(1);
    EXPECT_TRUE(inner->ActiveSelf());
    EXPECT_FALSE(deep->ActiveSelf());
    Behaviour(inner).ShowObejcts();
    world.Step(1);
    EXPECT_TRUE(deep->ActiveSelf());
    EXPECT_TRUE(Behaviour(inner).IsActive());

    // The top row's panel reaches from under it down to its last visible descendant row.
    PXDebug::HashtableDebugButtonBehaviour& topRow = Behaviour(top);
    ASSERT_NE(topRow.Panel(), nullptr);
    auto& panel = static_cast<Engine::RectTransform&>(topRow.Panel()->Transform());
    EXPECT_TRUE(topRow.Panel()->ActiveSelf());
    // Downward offsets are negative in the panel's coordinates, so the sign is turned to compare
    // with the row's positive distance.
    EXPECT_FLOAT_EQ(-panel.OffsetMin().y, topRow.LastObjectPosition());
    EXPECT_GT(topRow.LastObjectPosition(), 0.0f);

    Behaviour(top).ShowObejcts(); // collapse
    world.Step(1);
    EXPECT_FALSE(inner->ActiveSelf());
    EXPECT_FALSE(deep->ActiveSelf());
    // Collapsing the top row also resets the open state of the rows beneath it. Without that,
    // expanding it again would bring "deep" back as well.
    EXPECT_FALSE(Behaviour(inner).IsActive());
    Behaviour(top).ShowObejcts(); // expand again: direct children only
    world.Step(1);
    EXPECT_TRUE(inner->ActiveSelf());
    EXPECT_FALSE(deep->ActiveSelf());
}

TEST_F(TablePage, DeeperRowsAreLabelledWithTabsAndIndented)
{
    FixedTablePage& page = Show({{"top", {{"inner", {{"deep", {{"v", 1}}}}}}}});
    // Each level is opened in turn, with a frame in between, since expanding shows direct children
    // only.
    Behaviour(page.Row("top")).ShowObejcts();
    world.Step(1);
    Behaviour(page.Row("top_inner")).ShowObejcts();
    world.Step(1);
    Engine::GameObject* deep = page.Row("top_inner_deep");
    // The label carries one tab for each level below the top row, here two, followed by a blank.
    EXPECT_EQ(deep->GetComponent<PXDebug::PellixDebugButton>()->GetButtonText(), "\t\t deep");
    PXDebug::HashtableDebugButtonBehaviour& row = Behaviour(deep);
    ASSERT_NE(row.LabelBar(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<Engine::RectTransform&>(row.LabelBar()->Transform()).OffsetMin().x, 60.0f);
    struct Case
    {
        int32_t level;
        float shade;
    };
    // The expected shades fit 1 - 0.1 * level up to level 4 and 1 - 0.05 * level from level 5. The
    // shade therefore rises from 0.6 to 0.75 between them before it falls again.
    for (const Case c : {Case{1, 0.9f}, Case{4, 0.6f}, Case{5, 0.75f}, Case{6, 0.7f}})
    {
        row.SetLevel(c.level);
        EXPECT_NEAR(row.ColorDepth().r, c.shade, 1e-6f) << c.level;
    }
}
