#pragma once
#include "engine/core/Ref.h"
#include "gameplay/progress/RollingCounter.h"

#include <cstdint>
#include <string>

namespace Engine
{
class Text;
}

namespace PXGameplay
{
// The bank's coins, rolling to each new amount. The number is written plainly, with no grouping.
class CoinWidget : public RollingCounter
{
    ENGINE_TYPE(PXGameplay::CoinWidget, PXGameplay::RollingCounter)

public:
    void HandleMoneyEarned(int64_t newAmmount);
    // Jumps to the bank's amount.
    void SetMoney();
    void SetMoneyText();

    // For rigs built in code (set before the counter starts).
    void SetLabel(Engine::Ref<Engine::Text> currentMoney) { m_currentMoney = currentMoney; }

protected:
    // The bank announces its amount from Init on, so the counter joins at its first start.
    void Start() override;
    void OnDestroy() override;
    void RefreshLabel() override { SetMoneyText(); }

private:
    Engine::Ref<Engine::Text> m_currentMoney; // designer-set
    std::string m_currencyPrefix;             // designer-set
    std::string m_currencySuffix;             // designer-set
    bool m_listening = false;
    ENGINE_FIELDS(m_currentMoney, m_currencyPrefix, m_currencySuffix)
};
} // namespace PXGameplay
