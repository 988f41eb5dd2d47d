/*
 * Declares a layout group that puts its children in cells of one fixed size, whatever sizes the
 * children ask for. Layout is split into a calculate step and a set step per direction, and both
 * set steps run the same helper with axis 0 for horizontal and 1 for vertical. The six settings
 * are private, read through inline getters and changed through setters, and the same six appear in
 * the ENGINE_FIELDS list.
 */
#pragma once
#include "engine/core/EnumNames.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine
{
// Children in cells of one size, filled from a start corner along a start axis; the constraint
// fixes the number of columns or rows (flexible: as many as fit the width).
class GridLayoutGroup : public LayoutGroup
{
    ENGINE_TYPE(Engine::GridLayoutGroup, Engine::LayoutGroup)

public:
    // The order carries meaning: value % 2 is 0 for left and 1 for right, value / 2 is 0 for upper
    // and 1 for lower. LowerLeft is 2, so it gives 0 and 1.
    enum class Corner
    {
        UpperLeft,
        UpperRight,
        LowerLeft,
        LowerRight
    };
    enum class Axis
    {
        Horizontal,
        Vertical
    };
    enum class Constraint
    {
        Flexible,
        FixedColumnCount,
        FixedRowCount
    };

    Corner StartCorner() const { return m_startCorner; }
    void SetStartCorner(Corner corner);
    Axis StartAxis() const { return m_startAxis; }
    void SetStartAxis(Axis axis);
    Vec2 CellSize() const { return m_cellSize; }
    void SetCellSize(Vec2 size);
    Vec2 Spacing() const { return m_spacing; }
    void SetSpacing(Vec2 spacing);
    Constraint GetConstraint() const { return m_constraint; }
    void SetConstraint(Constraint constraint);
    // At least 1.
    int32_t ConstraintCount() const { return m_constraintCount; }
    void SetConstraintCount(int32_t count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    Corner m_startCorner = Corner::UpperLeft;       // designer-set
    Axis m_startAxis = Axis::Horizontal;            // designer-set
    Vec2 m_cellSize{100.0f, 100.0f};                // designer-set
    Vec2 m_spacing{0.0f, 0.0f};                     // designer-set
    Constraint m_constraint = Constraint::Flexible; // designer-set
    // Counts columns or rows depending on m_constraint.
    int32_t m_constraintCount = 2;                  // designer-set

public:
    ENGINE_FIELDS(m_startCorner, m_startAxis, m_cellSize, m_spacing, m_constraint, m_constraintCount)
};
} // namespace Engine

// Names follow the order of the enumerators, so a new value needs its name at the same place.
ENGINE_ENUM_NAMES(Engine::GridLayoutGroup::Corner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight")
ENGINE_ENUM_NAMES(Engine::GridLayoutGroup::Axis, "Horizontal", "Vertical")
ENGINE_ENUM_NAMES(Engine::GridLayoutGroup::Constraint, "Flexible", "FixedColumnCount", "FixedRowCount")
