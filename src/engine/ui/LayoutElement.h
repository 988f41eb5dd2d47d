#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Engine
{
// Overrides the layout sizes of its object (priority 1, above graphics and groups); a negative value
// leaves that size to the other components. With ignore layout the object's group leaves it alone.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer
{
    ENGINE_TYPE(Engine::LayoutElement, Engine::Behaviour)

public:
    bool IgnoreLayout() const override { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore);
    float MinWidth() const override { return m_minWidth; }
    void SetMinWidth(float v);
    float MinHeight() const override { return m_minHeight; }
    void SetMinHeight(float v);
    float PreferredWidth() const override { return m_preferredWidth; }
    void SetPreferredWidth(float v);
    float PreferredHeight() const override { return m_preferredHeight; }
    void SetPreferredHeight(float v);
    float FlexibleWidth() const override { return m_flexibleWidth; }
    void SetFlexibleWidth(float v);
    float FlexibleHeight() const override { return m_flexibleHeight; }
    void SetFlexibleHeight(float v);
    int32_t LayoutPriority() const override { return m_layoutPriority; }
    void SetLayoutPriority(int32_t priority);

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnTransformParentChanged() override { SetDirty(); }

private:
    void SetDirty();

    bool m_ignoreLayout = false;     // designer-set
    float m_minWidth = -1.0f;        // designer-set
    float m_minHeight = -1.0f;       // designer-set
    float m_preferredWidth = -1.0f;  // designer-set
    float m_preferredHeight = -1.0f; // designer-set
    float m_flexibleWidth = -1.0f;   // designer-set
    float m_flexibleHeight = -1.0f;  // designer-set
    int32_t m_layoutPriority = 1;    // designer-set

public:
    ENGINE_FIELDS(m_ignoreLayout, m_minWidth, m_minHeight, m_preferredWidth, m_preferredHeight,
                  m_flexibleWidth, m_flexibleHeight, m_layoutPriority)
};
} // namespace Engine
