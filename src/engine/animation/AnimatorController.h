#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class AnimationClip;

// The states an Animator moves through: layers of states (a clip played at a speed), a default state
// per layer, and transitions that cross-fade to another state at an exit time. Asset files are
// *.controller.json (see AnimatorController.cpp for the format); code builds one with AddLayer,
// AddState and AddTransition.
class AnimatorController : public Object
{
    ENGINE_TYPE(Engine::AnimatorController, Engine::Object)

public:
    struct Transition
    {
        int32_t to = 0;
        float exitTime = 1.0f; // normalized time of the source state (every loop when below 1)
        float duration = 0.0f; // normalized to the source state's length, or seconds when fixed
        bool fixedDuration = false;
        float offset = 0.0f; // normalized time the destination starts at
    };
    struct State
    {
        std::string name;
        Ref<AnimationClip> clip; // none: an empty state, one second long
        float speed = 1.0f;
        std::vector<Transition> transitions;
        int32_t shortNameHash = 0;
        int32_t fullPathHash = 0; // "Layer Name.State Name"
    };
    struct Layer
    {
        std::string name;
        float weight = 1.0f; // the first layer always counts fully
        int32_t defaultState = 0;
        std::vector<State> states;
    };

    const std::vector<Layer>& Layers() const { return m_layers; }
    int32_t LayerCount() const { return static_cast<int32_t>(m_layers.size()); }
    // Throws std::out_of_range for an invalid index.
    const Layer& GetLayer(int32_t layer) const;
    // The state of `layer` whose short-name or full-path hash is `hash`; -1 when there is none.
    int32_t FindState(int32_t layer, int32_t hash) const;
    // Every clip of every state, each once.
    std::vector<Ref<AnimationClip>> AnimationClips() const;

    int32_t AddLayer(std::string name, float weight = 1.0f);
    // The first state added to a layer is its default state.
    int32_t AddState(int32_t layer, std::string name, Ref<AnimationClip> clip, float speed = 1.0f);
    void AddTransition(int32_t layer, int32_t from, Transition transition);
    void SetDefaultState(int32_t layer, int32_t state);

    // Grows with every change, so animators rebuild what they derived from it.
    uint32_t Version() const { return m_version; }
    std::string Label() const;

    // Adds the *.controller.json loader to Resources (idempotent; RegisterEngineTypes calls it).
    static void RegisterLoader();

private:
    Layer& MutableLayer(int32_t layer);
    State& MutableState(int32_t layer, int32_t state);

    std::vector<Layer> m_layers;
    uint32_t m_version = 1;
};
} // namespace Engine
