#include "game/PlayReport.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "game/Sliceable.h"
#include "game/Stump.h"
#include "gameplay/economy/OfflineEarningsPopUp.h"
#include "gameplay/economy/SimpleBank.h"

#include <algorithm>
#include <cstdio>

namespace
{
int64_t BankMoney()
{
    const Engine::Ref<PXGameplay::SimpleBank> bank = PXGameplay::SimpleBank::Instance();
    return bank ? bank->Money() : 0;
}
} // namespace

void PlayReport::Observe()
{
    ObserveOfflineEarnings();
    Stump* stump = Engine::Object::FindObjectOfType<Stump>().Get();
    if (!stump)
        return;
    m_slices = stump->SliceCount();
    m_slicesCut = std::max(m_slicesCut, stump->SliceIndex());
    int32_t released = 0;
    for (int32_t s = 0; s < stump->SliceCount(); ++s)
        if (Sliceable* slice = stump->GetSlice(s).Get())
            released += slice->ReleasedCount();
    m_piecesReleased = std::max(m_piecesReleased, released);
    if (m_revealFrame < 0)
        if (Engine::Animator* animator = stump->GameObject().GetComponent<Engine::Animator>())
            if (animator->LayerCount() > 0 && animator->GetCurrentAnimatorStateInfo(0).IsName("TreeReveal"))
                m_revealFrame = Engine::Time::FrameCount();
}

// Counted as paid once the pop-up has gone and the bank holds at least its amount more than when it
// opened (a pop-up destroyed with its scene pays nothing).
void PlayReport::ObserveOfflineEarnings()
{
    if (PXGameplay::OfflineEarningsPopUp::IsShowing())
    {
        if (m_offlineEarningsOffered == 0)
            if (auto* popUp = Engine::Object::FindObjectOfType<PXGameplay::OfflineEarningsPopUp>().Get())
            {
                m_offlineEarningsOffered = popUp->Amount();
                m_moneyWhenOffered = BankMoney();
            }
        return;
    }
    if (m_offlineEarningsOffered > 0 && BankMoney() - m_moneyWhenOffered >= m_offlineEarningsOffered)
        m_offlineEarningsPaid += m_offlineEarningsOffered;
    m_offlineEarningsOffered = 0;
}

std::string PlayReport::Summary() const
{
    char line[256];
    std::snprintf(line, sizeof(line),
                  "{\"slices\": %d, \"slicesCut\": %d, \"piecesReleased\": %d, \"revealFrame\": %d, \"frames\": %d, "
                  "\"coins\": %lld, \"offlineEarningsPaid\": %lld}",
                  m_slices, m_slicesCut, m_piecesReleased, m_revealFrame, Engine::Time::FrameCount(),
                  static_cast<long long>(BankMoney()), static_cast<long long>(m_offlineEarningsPaid));
    return line;
}
