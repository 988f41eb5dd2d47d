/*
 * Turns a request by name into a Play or CrossFade on the animator, then polls the animator to
 * learn when that state has become current and when it ends. PlayAnimation stores a copy of the
 * state as incoming; Update makes it the active one once the animator reports its hash, and on a
 * later frame fires the pending callback. LateUpdate then corrects the local position the clip
 * wrote, using the start position captured at the request. The states' hashes tie the steps
 * together, since the animator reports its current state by hash.
 */
#include "core/ui/UIAnimator.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace PXCore::UI
{
int32_t UIAnimState::GetAnimNameHash()
{
    // A name whose hash really is -1 is simply hashed again on each call, with the same result.
    if (animationNameHash == -1)
        animationNameHash = Engine::Animator::StringToHash(animationName);
    return animationNameHash;
}

void UIAnimator::Awake()
{
    BaseBehaviour::Awake();
    if (!m_animator)
        m_animator = GameObject().GetComponent<Engine::Animator>();
    // Hashes the listed names up front; states added later get theirs at first use.
    for (UIAnimState& state : m_animStates)
        state.GetAnimNameHash();
    if (m_useFirstFrameHack && m_animator)
        m_animator->Update(0.02f);
}

bool UIAnimator::AnimatorUsable() const
{
    Engine::Animator* animator = m_animator.Get();
    return animator != nullptr && animator->Enabled() && animator->LayerCount() > 0;
}

void UIAnimator::PlayAnimation(const std::string& animationName, std::function<void()> onFinished,
                               float startTime, bool checkIsPlayingFirst, float crossFade, int32_t layer)
{
    Engine::Animator* animator = m_animator.Get();
    if (animator == nullptr || !animator->Enabled())
        return;
    // Asks the animator rather than m_activeUIAnimState, so a state it entered by itself counts as
    // playing too. A layer outside the range skips this test, not the request.
    if (checkIsPlayingFirst && layer >= 0 && layer < animator->LayerCount())
    {
        const Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(layer);
        if (info.IsName(animationName) || info.fullPathHash == Engine::Animator::StringToHash(animationName))
            return;
    }
    if (!GameObject().ActiveSelf() || !GameObject().ActiveInHierarchy())
        return;
    auto it = std::find_if(m_animStates.begin(), m_animStates.end(),
                           [&](const UIAnimState& s) { return s.animationName == animationName; });
    if (it == m_animStates.end())
        return;
    // Filled in on the list entry before it is copied, so that both the entry and the copy carry
    // the hash.
    it->GetAnimNameHash();
    PlayAnimationInternal(&*it, std::move(onFinished), startTime, crossFade, layer);
}

void UIAnimator::PlayAnimationInternal(const UIAnimState* state, std::function<void()> onFinished,
                                       float startTime, float crossFade, int32_t layer)
{
    if (state == nullptr)
    {
        if (onFinished)
            onFinished();
        return;
    }
    // A copy, because AddState may move the list's entries while the request is still pending.
    m_incomingUIAnimState = *state;
    // A callback still pending from an earlier request is dropped, never called.
    m_animFinishedCallback = std::move(onFinished);
    // Taken before the clip can move the element. If an earlier animation has displaced it, that
    // displaced position becomes the new start.
    m_startPosition = Transform().LocalPosition();
    m_isOverrideFirstPosition = state->overrideFirstPosition;
    m_isRelativePosition = state->isPositionRelative;
    m_layer = layer;
    if (crossFade > 0.0f)
        m_animator->CrossFade(state->animationName, crossFade, 0);
    else
        m_animator->Play(state->animationName, layer, startTime);
    // Together these hold the blend in LateUpdate at the captured position until the animator has
    // entered the requested state.
    m_currentClipTime = 0.0f;
    m_animStarted = false;
}

bool UIAnimator::HasAnimationStateWithName(std::string_view name) const
{
    return GetAnimStateFromAnimationName(name).has_value();
}

std::optional<UIAnimState> UIAnimator::GetAnimStateFromAnimationName(std::string_view name) const
{
    for (const UIAnimState& state : m_animStates)
        if (state.animationName == name)
            return state;
    return std::nullopt;
}

// Not const, unlike the lookup by name, because it may have to compute and store missing hashes.
std::optional<UIAnimState> UIAnimator::GetAnimStateFromAnimationNameHash(int32_t hash)
{
    for (UIAnimState& state : m_animStates)
        if (state.GetAnimNameHash() == hash)
            return state;
    return std::nullopt;
}

void UIAnimator::AddState(const std::string& name)
{
    UIAnimState state;
    state.animationName = name;
    AddState(state);
}

void UIAnimator::AddState(const UIAnimState& state)
{
    if (!HasAnimationStateWithName(state.animationName))
        m_animStates.push_back(state);
}

void UIAnimator::ChangeAnimaState(int32_t index, const std::string& animationName)
{
    if (index < 0 || index >= static_cast<int32_t>(m_animStates.size()))
        throw std::out_of_range("UIAnimator::ChangeAnimaState: no state at index " + std::to_string(index));
    m_animStates[static_cast<size_t>(index)].animationName = animationName;
    // Without the reset the entry would go on matching the old name's hash. The active and
    // incoming states are copies and keep the old name.
    m_animStates[static_cast<size_t>(index)].animationNameHash = -1;
}

std::string UIAnimator::GetCurrentAnim() const
{
    return m_activeUIAnimState ? m_activeUIAnimState->animationName : std::string();
}

void UIAnimator::SetAnimatorSpeed(float speed)
{
    if (m_animator)
        m_animator->SetSpeed(speed);
}

void UIAnimator::StopAnimator()
{
    if (m_animator)
        m_animator->SetEnabled(false);
}

void UIAnimator::AnimationFinished()
{
    if (!m_animFinishedCallback)
        return;
    // Taken out of the member before the call, because the callback may request another animation
    // and store a new callback there, which clearing afterwards would erase.
    std::function<void()> callback = std::move(m_animFinishedCallback);
    m_animFinishedCallback = nullptr;
    callback();
}

// Also used for states the animator enters without a request. Clearing the finished flag arms the
// end test in UpdateAnimState for the new state.
void UIAnimator::SetupNewActiveAnimState(const UIAnimState& state)
{
    m_activeUIAnimState = state;
    m_isOverrideFirstPosition = state.overrideFirstPosition;
    m_isRelativePosition = state.isPositionRelative;
    m_activeAnimHasFinished = false;
    m_animStarted = true;
}

void UIAnimator::Update()
{
    if (m_animator)
        UpdateAnimState();
}

void UIAnimator::UpdateAnimState()
{
    Engine::Animator& animator = *m_animator;
    if (m_layer < 0 || m_layer >= animator.LayerCount())
        return;
    const Engine::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(m_layer);
    // Kept for the blend in LateUpdate and for resuming in OnEnable. While a request is pending it
    // may still be the time of the state being left.
    m_currentClipTime = info.normalizedTime;

    // While a request is pending nothing else is examined: the animator may still report the
    // previous state, and the end of that one must not fire the new request's callback.
    if (m_incomingUIAnimState)
    {
        if (info.shortNameHash == m_incomingUIAnimState->GetAnimNameHash())
        {
            SetupNewActiveAnimState(*m_incomingUIAnimState);
            m_incomingUIAnimState.reset();
        }
        // Returns even right after the state became active, so the end test first runs on the next
        // Update, also for an empty clip.
        return;
    }

    if (!m_activeAnimHasFinished)
    {
        const std::vector<Engine::AnimatorClipInfo> clips = animator.GetCurrentAnimatorClipInfo(m_layer);
        // The limit is the smallest positive normal float, so a length of zero counts as empty;
        // such a state has no pass to wait for.
        const bool emptyClip =
            clips.empty() || !clips.front().clip || info.length <= std::numeric_limits<float>::min();
        const bool left =
            !m_activeUIAnimState || info.shortNameHash != m_activeUIAnimState->GetAnimNameHash();
        if (emptyClip || info.normalizedTime >= 1.0f || left)
        {
            // Latches the end: a looping clip runs on to 1.7 or 2.3 passes but is reported once.
            m_activeAnimHasFinished = true;
            AnimationFinished();
            if (!m_animator) // the callback may have destroyed the element
                return;
        }
    }

    // Follows transitions the animator makes by itself, so that GetCurrentAnim keeps up. A state
    // that is not in the list leaves the previous one active.
    if (!m_activeUIAnimState || info.shortNameHash != m_activeUIAnimState->GetAnimNameHash())
    {
        for (UIAnimState& state : m_animStates)
            if (state.GetAnimNameHash() == info.shortNameHash)
            {
                SetupNewActiveAnimState(state);
                break;
            }
    }
}

std::array<bool, 3> UIAnimator::PositionAxesAnimatedThisFrame() const
{
    std::array<bool, 3> animated{};
    Engine::Animator* animator = m_animator.Get();
    if (animator == nullptr || !animator->IsActiveAndEnabled() || m_layer < 0 ||
        m_layer >= animator->LayerCount())
        return animated;
    // Clip curves name their object by its path below the animator's ("" is the animator's own).
    std::string path;
    // Climbs from the element to the animator, putting each parent's name in front: with the
    // animator on Panel and the element at Panel/Box/Icon, the path grows from Icon to Box/Icon.
    // An element that carries the animator itself keeps the empty path.
    for (const Engine::Transform* t = &Transform(); t != &animator->Transform(); t = t->Parent())
    {
        if (t == nullptr)
            return animated; // the state machine animates another branch, never this element
        path = path.empty() ? t->GameObject().Name() : t->GameObject().Name() + "/" + path;
    }
    auto collect = [&](const std::vector<Engine::AnimatorClipInfo>& clips)
    {
        for (const Engine::AnimatorClipInfo& info : clips)
            if (const Engine::AnimationClip* clip = info.clip.Get())
                for (const Engine::AnimationClip::Curve& curve : clip->Curves())
                    if (curve.path == path && curve.property != nullptr && curve.channel >= 0 &&
                        curve.channel < 3 &&
                        (curve.property->name == "localPosition" ||
                         curve.property->name == "anchoredPosition"))
                        animated[static_cast<size_t>(curve.channel)] = true;
    };
    // During a transition the clips of both states can write the position, so an axis counts if
    // either set has a curve for it.
    collect(animator->GetCurrentAnimatorClipInfo(m_layer));
    collect(animator->GetNextAnimatorClipInfo(m_layer));
    return animated;
}

// Works on the position the animation step has already written this frame. A state with both flags
// set is treated as relative only.
void UIAnimator::LateUpdate()
{
    if (m_isRelativePosition)
    {
        // Only an axis the clip wrote this frame holds a fresh offset; any other still holds the
        // position from the frame before, start included, and adding the start again would drift.
        const std::array<bool, 3> animated = PositionAxesAnimatedThisFrame();
        if (animated[0] || animated[1] || animated[2])
        {
            // With a start of (100, 50, 0) and a clip that wrote only x = 20, the element lands at
            // x = 120 while y and z stay as they are.
            Engine::Vec3 position = Transform().LocalPosition();
            for (size_t axis = 0; axis < animated.size(); ++axis)
                if (animated[axis])
                    position[static_cast<int>(axis)] += m_startPosition[static_cast<int>(axis)];
            Transform().SetLocalPosition(position);
        }
    }
    else if (m_isOverrideFirstPosition)
    {
        // The m_animStarted test keeps the previous state's time out of the blend. From start 100
        // to animated 200, t = 0.25 gives 200 + (100 - 200) * 0.75 = 125, and t = 1 gives 200.
        const float t = std::clamp(m_animStarted ? m_currentClipTime : 0.0f, 0.0f, 1.0f);
        const Engine::Vec3 animated = Transform().LocalPosition();
        Transform().SetLocalPosition(animated + (m_startPosition - animated) * (1.0f - t));
    }
}

void UIAnimator::OnEnable()
{
    BaseBehaviour::OnEnable();
    if (!m_animator)
        return;
    // OnDisable switched the animator off, so this must come before the resume below; when the
    // flag is false the animator stays off and AnimatorUsable prevents the resume.
    m_animator->SetEnabled(m_turnOnAnimatorOnEnable);
    if (m_activeUIAnimState && m_continueAnimationOnEnable && AnimatorUsable())
        m_animator->Play(m_activeUIAnimState->animationName, m_layer, m_currentClipTime);
}

// The active state, its time and a pending callback are kept, which lets OnEnable continue where
// the animation stopped.
void UIAnimator::OnDisable()
{
    BaseBehaviour::OnDisable();
    if (m_animator)
        m_animator->SetEnabled(false);
}
} // namespace PXCore::UI
