#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <vector>

namespace PXGameplay
{
class RankedPlayer;

// The match's standings: one list of every ranked player, sorted best first. Any number of point
// changes in a frame lead to one sort and one RankingChanged notice, after that frame's movement.
class Ranking : public PXCore::Utils::MonoSingleton<Ranking>
{
    ENGINE_TYPE(PXGameplay::Ranking, PXCore::Utils::MonoSingleton<Ranking>)

public:
    static inline Engine::Event<> RankingChanged;

    // Lists the player when not yet listed, then asks for a sort.
    static void RegisterElement(RankedPlayer& rankedElement);
    // Unlists the player; the order of the others stays valid, so there is no notice.
    static void DeregisterElement(RankedPlayer& rankedElement);
    static void ScoreChanged();
    static void SendRankingChangedEvent() { RankingChanged.Send(); }
    // Best first, as of the last sort. Players are unlisted before they are destroyed.
    static const std::vector<RankedPlayer*>& RankedPlayers() { return List(); }
    static void Clear() { List().clear(); }

    void Init() override {}
    // Negative when x ranks above y: more points, then the local player, then names in descending order.
    int32_t Compare(const RankedPlayer& x, const RankedPlayer& y) const;

protected:
    void LateUpdate() override;

private:
    static std::vector<RankedPlayer*>& List();

    bool m_scoreChanged = false;
};
} // namespace PXGameplay
