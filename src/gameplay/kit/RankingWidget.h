#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class VerticalLayoutGroup;
}

namespace PXGameplay
{
class RankingCell;

// The standings as they are at the widget's first frame: one cell per ranked player, in order.
class RankingWidget : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::RankingWidget, Engine::Behaviour)

protected:
    void Start() override;

private:
    Engine::Ref<RankingCell> m_cellModel;              // designer-set
    Engine::Ref<Engine::VerticalLayoutGroup> m_layout; // designer-set
    ENGINE_FIELDS(m_cellModel, m_layout)
};
} // namespace PXGameplay
