#include "game/Autoplay.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/Chainsaw.h"
#include "game/GameManager.h"
#include "game/Sliceable.h"
#include "game/Stump.h"
#include "game/screens/StartScreen.h"

#include <cstdio>

namespace
{
constexpr int32_t LOOK_AT_START_SCREEN = 45; // frames a player looks before tapping
constexpr int32_t SHOW_REVEAL = 240;         // frames of the reveal before the run ends
constexpr float DRAG_STEP = 6.0f;            // pixels a frame the finger moves down between rings

Stump* FindStump()
{
    return Engine::Object::FindObjectOfType<Stump>().Get();
}
} // namespace

Autoplay::Autoplay() : m_firstFrame(Engine::Time::FrameCount())
{
    Engine::Application::SetInputSimulator(&m_input);
    const Engine::Vec2 screen = Engine::Application::GetPlatform().ScreenSize();
    m_finger = screen * 0.5f;
}

Autoplay::~Autoplay()
{
    Engine::Application::SetInputSimulator(nullptr);
}

void Autoplay::Observe()
{
    if (Stump* stump = FindStump())
    {
        m_slices = stump->SliceCount();
        m_slicesCut = stump->SliceIndex();
        int32_t released = 0;
        for (int32_t s = 0; s < stump->SliceCount(); ++s)
            if (Sliceable* slice = stump->GetSlice(s).Get())
                released += slice->ReleasedCount();
        m_piecesReleased = released;
        if (m_revealFrame < 0)
            if (Engine::Animator* animator = stump->GameObject().GetComponent<Engine::Animator>())
                if (animator->LayerCount() > 0 &&
                    animator->GetCurrentAnimatorStateInfo(0).IsName("TreeReveal"))
                    m_revealFrame = Engine::Time::FrameCount();
    }
}

void Autoplay::BeforeFrame()
{
    Observe();
    const int32_t frame = Engine::Time::FrameCount();
    if (frame - m_firstFrame >= MAX_FRAMES)
    {
        m_outOfFrames = true;
        return;
    }
    ++m_phaseFrames;
    auto enter = [this](Phase phase)
    {
        m_phase = phase;
        m_phaseFrames = 0;
    };
    auto press = [&]
    {
        m_input.Press(frame, 0, m_finger);
        m_down = true;
    };
    auto release = [&]
    {
        m_input.Release(frame, 0, m_finger);
        m_down = false;
    };

    Chainsaw* saw = nullptr;
    if (Engine::Ref<GameManager> manager = GameManager::Instance())
        saw = manager->Chainsaw().Get();

    switch (m_phase)
    {
    case Phase::WaitStartScreen:
    {
        StartScreen* start = Engine::Object::FindObjectOfType<StartScreen>().Get();
        if (!start || m_phaseFrames < LOOK_AT_START_SCREEN)
            return;
        Engine::Transform* button = start->Transform().Find("StartButton");
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(button))
        {
            Engine::Vec3 corners[4];
            rect->GetWorldCorners(corners);
            m_finger =
                Engine::Vec2{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        }
        press();
        enter(Phase::TapStart);
        return;
    }
    case Phase::TapStart:
        if (m_phaseFrames == 2)
        {
            release();
            m_finger = Engine::Application::GetPlatform().ScreenSize() * 0.5f;
            enter(Phase::WaitSaw);
        }
        return;
    case Phase::WaitSaw:
        if (m_revealFrame >= 0 || (saw && saw->Finished()))
        {
            enter(Phase::Reveal);
            return;
        }
        if (saw && saw->CanCut() && m_phaseFrames > 10)
        {
            press();
            enter(Phase::Cutting);
        }
        else if (saw && saw->InputEnabled())
            enter(Phase::Dragging);
        return;
    case Phase::Cutting:
        if (saw && !saw->CanCut())
        {
            release();
            enter(saw->InputEnabled() ? Phase::Dragging : Phase::WaitSaw);
        }
        return;
    case Phase::Dragging:
        if (!saw || !saw->InputEnabled())
        {
            if (m_down)
                release();
            enter(Phase::WaitSaw);
            return;
        }
        if (m_phaseFrames < 12)
            return; // a short pause between rings, as a player lifts and puts the finger back
        if (!m_down)
        {
            m_finger = Engine::Application::GetPlatform().ScreenSize() * 0.5f;
            press();
            return;
        }
        m_finger.y -= DRAG_STEP;
        m_input.Move(frame, 0, m_finger);
        return;
    case Phase::Reveal:
        if (m_revealFrame >= 0 && frame - m_revealFrame >= SHOW_REVEAL)
            enter(Phase::Done);
        return;
    case Phase::Done:
        return;
    }
}

std::string Autoplay::Summary() const
{
    char line[160];
    std::snprintf(
        line, sizeof(line),
        "{\"slices\": %d, \"slicesCut\": %d, \"piecesReleased\": %d, \"revealFrame\": %d, \"frames\": %d}",
        m_slices, m_slicesCut, m_piecesReleased, m_revealFrame, Engine::Time::FrameCount());
    return line;
}
