/*
 * Keeps a fixed set of cells in step with the ranking by running Refresh on each RankingChanged
 * notice. Each refresh rewrites every cell from the list, then decides whether the local player
 * needs the extra cell.
 */
#include "gameplay/kit/RealTimeRankingWidget.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "gameplay/kit/RankedPlayer.h"
#include "gameplay/kit/Ranking.h"
#include "gameplay/kit/RankingCell.h"

#include <cstdint>
#include <string>

namespace PXGameplay
{
void RealTimeRankingWidget::Awake()
{
    // The notice comes only after a sort, so the direct call fills the cells with the standings as
    // they are now.
    Ranking::RankingChanged.Add({this, &RealTimeRankingWidget::Refresh});
    Refresh();
}

void RealTimeRankingWidget::OnDestroy()
{
    // The event is static and outlives this widget, so a handler left in it would point to a
    // destroyed object.
    Ranking::RankingChanged.Remove({this, &RealTimeRankingWidget::Refresh});
}

void RealTimeRankingWidget::Refresh()
{
    const std::vector<RankedPlayer*>& ranking = Ranking::RankedPlayers();
    bool localPlayerShown = false;
    for (size_t i = 0; i < m_elements.size(); ++i)
    {
        RankingCell* cell = m_elements[i].Get();
        if (!cell)
            throw Engine::NullReferenceError("RealTimeRankingWidget: cell " + std::to_string(i) +
                                             " of m_elements is missing");
        // Cells beyond the end of the list are switched off.
        const bool used = i < ranking.size();
        cell->GameObject().SetActive(used);
        if (!used)
            continue;
        cell->Init(*ranking[i], static_cast<int32_t>(i));
        localPlayerShown = localPlayerShown || ranking[i]->IsLocalPlayer();
    }
    RankingCell* extra = m_extraElement.Get();
    if (!extra)
        return;
    // Only a registered local player below the fixed cells earns the extra cell; without one it would
    // show an empty or stale line.
    int32_t localBelow = -1;
    // With 3 cells and the local player at index 4, localBelow becomes 4 and the extra cell shows
    // place 5.
    for (size_t i = m_elements.size(); i < ranking.size(); ++i)
        if (ranking[i]->IsLocalPlayer())
            localBelow = static_cast<int32_t>(i);
    const bool showExtra = !localPlayerShown && localBelow >= 0;
    extra->GameObject().SetActive(showExtra);
    if (showExtra)
        extra->Init(*ranking[static_cast<size_t>(localBelow)], localBelow);
}
} // namespace PXGameplay
