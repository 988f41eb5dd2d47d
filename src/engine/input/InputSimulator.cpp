/*
 * Plays a script of input actions into an InputState. The building calls check their arguments and
 * pass an action to Add, which keeps the list sorted by frame; Apply then walks it with an index
 * that only Clear sets back. The target merely queues what it receives, so Apply has to run before
 * that state's BeginFrame for the actions to show in the same frame.
 */
#include "engine/input/InputSimulator.h"

#include <algorithm>
#include <stdexcept>

namespace Engine
{
namespace
{
void CheckFinger(int32_t finger)
{
    if (finger < 0 || finger >= InputState::MAX_FINGERS)
        throw std::out_of_range("InputSimulator: finger " + std::to_string(finger) + " is outside 0.." +
                                std::to_string(InputState::MAX_FINGERS - 1) + "; the action is not added");
}
} // namespace

InputSimulator& InputSimulator::Add(Action action)
{
    // Only the unfed tail is searched: an action added for a frame already fed goes out with the next Apply.
    const auto tail = m_actions.begin() + static_cast<std::ptrdiff_t>(m_next);
    // upper_bound lands after equal frames, which keeps the order of adding. With frames 3, 5, 5
    // waiting, a new 5 goes last and a 4 goes right after the 3.
    const auto at = std::upper_bound(tail, m_actions.end(), action.frame,
                                     [](int32_t frame, const Action& a) { return frame < a.frame; });
    m_actions.insert(at, std::move(action));
    return *this;
}

InputSimulator& InputSimulator::Press(int32_t frame, int32_t finger, Vec2 pos)
{
    CheckFinger(finger);
    return Add({frame, Kind::Press, finger, pos, {}});
}

InputSimulator& InputSimulator::Move(int32_t frame, int32_t finger, Vec2 pos)
{
    CheckFinger(finger);
    return Add({frame, Kind::Move, finger, pos, {}});
}

InputSimulator& InputSimulator::Release(int32_t frame, int32_t finger, Vec2 pos)
{
    CheckFinger(finger);
    return Add({frame, Kind::Release, finger, pos, {}});
}

InputSimulator& InputSimulator::Hold(int32_t startFrame, int32_t endFrame, int32_t finger, Vec2 pos)
{
    // Checked before Press, so a refused Hold leaves no press without its release.
    if (endFrame <= startFrame)
        throw std::invalid_argument("InputSimulator: Hold from frame " + std::to_string(startFrame) +
                                    " must end after it, not at " + std::to_string(endFrame) +
                                    "; the action is not added");
    Press(startFrame, finger, pos);
    return Release(endFrame, finger, pos);
}

InputSimulator& InputSimulator::Type(int32_t frame, const std::string& utf8)
{
    return Add({frame, Kind::Type, 0, Vec2(0.0f), utf8});
}

InputSimulator& InputSimulator::Back(int32_t frame)
{
    return Add({frame, Kind::Back, 0, Vec2(0.0f), {}});
}

void InputSimulator::Apply(int32_t frameIndex)
{
    // If Apply(4) is followed by Apply(7), the actions of frames 5, 6 and 7 are all fed now, in
    // that order.
    while (m_next < m_actions.size() && m_actions[m_next].frame <= frameIndex)
    {
        const Action& a = m_actions[m_next++];
        switch (a.kind)
        {
        case Kind::Press:
            m_target->PressButton(a.finger, a.position);
            break;
        case Kind::Move:
            m_target->MovePointer(a.position, a.finger);
            break;
        case Kind::Release:
            m_target->ReleaseButton(a.finger, a.position);
            break;
        case Kind::Type:
            m_target->AddText(a.text);
            break;
        case Kind::Back:
            m_target->PressBack();
            break;
        }
    }
}

void InputSimulator::Clear()
{
    // The index must return to 0 with the list, or Finished and Add would work from a position
    // past its end.
    m_actions.clear();
    m_next = 0;
}
} // namespace Engine
