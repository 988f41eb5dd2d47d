/*
 * Start walks the ranking list once and makes a cell for each entry, passing the list index as its
 * position; nothing subscribes to RankingChanged, so later sorts do not reach these cells.
 */
#include "gameplay/kit/RankingWidget.h"

#include "engine/assets/Instantiate.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "gameplay/kit/RankedPlayer.h"
#include "gameplay/kit/Ranking.h"
#include "gameplay/kit/RankingCell.h"

#include <cstdint>
#include <vector>

namespace PXGameplay
{
void RankingWidget::Start()
{
    const std::vector<RankedPlayer*>& ranking = Ranking::RankedPlayers();
    for (size_t i = 0; i < ranking.size(); ++i)
    {
        RankingCell& cell = Engine::Instantiate(m_cellModel, &m_layout->Transform(), false);
        cell.Init(*ranking[i], static_cast<int32_t>(i));
    }
}
} // namespace PXGameplay
