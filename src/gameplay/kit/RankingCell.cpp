/*
 * Fills one ranking line from a player and a 0-based position, and can be run again on the same
 * cell at each refresh. Numbers are written into small stack buffers, and the two colour switches
 * decide whether the background, name and icon colours are touched at all.
 */
#include "gameplay/kit/RankingCell.h"

#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/kit/RankedPlayer.h"

#include <charconv>
#include <string>

namespace PXGameplay
{
void RankingCell::Init(const RankedPlayer& player, int32_t position)
{
    Engine::Text& nameText = *m_nameText;
    nameText.AssignText(player.Name());
    if (Engine::Text* pointsText = m_pointsText.Get())
    {
        // The points format's "{0}" filled in place: the cell refreshes whenever the ranking changes.
        char digits[24];
        const auto [end, error] = std::to_chars(digits, digits + sizeof(digits), player.Points());
        const std::string_view number(digits, error == std::errc{} ? static_cast<size_t>(end - digits) : 0);
        // With "{0}pts" and 25 points the label becomes "25pts". Only a format without a plain
        // "{0}" takes the slower general formatter.
        const size_t slot = m_pointsFormat.find("{0}");
        m_label.clear();
        if (slot == std::string::npos)
            m_label.append(Engine::Format::String(m_pointsFormat, std::string(number)));
        else
            m_label.append(m_pointsFormat, 0, slot).append(number).append(m_pointsFormat, slot + 3);
        pointsText->AssignText(m_label);
    }
    if (m_colorLocalPlayerDifferent)
    {
        m_background->SetColor(player.IsLocalPlayer() ? m_playeBackgroundrColor : m_otherBackgroundColor);
        nameText.SetColor(player.IsLocalPlayer() ? m_playerTextColor : m_otherTextColor);
    }
    // Twelve characters hold any int32_t, since the longest, -2147483648, takes eleven.
    char positionDigits[12];
    const auto [positionEnd, positionError] =
        std::to_chars(positionDigits, positionDigits + sizeof(positionDigits), position + 1);
    m_positionText->AssignText(std::string_view(
        positionDigits,
        positionError == std::errc{} ? static_cast<size_t>(positionEnd - positionDigits) : 0));
    // Lower places get a smaller cap: font size 40 with a change of 2 gives 34 at position 3.
    nameText.SetResizeTextMaxSize(nameText.FontSize() - position * m_fontSizeChangePerPosition);
    if (m_colorWinningPositions)
    {
        const Engine::Color* winning[] = {&m_firstColor, &m_secondColor, &m_thirdColor};
        // The range check guards the array index; positions from 3 on take the normal colour.
        m_icon->SetColor(position >= 0 && position < 3 ? *winning[position] : m_normalColor);
    }
}
} // namespace PXGameplay
