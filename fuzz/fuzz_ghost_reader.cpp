// The ghost file reader on any bytes: it reads a ghost or refuses the file with a reason, never
// crashes; a ghost it read writes back to bytes that read back to the same ghost.
#include "gameplay/kit/GhostManager.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

using PXGameplay::GhostData;
using PXGameplay::GhostManager;

namespace
{
bool SameGhost(const GhostData& a, const GhostData& b)
{
    return a.m_recordingTime == b.m_recordingTime && a.m_frameRate == b.m_frameRate && a.m_frames == b.m_frames;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem;
    const std::optional<GhostData> ghost = GhostManager::Decode(std::span(data, size), problem);
    if (!ghost)
    {
        if (problem.empty())
            std::abort(); // a refusal names its reason
        return 0;
    }
    const std::vector<uint8_t> written = GhostManager::Encode(*ghost);
    if (written.size() != GhostManager::HEADER_BYTES + ghost->m_frames.size() * GhostManager::FRAME_SIZE * 4)
        std::abort();
    const std::optional<GhostData> again = GhostManager::Decode(written, problem);
    if (!again || !SameGhost(*ghost, *again))
        std::abort(); // what the writer wrote, the reader must read back the same
    return 0;
}
