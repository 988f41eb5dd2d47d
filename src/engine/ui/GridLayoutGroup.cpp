/*
 * Arranges children in equal cells, in rows or columns. The two CalculateLayoutInput passes turn
 * the child count and the constraint into a wanted width and height, and SetCellsAlongAxis then
 * sizes the children on axis 0 and places them on axis 1. The horizontal results have to be
 * applied before the vertical ones are worked out, because without a fixed count the number of
 * rows follows from the rectangle's current width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine
{
namespace
{
int CeilToInt(float v)
{
    return static_cast<int>(std::ceil(v));
}
int FloorToInt(float v)
{
    return static_cast<int>(std::floor(v));
}
} // namespace

void GridLayoutGroup::SetStartCorner(Corner corner)
{
    m_startCorner = corner, SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis axis)
{
    m_startAxis = axis, SetDirty();
}
void GridLayoutGroup::SetCellSize(Vec2 size)
{
    m_cellSize = size, SetDirty();
}
void GridLayoutGroup::SetSpacing(Vec2 spacing)
{
    m_spacing = spacing, SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint constraint)
{
    m_constraint = constraint, SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int32_t count)
{
    // The count is used as a divisor, so it is held at 1 or more; the layout passes clamp it again
    // when they read the field.
    m_constraintCount = std::max(1, count), SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(RectChildren().size());
    const int constraintCount = std::max(1, m_constraintCount);
    // With fixed rows, 7 children in 3 rows need ceil(2.332) = 3 columns, and 6 need ceil(1.999) =
    // 2. The 0.001 taken off keeps a rounding error in the division from adding an empty column.
    int minColumns = 0, preferredColumns = 0;
    if (m_constraint == Constraint::FixedColumnCount)
        minColumns = preferredColumns = constraintCount;
    else if (m_constraint == Constraint::FixedRowCount)
        minColumns = preferredColumns =
            CeilToInt(static_cast<float>(count) / static_cast<float>(constraintCount) - 0.001f);
    else
    {
        // With no fixed count, one column is the least that works and a near-square grid is
        // preferred: 10 children give ceil(3.16) = 4 columns.
        minColumns = 1;
        preferredColumns = CeilToInt(std::sqrt(static_cast<float>(count)));
    }
    const float padding = static_cast<float>(m_padding.Horizontal());
    // A row of n cells has n - 1 gaps, so one spacing is taken off again. With padding 20, cells
    // of 100, spacing 10 and 3 columns the width is 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(
        padding + (m_cellSize.x + m_spacing.x) * static_cast<float>(minColumns) - m_spacing.x,
        padding + (m_cellSize.x + m_spacing.x) * static_cast<float>(preferredColumns) - m_spacing.x, -1.0f,
        0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int count = static_cast<int>(RectChildren().size());
    const int constraintCount = std::max(1, m_constraintCount);
    int minRows = 0;
    if (m_constraint == Constraint::FixedColumnCount)
        minRows = CeilToInt(static_cast<float>(count) / static_cast<float>(constraintCount) - 0.001f);
    else if (m_constraint == Constraint::FixedRowCount)
        minRows = constraintCount;
    else
    {
        const float width = Rect().GetRect().width;
        // One spacing is added to the width because the last column has no gap after it: 320 wide
        // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns, where 320 / 110 would give
        // only 2. The 0.001 stops an exact fit from rounding down.
        const int cellCountX = std::max(
            1, FloorToInt((width - static_cast<float>(m_padding.Horizontal()) + m_spacing.x + 0.001f) /
                          (m_cellSize.x + m_spacing.x)));
        minRows = CeilToInt(static_cast<float>(count) / static_cast<float>(cellCountX));
    }
    // The same height serves as minimum and preferred, since the column count is already settled
    // by now.
    const float space = static_cast<float>(m_padding.Vertical()) +
                        (m_cellSize.y + m_spacing.y) * static_cast<float>(minRows) - m_spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis)
{
    const std::vector<RectTransform*>& children = RectChildren();
    const int count = static_cast<int>(children.size());
    // Both coordinates are set in the vertical pass; the horizontal pass only sizes the cells, so the
    // children's own layouts see their final width first.
    if (axis == 0)
    {
        for (RectTransform* child : children)
        {
            // Both anchors sit on one point, the parent's top left corner, so the size delta alone
            // gives the child's size and the parent's size adds nothing.
            child->SetAnchorMin(Vec2(0.0f, 1.0f));
            child->SetAnchorMax(Vec2(0.0f, 1.0f));
            child->SetSizeDelta(m_cellSize);
        }
        return;
    }
    const Engine::Rect rect = Rect().GetRect();
    const int constraintCount = std::max(1, m_constraintCount);
    int cellCountX = 1, cellCountY = 1;
    if (m_constraint == Constraint::FixedColumnCount)
    {
        cellCountX = constraintCount;
        // Division rounded up in whole numbers: 7 children in 3 columns give 2 + 1 = 3 rows. With
        // no more children than columns the single row stands.
        if (count > cellCountX)
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    }
    else if (m_constraint == Constraint::FixedRowCount)
    {
        cellCountY = constraintCount;
        if (count > cellCountY)
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    }
    else
    {
        // A cell plus spacing of zero or less cannot be divided by, so the count becomes unlimited
        // and the clamps below cut it down to what the children need.
        cellCountX = m_cellSize.x + m_spacing.x <= 0.0f
                         ? INT_MAX
                         : std::max(1, FloorToInt((rect.width - static_cast<float>(m_padding.Horizontal()) +
                                                   m_spacing.x + 0.001f) /
                                                  (m_cellSize.x + m_spacing.x)));
        cellCountY = m_cellSize.y + m_spacing.y <= 0.0f
                         ? INT_MAX
                         : std::max(1, FloorToInt((rect.height - static_cast<float>(m_padding.Vertical()) +
                                                   m_spacing.y + 0.001f) /
                                                  (m_cellSize.y + m_spacing.y)));
    }
    // The corner's number is read as two bits: odd values mirror x, and values of 2 or more mirror
    // y. Reordering the Corner values would therefore change the layout.
    const int cornerX = static_cast<int>(m_startCorner) % 2;
    const int cornerY = static_cast<int>(m_startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (m_startAxis == Axis::Horizontal)
    {
        cellsPerMainAxis = cellCountX;
        // Only columns that are really used count towards alignment and mirroring: 2 children with
        // room for 5 columns make a block 2 wide.
        actualX = std::clamp(cellCountX, 1, std::max(1, count));
        actualY = std::clamp(
            cellCountY, 1,
            std::max(1, CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    }
    else
    {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, count));
        actualX = std::clamp(
            cellCountX, 1,
            std::max(1, CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    }
    // The size of the used block without padding, from which StartOffset finds where the block
    // begins on each axis.
    const Vec2 required(
        static_cast<float>(actualX) * m_cellSize.x + static_cast<float>(actualX - 1) * m_spacing.x,
        static_cast<float>(actualY) * m_cellSize.y + static_cast<float>(actualY - 1) * m_spacing.y);
    const Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < count; ++i)
    {
        int x, y;
        if (m_startAxis == Axis::Horizontal)
        {
            // The main axis runs fastest. With 3 cells per line, child 5 lands at x 2, y 1 here,
            // and at x 1, y 2 when the start axis is vertical.
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        }
        else
        {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirroring within the used block: with 3 columns, x 0 becomes 2, so a partly filled last
        // row gathers on the opposite side.
        if (cornerX == 1)
            x = actualX - 1 - x;
        if (cornerY == 1)
            y = actualY - 1 - y;
        // Each step covers a cell and its gap: a start of 10, cells of 100 and spacing 10 put
        // column 2 at 10 + 220 = 230.
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0,
                          start.x + (m_cellSize.x + m_spacing.x) * static_cast<float>(x), m_cellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1,
                          start.y + (m_cellSize.y + m_spacing.y) * static_cast<float>(y), m_cellSize.y);
    }
}
} // namespace Engine
