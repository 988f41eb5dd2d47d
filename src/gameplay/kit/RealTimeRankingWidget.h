#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <utility>
#include <vector>

namespace PXGameplay
{
class RankingCell;

// The top of the standings in a fixed set of cells, refreshed on every ranking notice. A registered
// local player below the fixed cells is shown in the extra cell, with his place.
class RealTimeRankingWidget : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::RealTimeRankingWidget, Engine::Behaviour)

public:
    void Refresh();
    void SetCells(std::vector<Engine::Ref<RankingCell>> elements, Engine::Ref<RankingCell> extraElement)
    {
        m_elements = std::move(elements);
        m_extraElement = extraElement;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<RankingCell>> m_elements; // designer-set
    Engine::Ref<RankingCell> m_extraElement;          // designer-set, may be absent
    ENGINE_FIELDS(m_elements, m_extraElement)
};
} // namespace PXGameplay
