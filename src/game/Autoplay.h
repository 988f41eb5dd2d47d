#pragma once
#include "engine/input/InputSimulator.h"
#include "engine/math/Types.h"
#include "game/PlayReport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Transform;
}

// A scripted finger that plays the whole game through the engine's input simulator only: it taps the
// start button, holds to cut each ring, and between rings drags down until the saw touches the next
// one; for several levels it then taps the level-complete screen's button and plays the next level
// from the start screen. It reads the game's state to know what a player would see, never to change it.
class Autoplay
{
public:
    explicit Autoplay(int32_t levels = 1);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Before each frame: feeds the finger's actions for the coming frame.
    void BeforeFrame();
    // A full play takes about 3,000 frames at 60 frames per second; a level that takes ten times as
    // long is stuck (or its frames are too long for the game to work), so the autoplay gives up.
    static constexpr int32_t MAX_FRAMES = 30000;

    // Every level's reveal was reached and shown for a while, or the autoplay gave up.
    bool Done() const { return m_phase == Phase::Done || m_outOfFrames; }
    bool OutOfFrames() const { return m_outOfFrames; }
    // Every level asked for reached its reveal.
    bool RevealReached() const { return m_levelsDone == m_levels; }
    // The level being played (or the last one, once done).
    const PlayReport& Report() const { return *m_report; }
    // One JSON line a level played: each finished level's, then the unfinished one's, if any.
    std::vector<std::string> Lines() const;

private:
    enum class Phase
    {
        WaitStartScreen,
        TapContinue,
        TapStart,
        WaitSaw,
        Cutting,
        Dragging,
        Reveal,
        TapNextLevel,
        Done,
    };
    // Puts the finger on the middle of a UI control.
    void AimAt(Engine::Transform* control);
    // Closes the skin unlock pop-up as a finger would, once it has been seen; true while it is busy.
    bool TapUnlockPopUp(int32_t frame);

    Engine::InputSimulator m_input;
    Phase m_phase = Phase::WaitStartScreen;
    int32_t m_phaseFrames = 0;
    Engine::Vec2 m_finger{360.0f, 640.0f};
    bool m_down = false;
    std::unique_ptr<PlayReport> m_report;
    std::vector<std::string> m_lines; // the finished levels' lines
    int32_t m_levels = 1;
    int32_t m_levelsDone = 0;
    int32_t m_unlockSeenFrame = -1;
    int32_t m_firstFrame = 0; // the frame count when this play began (a process may play many)
    bool m_outOfFrames = false;
};
