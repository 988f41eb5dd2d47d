#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <string>

namespace Engine
{
class Image;
class Text;
} // namespace Engine

namespace PXGameplay
{
class RankedPlayer;

// One line of a ranking: place, name and points, the local player's line and the first three places
// coloured apart.
class RankingCell : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::RankingCell, Engine::Behaviour)

public:
    // position is 0-based; the label shows it from 1.
    void Init(const RankedPlayer& player, int32_t position);

private:
    std::string m_pointsFormat = "{0}pts"; // designer-set
    std::string m_label; // reused for every refresh, so a refresh allocates nothing once it has grown
    Engine::Ref<Engine::Image> m_background;                       // designer-set
    Engine::Ref<Engine::Image> m_icon;                             // designer-set
    Engine::Ref<Engine::Text> m_nameText;                          // designer-set
    Engine::Ref<Engine::Text> m_pointsText;                        // designer-set, may be absent
    Engine::Ref<Engine::Text> m_positionText;                      // designer-set
    int32_t m_fontSizeChangePerPosition = 0;                       // designer-set
    bool m_colorLocalPlayerDifferent = false;                      // designer-set
    Engine::Color m_otherBackgroundColor = Engine::Color::Black(); // designer-set
    Engine::Color m_playeBackgroundrColor = Engine::Color::Gray(); // designer-set
    Engine::Color m_otherTextColor = Engine::Color::Black();       // designer-set
    Engine::Color m_playerTextColor = Engine::Color::Gray();       // designer-set
    bool m_colorWinningPositions = true;                           // designer-set
    Engine::Color m_firstColor = Engine::Color::Yellow();          // designer-set
    Engine::Color m_secondColor = Engine::Color::Gray();           // designer-set
    Engine::Color m_thirdColor = Engine::Color::Magenta();         // designer-set
    Engine::Color m_normalColor = Engine::Color::Black();          // designer-set
    ENGINE_FIELDS(m_pointsFormat, m_background, m_icon, m_nameText, m_pointsText, m_positionText,
                  m_fontSizeChangePerPosition, m_colorLocalPlayerDifferent, m_otherBackgroundColor,
                  m_playeBackgroundrColor, m_otherTextColor, m_playerTextColor, m_colorWinningPositions,
                  m_firstColor, m_secondColor, m_thirdColor, m_normalColor)
};
} // namespace PXGameplay
