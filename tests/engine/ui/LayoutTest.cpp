/*
 * Builds small trees of rectangles under a canvas, puts a layout group or size fitter on the
 * parent, and checks where the children end up. Setters on these components describe the layout;
 * the children are placed when Step runs a frame or when a rebuild is forced, so the tests read
 * rectangles after such a call. World y grows upwards, so distances from the top of a parent start
 * at y + height. Expected values are worked out by hand from padding, spacing, preferred sizes and
 * flexible sizes.
 */
#include "UITestKit.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Engine::RectTransform;
using Engine::Vec2;
using UITestKit::WorldRect;

class Layouts : public UITestKit::UIWorld
{
protected:
    // Adds the children in order, so index i in the result is also the sibling order that the
    // layout groups follow. The pointers do not own the objects, and they keep their index here
    // even when a test later reorders the siblings.
    std::vector<RectTransform*> Children(RectTransform& parent, int count, Vec2 size = {100.0f, 100.0f})
    {
        std::vector<RectTransform*> out;
        for (int i = 0; i < count; ++i)
            out.push_back(&Rect("Child" + std::to_string(i), &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size));
        return out;
    }
};

TEST_F(Layouts, GridWithOneFixedColumnStacksCellsBySpacing)
{
    // Ten rows need 590 units, so the 1000 high grid has room to spare and the vertical alignment
    // decides where the rows start.
    RectTransform& grid = Rect("Grid", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400.0f, 1000.0f});
    auto& layout = grid.GameObject().AddComponent<Engine::GridLayoutGroup>();
    layout.SetCellSize({380.0f, 50.0f});
    layout.SetSpacing({0.0f, 10.0f});
    layout.SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout.SetConstraintCount(1);
    // A 380 wide cell leaves 20 units across a 400 wide grid. Centring puts 10 on each side, while
    // the upper part of the alignment starts the rows at the top edge.
    layout.SetChildAlignment(Engine::TextAnchor::UpperCenter);
    const auto cells = Children(grid, 10);
    Step();
    const Engine::Rect g = WorldRect(grid);
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const Engine::Rect cell = WorldRect(*cells[i]);
        EXPECT_FLOAT_EQ(cell.height, 50.0f);
        EXPECT_FLOAT_EQ(cell.width, 380.0f);
        EXPECT_FLOAT_EQ(cell.x, g.x + 10.0f) << "centred across";
        // Measures from the top of the grid down to the top of the cell. The row pitch is 50 + 10
        // = 60, so cell 0 is at 0 and cell 9 at 540.
        EXPECT_FLOAT_EQ(g.y + g.height - (cell.y + cell.height), 60.0f * static_cast<float>(i))
            << "cell " << i;
    }
    // As a layout element the grid asks for the height of its rows.
    EXPECT_FLOAT_EQ(layout.PreferredHeight(), 10 * 50.0f + 9 * 10.0f);
}

TEST_F(Layouts, GridFillsFromItsStartCornerAlongItsStartAxis)
{
    RectTransform& grid = Rect("Grid", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {300.0f, 300.0f});
    auto& layout = grid.GameObject().AddComponent<Engine::GridLayoutGroup>();
    layout.SetCellSize({100.0f, 100.0f});
    layout.SetStartCorner(Engine::GridLayoutGroup::Corner::LowerRight);
    layout.SetStartAxis(Engine::GridLayoutGroup::Axis::Vertical);
    const auto cells = Children(grid, 4);
    Step();
    // Four cells make two columns, 200 wide in a 300 wide grid, and that block rests against the
    // left edge. The right column therefore starts at g.x + 100, not at g.x + 200.
    const Engine::Rect g = WorldRect(grid);
    // Three fit per column: 0, 1, 2 go up the right column from the bottom, 3 starts the next one.
    EXPECT_FLOAT_EQ(WorldRect(*cells[0]).x, g.x + 100.0f);
    EXPECT_FLOAT_EQ(WorldRect(*cells[0]).y, g.y);
    EXPECT_FLOAT_EQ(WorldRect(*cells[2]).y, g.y + 200.0f);
    EXPECT_FLOAT_EQ(WorldRect(*cells[3]).x, g.x);
    EXPECT_FLOAT_EQ(WorldRect(*cells[3]).y, g.y);
}

TEST_F(Layouts, ContentSizeFitterGrowsToItsTexts)
{
    // Both anchors and the pivot are at the top, so a change of height moves the bottom edge and
    // leaves the top where it is. The initial height of 10 is a placeholder that the fitter
    // replaces.
    RectTransform& panel =
        Rect("Panel", nullptr, {0.5f, 1.0f}, {0.5f, 1.0f}, {500.0f, 10.0f}, {0, 0}, {0.5f, 1.0f});
    auto& layout = panel.GameObject().AddComponent<Engine::VerticalLayoutGroup>();
    // The first two values are the horizontal padding and the last two the vertical: 500 - 10 - 10
    // leaves 480 for the texts, and 20 + 30 enters the expected height.
    layout.SetPadding({10, 10, 20, 30});
    layout.SetSpacing(5.0f);
    layout.SetChildForceExpandHeight(false);
    auto& fitter = panel.GameObject().AddComponent<Engine::ContentSizeFitter>();
    // Fitting is set for the height alone. The width stays 500, which the texts need as a fixed
    // limit to wrap against before their heights can be added up.
    fitter.SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    std::vector<Engine::Text*> texts;
    const char* lines[] = {"A line", "A text long enough to wrap twice", "Third"};
    for (const char* line : lines)
    {
        auto& t = Rect("Text", &panel).GameObject().AddComponent<Engine::Text>();
        t.SetFontSize(40);
        t.SetText(line);
        texts.push_back(&t);
    }
    Step();
    // The vertical padding plus two gaps between three texts; the loop adds the height of each
    // text.
    float expected = 20.0f + 30.0f + 2 * 5.0f;
    for (Engine::Text* t : texts)
    {
        EXPECT_FLOAT_EQ(t->GetRectTransform().GetRect().width, 480.0f) << "children take the inner width";
        expected += t->PreferredHeight();
    }
    // The font gives its line height in em, so it is scaled by the font size of 40.
    const float line = Engine::Font::Default().LineHeight() * 40.0f;
    EXPECT_NEAR(texts[1]->PreferredHeight(), 2 * line, 1e-3f);
    EXPECT_NEAR(panel.GetRect().height, expected, 1e-3f);
    EXPECT_NEAR(texts[0]->GetRectTransform().GetRect().height, line, 1e-3f);

    // The third text goes from one line to two, so the panel has to grow by exactly one line
    // height. Changing the text is enough to request the new layout.
    texts[2]->SetText("Third\nand fourth");
    Step();
    EXPECT_NEAR(panel.GetRect().height, expected + line, 1e-3f) << "a longer text grows the panel next frame";
}

TEST_F(Layouts, HorizontalGroupSharesSpareRoomByFlexibleSize)
{
    RectTransform& row = Rect("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {600.0f, 100.0f});
    auto& layout = row.GameObject().AddComponent<Engine::HorizontalLayoutGroup>();
    layout.SetSpacing(10.0f);
    // With no forced expansion, spare width goes by the flexible widths alone. The first cell sets
    // none and so stays at its preferred 100.
    layout.SetChildForceExpandWidth(false);
    const auto cells = Children(row, 3);
    auto& fixed = cells[0]->GameObject().AddComponent<Engine::LayoutElement>();
    fixed.SetPreferredWidth(100.0f);
    auto& one = cells[1]->GameObject().AddComponent<Engine::LayoutElement>();
    one.SetPreferredWidth(50.0f);
    one.SetFlexibleWidth(1.0f);
    auto& three = cells[2]->GameObject().AddComponent<Engine::LayoutElement>();
    three.SetPreferredWidth(50.0f);
    three.SetFlexibleWidth(3.0f);
    Step();
    // 600 - 2 * 10 spacing - 200 preferred leaves 380: a quarter and three quarters.
    EXPECT_FLOAT_EQ(WorldRect(*cells[0]).width, 100.0f);
    EXPECT_FLOAT_EQ(WorldRect(*cells[1]).width, 50.0f + 95.0f);
    EXPECT_FLOAT_EQ(WorldRect(*cells[2]).width, 50.0f + 285.0f);
    EXPECT_FLOAT_EQ(WorldRect(*cells[1]).x, WorldRect(*cells[0]).x + 110.0f);
    EXPECT_FLOAT_EQ(WorldRect(*cells[0]).height, 100.0f) << "control and expand fill the height";

    // Ignoring the third cell also removes its gap. One spacing of 10 is left, and the second
    // cell, now the sole flexible one, takes 600 - 10 - 100 = 490.
    three.SetIgnoreLayout(true);
    cells[2]->SetSizeDelta({7.0f, 7.0f});
    Step();
    EXPECT_FLOAT_EQ(WorldRect(*cells[2]).width, 7.0f) << "an ignored child keeps its own size";
    EXPECT_FLOAT_EQ(WorldRect(*cells[1]).width, 600.0f - 10.0f - 100.0f) << "the rest takes the room";
}

TEST_F(Layouts, WithoutChildControlChildrenKeepTheirSizeAndAlign)
{
    RectTransform& column = Rect("Column", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {300.0f, 400.0f});
    auto& layout = column.GameObject().AddComponent<Engine::VerticalLayoutGroup>();
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    // The two children need 80 of the 400 units. Without forced expansion the other 320 stay
    // outside them, so they keep together as one block that can be aligned.
    layout.SetChildForceExpandHeight(false);
    layout.SetChildAlignment(Engine::TextAnchor::LowerRight);
    const auto cells = Children(column, 2, {80.0f, 40.0f});
    Step();
    const Engine::Rect c = WorldRect(column);
    EXPECT_FLOAT_EQ(WorldRect(*cells[0]).width, 80.0f);
    // Right alignment works on the child's own width: 300 - 80 puts its left edge 220 from the
    // column's left.
    EXPECT_FLOAT_EQ(WorldRect(*cells[1]).x, c.x + 300.0f - 80.0f);
    EXPECT_FLOAT_EQ(WorldRect(*cells[1]).y, c.y) << "the block sits at the bottom";
    // Children stack downwards in sibling order, so the first lies one child height above the
    // last.
    EXPECT_FLOAT_EQ(WorldRect(*cells[0]).y, c.y + 40.0f);
}

TEST_F(Layouts, ForcedRebuildLaysOutAtOnceAndCleanFramesDoNoWork)
{
    RectTransform& column = Rect("Column", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {300.0f, 400.0f});
    column.GameObject().AddComponent<Engine::VerticalLayoutGroup>();
    const auto cells = Children(column, 4);
    // Places the children without a frame. Four children share 400 units at 100 each, which puts
    // the last one on the bottom edge.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_FLOAT_EQ(WorldRect(*cells[3]).height, 100.0f);
    EXPECT_FLOAT_EQ(WorldRect(*cells[3]).y, WorldRect(column).y);
    // Lets work left over from building the tree finish. The mesh count below is a baseline, and a
    // rebuild still waiting here would be counted against the idle frames.
    Step(2);
    EXPECT_FALSE(Engine::LayoutRebuilder::Internal_HasPending());
    const uint64_t meshes = UI().MeshRebuildCount();
    Step(3);
    EXPECT_EQ(UI().MeshRebuildCount(), meshes) << "nothing changed, nothing rebuilt";
    // Moves the first child to the end. The vector keeps its creation order, so cells[0] is still
    // the same object and must now be the one at the bottom.
    cells[0]->SetSiblingIndex(3);
    EXPECT_TRUE(Engine::LayoutRebuilder::Internal_HasPending()) << "a new order re-lays the column";
    Step();
    EXPECT_FLOAT_EQ(WorldRect(*cells[0]).y, WorldRect(column).y);
}
} // namespace
