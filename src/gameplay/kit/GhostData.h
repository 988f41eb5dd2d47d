#pragma once
#include "gameplay/kit/Frame.h"

#include <string>
#include <vector>

namespace PXGameplay
{
// A recorded run: its frames sampled at a fixed rate, as saved to and read from a ghost file.
struct GhostData
{
    std::string m_fileName;
    float m_recordingTime = 0.0f; // seconds
    float m_frameRate = 0.0f;     // frames per second
    std::vector<Frame> m_frames;
    float m_deltaTime = 0.0f; // not used
};
} // namespace PXGameplay
