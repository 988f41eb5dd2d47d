#pragma once
#include "core/BaseBehaviour.h"
#include "core/ui/UIAnimState.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Animator;
}

namespace PXCore::UI
{
// Plays named states of the element's animation state machine and reports, once, when the state
// requested last has finished: its normalized time reached one pass, its clip is empty, or the
// state machine left it. States may also animate an offset from the element's position at request
// time, or blend from that position into the animated one.
class UIAnimator : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXCore::UI::UIAnimator, PXCore::Utils::BaseBehaviour)

public:
    // Requests that fail a check (no enabled state machine, already playing when asked to check,
    // inactive element, unknown state) play nothing and never call `onFinished`.
    void PlayAnimation(const std::string& animationName, std::function<void()> onFinished = {},
                       float startTime = 0.0f, bool checkIsPlayingFirst = false, float crossFade = 0.0f,
                       int32_t layer = 0);

    bool HasAnimationStateWithName(std::string_view name) const;
    // First exact match in list order.
    std::optional<UIAnimState> GetAnimStateFromAnimationName(std::string_view name) const;
    std::optional<UIAnimState> GetAnimStateFromAnimationNameHash(int32_t hash);
    void AddState(const std::string& name);
    // A state with its position flags, unless one with its name exists.
    void AddState(const UIAnimState& state);
    // Throws std::out_of_range for an index outside the list.
    void ChangeAnimaState(int32_t index, const std::string& animationName);

    const std::vector<UIAnimState>& GetAnimationList() const { return m_animStates; }
    // The active state's name, "" when none.
    std::string GetCurrentAnim() const;
    void SetAnimator(Engine::Ref<Engine::Animator> animator) { m_animator = animator; }
    Engine::Ref<Engine::Animator> GetAnimator() const { return m_animator; }
    void SetAnimatorSpeed(float speed);
    void StopAnimator();
    // Fires and clears the pending finished callback (also an animation-event hook).
    void AnimationFinished();

    void SetUseFirstFrameHack(bool use) { m_useFirstFrameHack = use; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void PlayAnimationInternal(const UIAnimState* state, std::function<void()> onFinished, float startTime,
                               float crossFade, int32_t layer);
    void UpdateAnimState();
    void SetupNewActiveAnimState(const UIAnimState& state);
    bool AnimatorUsable() const;
    // x, y, z of the local position written by the state machine in this frame's animation step.
    std::array<bool, 3> PositionAxesAnimatedThisFrame() const;

    std::vector<UIAnimState> m_animStates;    // designer-set
    Engine::Ref<Engine::Animator> m_animator; // designer-set; else the one on the object
    bool m_useFirstFrameHack = false;         // designer-set
    bool m_continueAnimationOnEnable = true;  // designer-set
    bool m_turnOnAnimatorOnEnable = true;     // designer-set
    Engine::Vec3 m_startPosition{0.0f};
    bool m_animStarted = false;
    std::function<void()> m_animFinishedCallback;
    std::optional<UIAnimState> m_activeUIAnimState;
    std::optional<UIAnimState> m_incomingUIAnimState;
    bool m_activeAnimHasFinished = true;
    float m_currentClipTime = 0.0f;
    bool m_isOverrideFirstPosition = false;
    bool m_isRelativePosition = false;
    int32_t m_layer = 0;
    ENGINE_FIELDS(m_animStates, m_animator, m_useFirstFrameHack, m_continueAnimationOnEnable,
                  m_turnOnAnimatorOnEnable)
    ENGINE_METHODS(AnimationFinished)
};
} // namespace PXCore::UI
