#pragma once
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/math/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
// A script of finger actions by frame number, for tests and the autoplay. The frame loop calls Apply with
// the frame's index before the input state's BeginFrame; each action then shows up in that frame.
// Actions of one frame are fed in the order they were added. Finger-taking calls throw std::out_of_range
// for a finger outside 0..InputState::MAX_FINGERS-1.
class InputSimulator
{
public:
    explicit InputSimulator(InputState& target = Input::State()) : m_target(&target) {}

    InputSimulator& Press(int32_t frame, int32_t finger, Vec2 pos);
    InputSimulator& Move(int32_t frame, int32_t finger, Vec2 pos);
    InputSimulator& Release(int32_t frame, int32_t finger, Vec2 pos);
    // Press at startFrame and Release at endFrame: held in frames startFrame..endFrame-1, up in endFrame.
    // Throws std::invalid_argument unless endFrame > startFrame.
    InputSimulator& Hold(int32_t startFrame, int32_t endFrame, int32_t finger, Vec2 pos);
    InputSimulator& Type(int32_t frame, const std::string& utf8);
    InputSimulator& Back(int32_t frame);

    // Feeds every action due at or before frameIndex that has not been fed yet, so a skipped frame
    // number delays its actions instead of dropping them.
    void Apply(int32_t frameIndex);

    // No actions left to feed.
    bool Finished() const { return m_next == m_actions.size(); }
    void Clear();

private:
    enum class Kind
    {
        Press,
        Move,
        Release,
        Type,
        Back
    };
    struct Action
    {
        int32_t frame;
        Kind kind;
        int32_t finger;
        Vec2 position;
        std::string text;
    };

    InputSimulator& Add(Action action);

    InputState* m_target;
    std::vector<Action> m_actions; // sorted by frame, stable within a frame
    size_t m_next = 0;             // actions before this index have been fed
};
} // namespace Engine
