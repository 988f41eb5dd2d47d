#pragma once
#include "engine/ui/LayoutGroup.h"

namespace Engine
{
// Children in a row or a column with spacing between them. With child control the group sets the
// children's sizes from their layout sizes (minimum, then preferred, then flexible share of what
// is left); with force expand every child takes a share of the spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
    ENGINE_TYPE(Engine::HorizontalOrVerticalLayoutGroup, Engine::LayoutGroup)

public:
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing);
    bool ChildForceExpandWidth() const { return m_childForceExpandWidth; }
    void SetChildForceExpandWidth(bool expand);
    bool ChildForceExpandHeight() const { return m_childForceExpandHeight; }
    void SetChildForceExpandHeight(bool expand);
    bool ChildControlWidth() const { return m_childControlWidth; }
    void SetChildControlWidth(bool control);
    bool ChildControlHeight() const { return m_childControlHeight; }
    void SetChildControlHeight(bool control);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float m_spacing = 0.0f;               // designer-set
    bool m_childForceExpandWidth = true;  // designer-set
    bool m_childForceExpandHeight = true; // designer-set
    bool m_childControlWidth = true;      // designer-set
    bool m_childControlHeight = true;     // designer-set

public:
    ENGINE_FIELDS(m_spacing, m_childForceExpandWidth, m_childForceExpandHeight, m_childControlWidth,
                  m_childControlHeight)
};
} // namespace Engine
