#include "gameplay/kit/RankingCell.h"

#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/kit/RankedPlayer.h"

#include <string>

namespace PXGameplay
{
void RankingCell::Init(const RankedPlayer& player, int32_t position)
{
    Engine::Text& nameText = *m_nameText;
    nameText.SetText(player.Name());
    if (Engine::Text* pointsText = m_pointsText.Get())
        pointsText->SetText(Engine::Format::String(m_pointsFormat, std::to_string(player.Points())));
    if (m_colorLocalPlayerDifferent)
    {
        m_background->SetColor(player.IsLocalPlayer() ? m_playeBackgroundrColor : m_otherBackgroundColor);
        nameText.SetColor(player.IsLocalPlayer() ? m_playerTextColor : m_otherTextColor);
    }
    m_positionText->SetText(std::to_string(position + 1));
    nameText.SetResizeTextMaxSize(nameText.FontSize() - position * m_fontSizeChangePerPosition);
    if (m_colorWinningPositions)
    {
        const Engine::Color* winning[] = {&m_firstColor, &m_secondColor, &m_thirdColor};
        m_icon->SetColor(position >= 0 && position < 3 ? *winning[position] : m_normalColor);
    }
}
} // namespace PXGameplay
