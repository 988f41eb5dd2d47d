#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Engine
{
// Sizes its own rectangle to its minimum or preferred layout size per axis (keeping the anchors),
// so a panel grows with its texts or a scroll view's content with its rows.
class ContentSizeFitter : public Behaviour, public ILayoutSelfController
{
    ENGINE_TYPE(Engine::ContentSizeFitter, Engine::Behaviour)

public:
    enum class FitMode
    {
        Unconstrained,
        MinSize,
        PreferredSize
    };

    FitMode HorizontalFit() const { return m_horizontalFit; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return m_verticalFit; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { HandleSelfFittingAlongAxis(0); }
    void SetLayoutVertical() override { HandleSelfFittingAlongAxis(1); }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void SetDirty();
    void HandleSelfFittingAlongAxis(int axis);

    FitMode m_horizontalFit = FitMode::Unconstrained; // designer-set
    FitMode m_verticalFit = FitMode::Unconstrained;   // designer-set

public:
    ENGINE_FIELDS(m_horizontalFit, m_verticalFit)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::ContentSizeFitter::FitMode, "Unconstrained", "MinSize", "PreferredSize")
