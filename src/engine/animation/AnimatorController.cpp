// *.controller.json, the controller format:
//   {
//     "layers": [
//       {"name": "Base Layer", "weight": 1, "defaultState": "Idle",
//        "states": [
//          {"name": "Idle", "clip": "Animations/ChainsawIdle", "speed": 1},
//          {"name": "Shake", "clip": "Animations/ChainsawShake",
//           "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.25, "fixedDuration": false,
//                            "offset": 0}]}
//        ]}
//     ]
//   }
// A file with one layer may give "states" and "defaultState" at the top instead ("Base Layer").
// Clips are resource paths. The default state is the first one unless named. A transition's duration
// is normalized to the source state's length unless "fixedDuration" makes it seconds. A state whose
// clip is missing stays as an empty state, a transition to a missing state is dropped, each with a
// warning; the rest of the controller works.
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationJson.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Resources.h"

#include <memory>
#include <stdexcept>

namespace Engine
{
// Range check that the other indexed calls rely on. With no layers any index fails and the message
// reads "outside 0..-1". The reference points into m_layers, so a later AddLayer can leave it
// dangling.
const AnimatorController::Layer& AnimatorController::GetLayer(int32_t layer) const
{
    if (layer < 0 || layer >= LayerCount())
        throw std::out_of_range("AnimatorController " + Label() + ": layer index " + std::to_string(layer) +
                                " is outside 0.." + std::to_string(LayerCount() - 1));
    return m_layers[static_cast<size_t>(layer)];
}

AnimatorController::Layer& AnimatorController::MutableLayer(int32_t layer)
{
    // Removing the const keeps the range check in one place. It is legal because this method is
    // non-const, so the controller itself can't be a const object.
    return const_cast<Layer&>(GetLayer(layer));
}

AnimatorController::State& AnimatorController::MutableState(int32_t layer, int32_t state)
{
    Layer& l = MutableLayer(layer);
    if (state < 0 || state >= static_cast<int32_t>(l.states.size()))
        throw std::out_of_range("AnimatorController " + Label() + ": state index " + std::to_string(state) +
                                " is outside the states of layer \"" + l.name + "\"");
    return l.states[static_cast<size_t>(state)];
}

// Compares both hashes, so one call serves "Idle" and "Base Layer.Idle" alike. The first match in
// list order wins when states share a name. An invalid layer throws instead of giving -1.
int32_t AnimatorController::FindState(int32_t layer, int32_t hash) const
{
    const Layer& l = GetLayer(layer);
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].shortNameHash == hash || l.states[i].fullPathHash == hash)
            return static_cast<int32_t>(i);
    return -1;
}

std::vector<Ref<AnimationClip>> AnimatorController::AnimationClips() const
{
    std::vector<Ref<AnimationClip>> clips;
    for (const Layer& layer : m_layers)
        for (const State& state : layer.states)
        {
            if (!state.clip)
                continue;
            // The linear search keeps the clips in order of first use: states playing A, B, A give
            // A, B.
            bool seen = false;
            for (const Ref<AnimationClip>& c : clips)
                seen = seen || c == state.clip;
            if (!seen)
                clips.push_back(state.clip);
        }
    return clips;
}

// The new layer's defaultState is 0, which is how the first state added later becomes the default.
// Growing m_layers can move the layers, so references from GetLayer must be fetched again.
int32_t AnimatorController::AddLayer(std::string name, float weight)
{
    Layer layer;
    layer.name = std::move(name);
    layer.weight = weight;
    m_layers.push_back(std::move(layer));
    ++m_version;
    return LayerCount() - 1;
}

int32_t AnimatorController::AddState(int32_t layer, std::string name, Ref<AnimationClip> clip, float speed)
{
    Layer& l = MutableLayer(layer);
    State state;
    // Both hashes need the name, so they are taken before the move below empties it. "Idle" in
    // "Base Layer" gets the hashes of "Idle" and "Base Layer.Idle".
    state.shortNameHash = Animator::StringToHash(name);
    state.fullPathHash = Animator::StringToHash(l.name + "." + name);
    state.name = std::move(name);
    state.clip = clip;
    state.speed = speed;
    l.states.push_back(std::move(state));
    ++m_version;
    return static_cast<int32_t>(l.states.size()) - 1;
}

void AnimatorController::AddTransition(int32_t layer, int32_t from, Transition transition)
{
    // Called for its check alone: `to` must be an existing state of the same layer. A bad `to` or
    // `from` throws with the transitions and the version untouched, so states have to be added
    // before the transitions that lead to them.
    MutableState(layer, transition.to);
    MutableState(layer, from).transitions.push_back(transition);
    ++m_version;
}

void AnimatorController::SetDefaultState(int32_t layer, int32_t state)
{
    // The result is ignored; the call keeps defaultState from being set outside the layer's
    // states. A layer without states rejects any index, 0 included.
    MutableState(layer, state);
    MutableLayer(layer).defaultState = state;
    ++m_version;
}

std::string AnimatorController::Label() const
{
    if (const std::optional<std::string> path = Resources::PathOf(*this))
        return "\"" + *path + "\"";
    return "\"" + Name() + "\"";
}

namespace
{
int32_t StateIndex(const AnimatorController::Layer& layer, const std::string& name)
{
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

// Adds one layer in two passes, states and then transitions, and picks the default state last.
// Flaws in single entries end in a warning and a skip, not an exception.
void LoadLayer(AnimatorController& controller, const nlohmann::json& entry, const std::string& defaultName,
               const std::string& label)
{
    using namespace Detail;
    const std::string name = StringOf(entry, "name").value_or(defaultName);
    const std::string layerItem = "layer \"" + name + "\"";
    const int32_t layer = controller.AddLayer(name, NumberOr(entry, "weight", 1.0f, label, layerItem));
    auto states = entry.find("states");
    if (states == entry.end() || !states->is_array() || states->empty())
    {
        AnimationAssetWarning(label, layerItem, "has no \"states\" list; the layer plays nothing");
        return;
    }
    // States first, so transitions may name states listed after them.
    std::vector<const nlohmann::json*> stateEntries;
    for (size_t i = 0; i < states->size(); ++i)
    {
        const nlohmann::json& s = (*states)[i];
        const std::optional<std::string> stateName = s.is_object() ? StringOf(s, "name") : std::nullopt;
        if (!stateName || stateName->empty())
        {
            AnimationAssetWarning(label, layerItem + ", state " + std::to_string(i),
                                  "has no \"name\"; it is skipped");
            continue;
        }
        const std::string item = layerItem + ", state \"" + *stateName + "\"";
        if (StateIndex(controller.GetLayer(layer), *stateName) >= 0)
        {
            AnimationAssetWarning(label, item, "is listed twice; the second is skipped");
            continue;
        }
        Ref<AnimationClip> clip;
        // The clip stays null when it is not named, not found or fails to load, and the state is
        // added all the same, so transitions to it still resolve.
        if (const std::optional<std::string> clipPath = StringOf(s, "clip"))
        {
            try
            {
                clip = Resources::Load<AnimationClip>(*clipPath);
            }
            catch (const AssetError& e)
            {
                AnimationAssetWarning(label, item, std::string("its clip is broken (") + e.what() + ")");
            }
            if (!clip)
                AnimationAssetWarning(label, item,
                                      "names clip \"" + *clipPath +
                                          "\", which is not found; the state plays no clip");
        }
        controller.AddState(layer, *stateName, clip, NumberOr(s, "speed", 1.0f, label, item));
        // Recorded just for states that were added, so stateEntries[i] describes built.states[i].
        // With entries A, a nameless one and B, B is item 2 in the file but index 1 in both lists.
        // The pointers stay valid because the parsed JSON is const and outlives this call.
        stateEntries.push_back(&s);
    }
    // This reference survives the AddTransition calls below: they grow a state's transition list,
    // not the layer or state vectors.
    const AnimatorController::Layer& built = controller.GetLayer(layer);
    for (size_t i = 0; i < stateEntries.size(); ++i)
    {
        const nlohmann::json& s = *stateEntries[i];
        auto transitions = s.find("transitions");
        if (transitions == s.end())
            continue;
        const std::string item = layerItem + ", state \"" + built.states[i].name + "\"";
        if (!transitions->is_array())
        {
            AnimationAssetWarning(label, item, "\"transitions\" is not a list; the state has none");
            continue;
        }
        for (size_t t = 0; t < transitions->size(); ++t)
        {
            const nlohmann::json& tr = (*transitions)[t];
            const std::string transitionItem = item + ", transition " + std::to_string(t);
            const std::optional<std::string> to = tr.is_object() ? StringOf(tr, "to") : std::nullopt;
            // Names are looked up in this layer alone, so a transition can't cross layers. One
            // back to its own state is accepted.
            const int32_t target = to ? StateIndex(built, *to) : -1;
            if (target < 0)
            {
                AnimationAssetWarning(label, transitionItem,
                                      "goes to " +
                                          (to ? "\"" + *to + "\", which is not a state of the layer"
                                              : std::string("no \"to\" state")) +
                                          "; it is dropped");
                continue;
            }
            AnimatorController::Transition transition;
            transition.to = target;
            // By default the transition starts once the source has played one full pass and cuts
            // at once to the start of the target.
            transition.exitTime = NumberOr(tr, "exitTime", 1.0f, label, transitionItem);
            transition.duration = NumberOr(tr, "duration", 0.0f, label, transitionItem);
            transition.offset = NumberOr(tr, "offset", 0.0f, label, transitionItem);
            // A value that is not a boolean is ignored without a warning and the duration stays
            // normalized: 0.25 on a two-second state then means 0.5 s, not 0.25 s.
            if (auto fixed = tr.find("fixedDuration"); fixed != tr.end() && fixed->is_boolean())
                transition.fixedDuration = fixed->get<bool>();
            controller.AddTransition(layer, static_cast<int32_t>(i), transition);
        }
    }
    // Needs the finished state list. An unknown name leaves defaultState at 0, the first state
    // kept; if no state was kept there is nothing to fall back on and no warning is given.
    if (const std::optional<std::string> defaultState = StringOf(entry, "defaultState"))
    {
        const int32_t index = StateIndex(built, *defaultState);
        if (index >= 0)
            controller.SetDefaultState(layer, index);
        else if (!built.states.empty())
            AnimationAssetWarning(label, layerItem,
                                  "default state \"" + *defaultState + "\" is not a state of the layer; \"" +
                                      built.states.front().name + "\" is the default");
    }
}

// A wrong overall shape throws AssetError, and the unique_ptr then frees a controller already
// begun. The caller owns the result.
std::unique_ptr<Object> LoadController(const AssetRequest& request)
{
    const nlohmann::json file = ObjectFile::ParseFile(request.file, request.label);
    if (!file.is_object())
        throw AssetError(request.label + ": expected an object with \"layers\"");
    auto controller = std::make_unique<AnimatorController>();
    // When "layers" is present, "states" at the top are not read. An empty list gives a controller
    // with no layers.
    if (auto layers = file.find("layers"); layers != file.end())
    {
        if (!layers->is_array())
            throw AssetError(request.label + ": \"layers\" is not a list");
        for (size_t i = 0; i < layers->size(); ++i)
        {
            if (!(*layers)[i].is_object())
            {
                Detail::AnimationAssetWarning(request.label, "layer " + std::to_string(i),
                                              "is not an object; it is skipped");
                continue;
            }
            // Unnamed layers are named by their place in the file, which can differ from the layer
            // index: if entry 0 is skipped, entry 1 becomes layer 0 but is called "Layer 1".
            LoadLayer(*controller, (*layers)[i], i == 0 ? "Base Layer" : "Layer " + std::to_string(i),
                      request.label);
        }
    }
    else
        LoadLayer(*controller, file, "Base Layer", request.label);
    return controller;
}
} // namespace

void AnimatorController::RegisterLoader()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Resources::RegisterLoader("controller.json", AnimatorController::StaticType(), LoadController);
}
} // namespace Engine
