/*
 * Plays the game by itself: BeforeFrame runs a state machine that answers what is on screen with
 * the simulated touches of one finger and collects a summary line per finished level. The phases
 * lead from the start screen through cutting and dragging to the reveal and back, until the wanted
 * number of levels is done. The finger's place, whether it is down and the frames spent in the
 * phase carry over between calls, so BeforeFrame has to run once a frame.
 */
#include "game/Autoplay.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/Chainsaw.h"
#include "game/GameManager.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/screens/StartScreen.h"
#include "gameplay/cosmetics/PopUpCosmeticUnlock.h"
#include "gameplay/economy/OfflineEarningsPopUp.h"
#include "gameplay/economy/SimpleBank.h"

namespace
{
constexpr int32_t LOOK_AT_START_SCREEN = 45; // frames a player looks before tapping
constexpr int32_t SHOW_REVEAL = 240;         // frames of the reveal before the run ends
constexpr float DRAG_STEP = 6.0f;            // pixels a frame the finger moves down between rings
} // namespace

// The application is given the address of m_input, so the destructor has to withdraw it before
// that member goes away.
Autoplay::Autoplay(int32_t levels)
    : m_report(std::make_unique<PlayReport>()), m_levels(levels), m_firstFrame(Engine::Time::FrameCount())
{
    Engine::Application::SetInputSimulator(&m_input);
    const Engine::Vec2 screen = Engine::Application::GetPlatform().ScreenSize();
    m_finger = screen * 0.5f;
}

Autoplay::~Autoplay()
{
    Engine::Application::SetInputSimulator(nullptr);
}

// Aims at the middle, the mean of two opposite corners: (100, 200) and (300, 260) give (200, 230).
// For null or a transform without a rectangle the finger stays where it was, so callers can pass
// the result of Find unchecked.
void Autoplay::AimAt(Engine::Transform* control)
{
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(control))
    {
        Engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        m_finger = Engine::Vec2{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
}

std::vector<std::string> Autoplay::Lines() const
{
    std::vector<std::string> lines = m_lines;
    // An unfinished level gets its line too, so a run that stops early shows how far it came.
    // m_lines is left as it is, so the call can be repeated.
    if (m_levelsDone < m_levels)
        lines.push_back(m_report->Summary());
    return lines;
}

void Autoplay::BeforeFrame()
{
    m_report->Observe();
    const int32_t frame = Engine::Time::FrameCount();
    // The budget is per level, because TapStart moves m_firstFrame for each level after the first.
    if (frame - m_firstFrame >= MAX_FRAMES)
    {
        m_outOfFrames = true;
        return;
    }
    // Raised before the switch, while enter sets 0, so a phase sees 1 on its first frame. A press
    // that enters a phase and a release at count 2 are thus two frames apart.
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
        // The coins earned while away come first, as a player takes them before playing.
        if (PXGameplay::OfflineEarningsPopUp::IsShowing())
        {
            if (auto* popUp = Engine::Object::FindObjectOfType<PXGameplay::OfflineEarningsPopUp>().Get())
            {
                if (Engine::Transform* panel = popUp->Transform().Find("Panel"))
                    AimAt(panel->Find("ContinueButton"));
                press();
                enter(Phase::TapContinue);
            }
            return;
        }
        AimAt(start->Transform().Find("StartButton"));
        press();
        enter(Phase::TapStart);
        return;
    }
    // Once the pop-up has gone, the start-screen phase begins anew, so its full 45 frames pass
    // again before the start button is tapped.
    case Phase::TapContinue:
        if (m_phaseFrames == 2)
            release();
        else if (m_phaseFrames > 2 && !PXGameplay::OfflineEarningsPopUp::IsShowing())
            enter(Phase::WaitStartScreen);
        return;
    case Phase::TapStart:
        if (m_phaseFrames == 1 && m_levelsDone > 0)
        {
            // A new level's line counts from here: the last level's stage has gone by now.
            m_report = std::make_unique<PlayReport>();
            m_firstFrame = frame;
        }
        if (m_phaseFrames == 2)
        {
            release();
            m_finger = Engine::Application::GetPlatform().ScreenSize() * 0.5f;
            enter(Phase::WaitSaw);
        }
        return;
    case Phase::WaitSaw:
        // Tested before the saw's other states, so the end of a level wins over another cut or
        // drag.
        if (m_report->RevealReached() || (saw && saw->Finished()))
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
        // The finger stays down for as long as the saw can cut.
        if (saw && !saw->CanCut())
        {
            release();
            enter(saw->InputEnabled() ? Phase::Dragging : Phase::WaitSaw);
        }
        return;
    case Phase::Dragging:
        // Losing input ends the drag at any point; WaitSaw then chooses between another cut,
        // another drag and the reveal.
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
        // Screen y grows upwards, so subtracting moves the finger down: ten frames make 60 pixels.
        m_finger.y -= DRAG_STEP;
        m_input.Move(frame, 0, m_finger);
        return;
    case Phase::Reveal:
        // A pop-up that never closes does not hold the run for ever.
        if (frame - m_report->RevealFrame() < SHOW_REVEAL * 4 && TapUnlockPopUp(frame))
            return;
        // Comes into play when no pop-up needs handling or 240 * 4 = 960 frames have passed since
        // the reveal.
        if (m_report->RevealReached() && frame - m_report->RevealFrame() >= SHOW_REVEAL)
        {
            m_lines.push_back(m_report->Summary());
            ++m_levelsDone;
            enter(m_levelsDone == m_levels ? Phase::Done : Phase::TapNextLevel);
        }
        return;
    case Phase::TapNextLevel:
        // The level-complete screen's button goes back to the start screen over the next level's stage.
        if (m_phaseFrames == 1)
        {
            LevelCompleteScreen* screen = Engine::Object::FindObjectOfType<LevelCompleteScreen>().Get();
            Engine::Transform* button = screen ? screen->Transform().Find("Card") : nullptr;
            if (button)
                AimAt(button->Find("Button"));
            press();
        }
        else if (m_phaseFrames == 3)
        {
            release();
            enter(Phase::WaitStartScreen);
        }
        return;
    case Phase::Done:
        return;
    }
}

// Returns true while the pop-up still needs frames, which holds back the end of the level. Seen at
// frame 1000, it is pressed at 1045 and let go by the next call, at 1046.
bool Autoplay::TapUnlockPopUp(int32_t frame)
{
    if (m_down)
    {
        m_input.Release(frame, 0, m_finger);
        m_down = false;
        return true;
    }
    PXGameplay::PopUpCosmeticUnlock* popUp =
        Engine::Object::FindObjectOfType<PXGameplay::PopUpCosmeticUnlock>().Get();
    if (!popUp)
        return false;
    if (m_unlockSeenFrame < 0)
        m_unlockSeenFrame = frame;
    if (frame - m_unlockSeenFrame < LOOK_AT_START_SCREEN)
        return true; // a player looks at the new saw before closing
    if (Engine::Transform* button = popUp->Transform().Find("Panel/CloseButton"))
    {
        AimAt(button);
        m_input.Press(frame, 0, m_finger);
        m_down = true;
    }
    // Forgotten after the tap, so a pop-up that is still open gets another 45 frames and another
    // tap.
    m_unlockSeenFrame = -1;
    return true;
}
