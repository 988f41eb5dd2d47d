#pragma once
#include <cstdint>

// The game's own audio channels after the framework's Master, Music and SFX: the fourth and fifth
// groups of the game's mixer.
struct ProjectAudioChannels
{
    static constexpr int32_t CHANNEL_EXAMPLE = 3;
    static constexpr int32_t CHANNEL_EXAMPLE2 = 4;
};
