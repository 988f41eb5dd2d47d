/*
 * Keeps a text in step with the bank's money, from Awake until the label is destroyed.
 */
#include "game/screens/CoinLabel.h"

#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "gameplay/economy/SimpleBank.h"

void CoinLabel::Awake()
{
    PXGameplay::SimpleBank::MoneyValueChanged.Add({this, &CoinLabel::Show});
    m_listening = true;
    // The event reports only later changes, so the amount already held is shown here.
    Show(PXGameplay::SimpleBank::Instance()->Money());
}

void CoinLabel::OnDestroy()
{
    if (m_listening)
        PXGameplay::SimpleBank::MoneyValueChanged.Remove({this, &CoinLabel::Show});
    m_listening = false;
}

void CoinLabel::Show(int64_t money)
{
    if (Engine::Text* text = m_amount.Get())
        text->SetText(Engine::Format::Number(money, AMOUNT_FORMAT, Engine::Culture::Current()));
}
