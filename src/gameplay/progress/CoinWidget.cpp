/*
 * Feeds the bank's money into the rolling counter and writes the rolled amount between a prefix
 * and a suffix. Bank events animate, SetMoney jumps, and both reach the label through
 * RefreshLabel.
 */
#include "gameplay/progress/CoinWidget.h"

#include "engine/ui/Text.h"
#include "gameplay/economy/SimpleBank.h"

namespace PXGameplay
{
void CoinWidget::Start()
{
    SimpleBank::MoneyValueChanged.Add({this, &CoinWidget::HandleMoneyEarned});
    m_listening = true;
    BeginRolling(SimpleBank::Instance()->Money());
}

void CoinWidget::OnDestroy()
{
    // Still false if the object goes before its Start, where the listener is added.
    if (m_listening)
        SimpleBank::MoneyValueChanged.Remove({this, &CoinWidget::HandleMoneyEarned});
    m_listening = false;
}

void CoinWidget::HandleMoneyEarned(int64_t newAmmount)
{
    SetValue(newAmmount, true);
}

void CoinWidget::SetMoney()
{
    SetValue(SimpleBank::Instance()->Money(), false);
}

void CoinWidget::SetMoneyText()
{
    Engine::Text* label = m_currentMoney.Get();
    if (!label)
        return;
    m_text.Clear().Append(m_currencyPrefix).AppendNumber(ShownValue()).Append(m_currencySuffix);
    m_text.WriteTo(*label);
}
} // namespace PXGameplay
