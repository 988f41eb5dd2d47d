#pragma once
#include "engine/animation/AnimationSampler.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class AnimationClip;
class AnimatorController;
struct AnimationEvent;

// What a layer is playing. Normalized time counts whole passes of the clip: it keeps growing past 1
// (1.5 is half-way through the second loop, or half a clip length after a clip that does not loop
// reached its end).
struct AnimatorStateInfo
{
    int32_t shortNameHash = 0;
    int32_t fullPathHash = 0; // of "Layer Name.State Name"
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds of one pass at the state's speed
    float speed = 1.0f;
    bool loop = false;

    // Whether `name` is the state's short name or its full path.
    bool IsName(std::string_view name) const;
};

struct AnimatorClipInfo
{
    Ref<AnimationClip> clip;
    float weight = 0.0f;
};

// Plays an AnimatorController on its object: each layer has a current state whose clip drives the
// object's properties and fires its events; Play and CrossFade request another state, which becomes
// current at the next update (for a cross-fade, once the blend has ended). The frame loop advances
// every enabled animator in the animation phase; Update(dt) advances one by hand. A disabled
// animator neither advances nor fires events; enabling it again starts each layer's default state.
class Animator : public Behaviour
{
    ENGINE_TYPE(Engine::Animator, Engine::Behaviour)

public:
    enum class UpdateMode
    {
        Normal,       // scaled time
        UnscaledTime, // plays on while the time scale is 0 (pause menus)
    };
    static constexpr float DEFAULT_TIME = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    Ref<AnimatorController> Controller() const { return m_controller; }
    void SetController(Ref<AnimatorController> controller);
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    UpdateMode GetUpdateMode() const { return m_updateMode; }
    void SetUpdateMode(UpdateMode mode) { m_updateMode = mode; }

    // Requests a state by name (short or "Layer.State") or hash. layer -1: the first layer that has
    // it. With the default time, a state that is already playing goes on where it is and any other
    // starts at 0; otherwise it starts at `normalizedTime`. A state the controller does not have is a
    // warning and changes nothing.
    void Play(std::string_view stateName, int32_t layer = -1, float normalizedTime = DEFAULT_TIME);
    void Play(int32_t stateNameHash, int32_t layer = -1, float normalizedTime = DEFAULT_TIME);
    // Blends to a state over `normalizedTransitionDuration` of the current state's length; the
    // current state stays current until the blend ends. Cross-fading to the state that is playing (or
    // already the blend's destination) changes nothing. The destination starts at
    // `normalizedTimeOffset` (default: 0).
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int32_t layer = -1,
                   float normalizedTimeOffset = DEFAULT_TIME);
    void CrossFade(int32_t stateNameHash, float normalizedTransitionDuration, int32_t layer = -1,
                   float normalizedTimeOffset = DEFAULT_TIME);

    // Advances by `deltaTime` seconds (times Speed()) as the frame loop does; nothing when disabled.
    void Update(float deltaTime);

    // Throw std::out_of_range for an invalid layer; an animator without a controller has no layers.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
    // The destination of the blend in progress; an empty info when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer) const;
    bool IsInTransition(int32_t layer) const;
    // The current state's clip, weighted 1 minus the blend's progress; empty for a state without one.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int32_t layer) const;
    // The blend destination's clip, weighted by the blend's progress.
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int32_t layer) const;
    bool HasState(int32_t layer, int32_t stateNameHash) const;

    int32_t LayerCount() const { return static_cast<int32_t>(m_layers.size()); }
    std::string GetLayerName(int32_t layer) const;
    float GetLayerWeight(int32_t layer) const;
    void SetLayerWeight(int32_t layer, float weight);

    // Binds the clips' curves again (after objects below the animator were added or renamed).
    void Rebind();

    // CRC-32 of the UTF-8 name; the hash the controller's states carry.
    static int32_t StringToHash(std::string_view name);

    // The animation phase of the frame loop.
    void Internal_Animate(float deltaTime, float unscaledDeltaTime);
    int32_t m_systemSlot = -1;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    using Behaviour::Update;

    struct PlayingState
    {
        int32_t state = -1;
        double time = 0.0;   // clip seconds, not wrapped
        bool entered = true; // just started: events and exits at the start time count
    };
    struct LayerRuntime
    {
        PlayingState current;
        PlayingState next;         // state -1: no blend
        float fadeDuration = 0.0f; // seconds
        float fadeElapsed = 0.0f;
        float weight = 1.0f;
        bool pending = false;
        int32_t pendingState = -1;
        float pendingTime = DEFAULT_TIME;
        float pendingFade = -1.0f;  // below 0: Play
        std::vector<int32_t> slots; // sampler slot per state; -1: no clip
    };

    void Build();
    bool EnsureBuilt();
    void ResetLayers();
    const LayerRuntime& CheckedLayer(int32_t layer) const;
    int32_t FindLayerOf(int32_t hash, int32_t layer, std::string_view label, const char* operation) const;
    void Request(int32_t hash, std::string_view label, int32_t layer, float time, float fade);
    void ApplyPending(int32_t layerIndex, LayerRuntime& layer);
    // Returns false when an event handler disabled or destroyed the animator.
    bool AdvanceLayer(int32_t layerIndex, LayerRuntime& layer, float deltaTime);
    bool AdvanceState(int32_t layerIndex, PlayingState& playing, double clipDelta);
    bool FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
    bool CallEvent(const AnimationClip& clip, size_t index, const AnimationEvent& event);
    void Sample();
    float ClipLength(int32_t layer, int32_t state) const; // seconds of one pass, never 0
    float StateSpeed(int32_t layer, int32_t state) const;
    const AnimationClip* ClipOf(int32_t layer, int32_t state) const;
    AnimatorStateInfo InfoFor(int32_t layer, const PlayingState& playing) const;
    void AddToSample(const LayerRuntime& layer, int32_t layerIndex, const PlayingState& playing,
                     float weight);
    float BlendProgress(const LayerRuntime& layer) const;
    void StartBlend(int32_t layerIndex, LayerRuntime& layer, int32_t to, float seconds, float startTime);

    Ref<AnimatorController> m_controller;         // designer-set
    float m_speed = 1.0f;                         // designer-set
    UpdateMode m_updateMode = UpdateMode::Normal; // designer-set
    std::vector<LayerRuntime> m_layers;
    AnimationSampler m_sampler;
    Ref<AnimatorController> m_builtFor;
    uint32_t m_builtVersion = 0;
    uint32_t m_buildCount = 0; // an event handler that rebuilds the layers ends the update
    ENGINE_FIELDS(m_controller, m_speed, m_updateMode)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::Animator::UpdateMode, "Normal", "UnscaledTime")
