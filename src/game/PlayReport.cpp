#include "game/PlayReport.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "game/Sliceable.h"
#include "game/Stump.h"

#include <algorithm>
#include <cstdio>

void PlayReport::Observe()
{
    Stump* stump = Engine::Object::FindObjectOfType<Stump>().Get();
    if (!stump)
        return;
    m_slices = stump->SliceCount();
    m_slicesCut = std::max(m_slicesCut, stump->SliceIndex());
    int32_t released = 0;
    for (int32_t s = 0; s < stump->SliceCount(); ++s)
        if (Sliceable* slice = stump->GetSlice(s).Get())
            released += slice->ReleasedCount();
    m_piecesReleased = std::max(m_piecesReleased, released);
    if (m_revealFrame < 0)
        if (Engine::Animator* animator = stump->GameObject().GetComponent<Engine::Animator>())
            if (animator->LayerCount() > 0 && animator->GetCurrentAnimatorStateInfo(0).IsName("TreeReveal"))
                m_revealFrame = Engine::Time::FrameCount();
}

std::string PlayReport::Summary() const
{
    char line[160];
    std::snprintf(
        line, sizeof(line),
        "{\"slices\": %d, \"slicesCut\": %d, \"piecesReleased\": %d, \"revealFrame\": %d, \"frames\": %d}",
        m_slices, m_slicesCut, m_piecesReleased, m_revealFrame, Engine::Time::FrameCount());
    return line;
}
