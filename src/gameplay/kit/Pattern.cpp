#include "gameplay/kit/Pattern.h"

#include "engine/core/GameObject.h"
#include "gameplay/kit/PatternMovement.h"

#include <algorithm>

namespace PXGameplay
{
void Pattern::Awake()
{
    // Movements added to the object later adopt themselves in their own Awake.
    for (PatternMovement* movement : GameObject().GetComponents<PatternMovement>())
        Internal_Adopt(*movement);
}

void Pattern::Internal_Adopt(PatternMovement& movement)
{
    const bool known =
        std::any_of(m_movements.begin(), m_movements.end(),
                    [&](const Engine::Ref<PatternMovement>& m) { return m.Get() == &movement; });
    if (!known)
        m_movements.push_back(&movement);
    movement.Internal_PutUnderPattern();
}

void Pattern::Start()
{
    if (m_playOnStart)
        PlayNext();
}

void Pattern::StopPattern()
{
    if (m_current >= 0 && m_current < static_cast<int32_t>(m_movements.size()))
        if (PatternMovement* movement = m_movements[static_cast<size_t>(m_current)].Get())
            movement->Stop(false);
}

void Pattern::Advance()
{
    const int32_t count = static_cast<int32_t>(m_movements.size());
    m_current += m_backWards ? -1 : 1;
    if (m_backWards && m_current < 0)
    {
        m_current = 0;
        m_backWards = false;
    }
    else if (!m_backWards && m_current >= count)
    {
        if (m_pingpong)
        {
            m_backWards = true;
            m_current = count - 1;
        }
        else
            m_current = 0;
    }
}

void Pattern::PlayNext()
{
    Advance();
    Play();
}

void Pattern::Play()
{
    if (m_movements.empty())
        return;
    // Skipping is a loop, not a call chain: a long carried time over short movements would otherwise
    // go as deep as the number of movements it skips.
    for (;;)
    {
        if (m_current < 0 || m_current >= static_cast<int32_t>(m_movements.size()))
            Advance();
        PatternMovement* movement = m_movements[static_cast<size_t>(m_current)].Get();
        if (!movement)
            return; // destroyed with its object
        const float duration = movement->Duration();
        // A movement of no length is played, never skipped: skipping it takes no time off the carried
        // time, so a chain of them would skip round for ever. Played, it ends at its next step, once a
        // frame.
        if (duration > 0.0f && m_timeOffset < 0.0f)
        {
            m_timeOffset += duration;
            m_current -= 1;
            Advance();
            continue;
        }
        if (duration > 0.0f && m_timeOffset >= duration)
        {
            m_timeOffset -= duration;
            Advance();
            continue;
        }
        if (duration <= 0.0f)
            m_timeOffset = std::max(m_timeOffset, 0.0f);
        const PatternMovement::Callback finished{this, &Pattern::OnMovementFinished};
        if (m_backWards)
            movement->PlayBackwards(finished, m_timeOffset, m_speedMultiplier);
        else
            movement->Play(finished, m_timeOffset, m_speedMultiplier);
        return;
    }
}

void Pattern::OnMovementFinished(float leftover)
{
    m_timeOffset = leftover;
    PlayNext();
}
} // namespace PXGameplay
