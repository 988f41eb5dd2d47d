#include "gameplay/kit/Ranking.h"

#include "gameplay/kit/RankedPlayer.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace PXGameplay
{
namespace
{
// Letters compare without their case first, as a reader orders names; text that differs only in case
// (or outside the Latin letters) falls back to the order of its bytes, which keeps the order total.
int32_t CompareNames(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
    {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int ordinal = a.compare(b);
    return ordinal < 0 ? -1 : (ordinal > 0 ? 1 : 0);
}
} // namespace

std::vector<RankedPlayer*>& Ranking::List()
{
    static std::vector<RankedPlayer*> s_ranking;
    return s_ranking;
}

void Ranking::RegisterElement(RankedPlayer& rankedElement)
{
    std::vector<RankedPlayer*>& ranking = List();
    if (std::find(ranking.begin(), ranking.end(), &rankedElement) == ranking.end())
        ranking.push_back(&rankedElement);
    ScoreChanged();
}

void Ranking::DeregisterElement(RankedPlayer& rankedElement)
{
    std::vector<RankedPlayer*>& ranking = List();
    const auto found = std::find(ranking.begin(), ranking.end(), &rankedElement);
    if (found != ranking.end())
        ranking.erase(found);
}

void Ranking::ScoreChanged()
{
    // While the app quits there is no ranking left to sort.
    if (const Engine::Ref<Ranking> ranking = Instance())
        ranking->m_scoreChanged = true;
}

int32_t Ranking::Compare(const RankedPlayer& x, const RankedPlayer& y) const
{
    if (x.Points() != y.Points())
        return x.Points() > y.Points() ? -1 : 1;
    if (&x == &y)
        return 0;
    // Two local players (never in a real match) fall through to their names, so the order stays
    // a strict one for the sort.
    if (x.IsLocalPlayer() != y.IsLocalPlayer())
        return x.IsLocalPlayer() ? -1 : 1;
    return CompareNames(y.Name(), x.Name());
}

void Ranking::LateUpdate()
{
    if (!m_scoreChanged)
        return;
    std::vector<RankedPlayer*>& ranking = List();
    std::sort(ranking.begin(), ranking.end(),
              [this](const RankedPlayer* x, const RankedPlayer* y) { return Compare(*x, *y) < 0; });
    m_scoreChanged = false;
    SendRankingChangedEvent();
}
} // namespace PXGameplay
