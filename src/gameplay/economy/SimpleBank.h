#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <string_view>

namespace PXGameplay
{
// The player's coins: one 64-bit amount kept in the save store, announced after every change so that
// counters and buttons can follow it.
class SimpleBank : public PXCore::Utils::MonoSingleton<SimpleBank>
{
    ENGINE_TYPE(PXGameplay::SimpleBank, PXCore::Utils::MonoSingleton<SimpleBank>)

public:
    using LongDelegate = Engine::Delegate<void(int64_t)>;
    // The new amount, after every change and once at Init.
    static inline Engine::Event<int64_t> MoneyValueChanged;

    int64_t Money() const { return m_money; }
    // Loads the stored amount and announces it.
    void Init() override;
    // `context` names where the coins came from ("level_complete", "offline_earnings", "debug").
    void AddMoney(int64_t money, std::string_view context);
    void OverrideMoney(int64_t money);
    // False, and nothing changes, when the amount is below the cost.
    bool Purchase(int64_t cost);
    bool CanAfford(int64_t cost) const { return m_money >= cost; }

    static void SendMoneyValueChanged(int64_t newValue) { MoneyValueChanged.Send(newValue); }

private:
    void Store(int64_t money);

    int64_t m_money = 0;
};
} // namespace PXGameplay
