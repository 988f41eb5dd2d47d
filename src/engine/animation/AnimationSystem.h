#pragma once
#include "engine/core/Application.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Animator;
class Timeline;
class VideoPlayer;

// The animation phase of the frame loop: advances every enabled animator, timeline and video player
// with the frame's time.
class AnimationSystem final : public EngineSystem
{
public:
    static constexpr SystemSlot SLOT = SystemSlot::ANIMATION;

    AnimationSystem();
    ~AnimationSystem() override;

    // The running application's system (made at start-up); InvalidOperationError when none runs.
    static AnimationSystem& Get();

    void Animate(float deltaTime) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(Timeline& timeline);
    void Remove(Timeline& timeline);
    void Add(VideoPlayer& player);
    void Remove(VideoPlayer& player);

    int32_t AnimatorCount() const;

private:
    // Members in enable order; a member leaving during a pass leaves a hole, closed after the pass.
    template <class T> struct Roster
    {
        std::vector<T*> members;
        size_t holes = 0;
        void Add(T& member);
        void Remove(T& member);
        void Compact();
    };

    Roster<Animator> m_animators;
    Roster<Timeline> m_timelines;
    Roster<VideoPlayer> m_players;
};
} // namespace Engine
