#include "gameplay/economy/OfflineEarningsPopUp.h"

#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "gameplay/economy/Saturating.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/economy/UpgradeManager.h"

#include <algorithm>

namespace PXGameplay
{
void OfflineEarningsPopUp::Awake()
{
    s_isShowing = true;
}

void OfflineEarningsPopUp::OnDestroy()
{
    // A pop-up that goes without its continue button (its scene unloaded) must not keep every later
    // check from offering the earnings; its stamp is untouched, so they are still owed.
    s_isShowing = false;
    PopUpBase::OnDestroy();
}

void OfflineEarningsPopUp::Configure(int64_t time, float earningsPerMinute)
{
    const int64_t minutes = std::max<int64_t>(time, 0) / 60;
    const int64_t rate = std::max<int64_t>(Saturating::RoundHalfToEven(earningsPerMinute), 0);
    m_amount = Saturating::Multiply(rate, minutes);
    if (Engine::Text* label = m_amountUI.Get())
        label->SetText(m_symbol +
                       Engine::Format::Number(m_amount, m_earnedAmountFormat, Engine::Culture::Current()));
    s_isShowing = true;
}

void OfflineEarningsPopUp::OnContinueButtonPressed()
{
    if (m_paid)
        return;
    m_paid = true;
    UpgradeManager::Instance()->ResetOfflineTime();
    SimpleBank::Instance()->AddMoney(m_amount, "offline_earnings");
    Close();
    s_isShowing = false;
}
} // namespace PXGameplay
