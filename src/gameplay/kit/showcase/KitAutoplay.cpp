/*
 * Times the showcase run and reports its outcome. BeforeFrame sets m_done once enough play time
 * has passed; Succeeded and Summary then look up the scene's KitShowcase and read its counters. A
 * missing showcase counts as failure and yields zeros and an empty file name in the summary.
 */
#include "gameplay/kit/showcase/KitAutoplay.h"

#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "gameplay/kit/OnScreenIndicators.h"
#include "gameplay/kit/Ranking.h"
#include "gameplay/kit/showcase/KitShowcase.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace PXGameplay
{
bool KitAutoplay::SceneIsKit()
{
    return static_cast<bool>(Engine::Object::FindObjectOfType<KitShowcase>());
}

void KitAutoplay::BeforeFrame()
{
    // Stays set once reached, even if the time since level load starts over with another scene.
    m_done = m_done || Engine::Time::TimeSinceLevelLoad() >= PLAY_SECONDS;
}

bool KitAutoplay::Succeeded() const
{
    const Engine::Ref<KitShowcase> showcase = Engine::Object::FindObjectOfType<KitShowcase>();
    // KitShowcase fills in the name when the first lap ends, so a run too short to finish a lap
    // does not succeed.
    return showcase && !showcase->GhostFile().empty();
}

std::string KitAutoplay::Summary() const
{
    const Engine::Ref<KitShowcase> showcase = Engine::Object::FindObjectOfType<KitShowcase>();
    const std::string file = showcase ? showcase->GhostFile() : std::string();
    const Engine::Ref<OnScreenIndicators> indicators = OnScreenIndicators::CurrentInstance();
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.4f", showcase ? showcase->MaxAgentSpeed() : 0.0f);
    // Only the file name goes through the JSON library, which quotes and escapes it; the other
    // values are plain numbers.
    return "{\"agents\": " + std::to_string(showcase ? showcase->Agents() : 0) +
           ", \"ghostFrames\": " + std::to_string(showcase ? showcase->GhostFrames() : 0) +
           ", \"ghostFile\": " + nlohmann::json(file).dump() + ", \"maxAgentSpeed\": " + speed +
           ", \"rankedPlayers\": " + std::to_string(Ranking::RankedPlayers().size()) +
           ", \"indicatorsShown\": " + std::to_string(indicators ? indicators->ShownIndicators() : 0) + "}";
}
} // namespace PXGameplay
