#pragma once
#include <string>

namespace PXGameplay
{
// The showcase's unattended run: 20 s of play, then one JSON line of what the kit did.
class KitAutoplay
{
public:
    static constexpr double PLAY_SECONDS = 20.0;

    // Whether the active scene is the kit's showcase.
    static bool SceneIsKit();
    void BeforeFrame();
    bool Done() const { return m_done; }
    // {"agents": N, "ghostFrames": F, "ghostFile": "<name>", "maxAgentSpeed": V, "rankedPlayers": P,
    //  "indicatorsShown": I} (I: indicators visible at the end)
    std::string Summary() const;
    // The run saved its ghost.
    bool Succeeded() const;

private:
    bool m_done = false;
};
} // namespace PXGameplay
