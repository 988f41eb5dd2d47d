/*
 * Keeps the balance in memory and in the save store in step. Additions, overrides and successful
 * purchases go through Store, which saves, updates m_money and then announces, so a listener that
 * reads Money() gets the new amount.
 */
#include "gameplay/economy/SimpleBank.h"

#include "core/Pellix.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "gameplay/economy/Saturating.h"

namespace PXGameplay
{
void SimpleBank::Init()
{
    m_money = Pellix::GetLong(BucketGameplaySubmodule::SIMPLE_BANK_MONEY, 0);
    SendMoneyValueChanged(m_money);
}

void SimpleBank::AddMoney(int64_t money, std::string_view)
{
    Store(Saturating::Add(m_money, money));
}

void SimpleBank::OverrideMoney(int64_t money)
{
    Store(money);
}

bool SimpleBank::Purchase(int64_t cost)
{
    // A cost equal to the balance is accepted and leaves 0.
    if (m_money < cost)
        return false;
    Store(Saturating::Subtract(m_money, cost));
    return true;
}

void SimpleBank::Store(int64_t money)
{
    Pellix::SetLong(BucketGameplaySubmodule::SIMPLE_BANK_MONEY, money);
    m_money = money;
    SendMoneyValueChanged(m_money);
}
} // namespace PXGameplay
