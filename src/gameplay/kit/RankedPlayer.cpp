/*
 * A change of points only marks the ranking for its next sort, so repeated changes in one frame
 * stay cheap; Init sets the points to 0 without marking it.
 */
#include "gameplay/kit/RankedPlayer.h"

#include "gameplay/kit/Ranking.h"

#include <utility>

namespace PXGameplay
{
void RankedPlayer::Init(std::string name, bool isLocalPlayer)
{
    m_name = std::move(name);
    m_isLocalPlayer = isLocalPlayer;
    m_points = 0;
}

void RankedPlayer::AddPoints(int32_t points)
{
    m_points += points;
    Ranking::ScoreChanged();
}

void RankedPlayer::SetPoints(int32_t points)
{
    m_points = points;
    Ranking::ScoreChanged();
}

void RankedPlayer::Awake()
{
    Ranking::RegisterElement(*this);
}

void RankedPlayer::OnDestroy()
{
    Ranking::DeregisterElement(*this);
}
} // namespace PXGameplay
