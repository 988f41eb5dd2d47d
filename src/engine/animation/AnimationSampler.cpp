/*
 * Blends clip samples into the properties of the objects under one root. Slot hands out an index
 * per clip, and Add binds that clip's curves to tracks, one per target, property and parameter, so
 * clips driving the same property meet in one track. Add accumulates weighted samples, EndLayer
 * folds them into the track's running value, and Apply writes that value out. Layers must
 * therefore run from lowest to highest, with Apply last; those two steps also reset the frame
 * state, so the next frame can start straight with Add.
 */
#include "engine/animation/AnimationSampler.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace Engine
{
void AnimationSampler::SetRoot(GameObject* root)
{
    m_root = Ref<GameObject>(root);
    Clear();
}

// Slots survive, so indices callers hold stay valid. Their bindings point into the emptied track
// list, though; version 0 forces a rebind, since a clip's version starts at 1.
void AnimationSampler::Clear()
{
    m_tracks.clear();
    for (ClipBinding& binding : m_clips)
        binding.version = 0;
}

int32_t AnimationSampler::Slot(const AnimationClip& clip)
{
    for (size_t i = 0; i < m_clips.size(); ++i)
        if (m_clips[i].clip == &clip)
            return static_cast<int32_t>(i);
    ClipBinding binding;
    // Ref takes a non-const pointer; the sampler still only calls const members of the clip.
    binding.clip = Ref<AnimationClip>(const_cast<AnimationClip*>(&clip));
    // Room for the binding the clip's first sample makes (a track a curve at most), so that a clip
    // first played in play binds without allocating.
    binding.curves.reserve(clip.Curves().size());
    m_curvesInSlots += clip.Curves().size();
    m_tracks.reserve(m_curvesInSlots);
    m_clips.push_back(std::move(binding));
    return static_cast<int32_t>(m_clips.size()) - 1;
}

// Finds or appends, never removes, so track indices held by other bindings stay good even when a
// clip binds in mid-frame. Tracks a changed clip no longer uses stay behind with empty masks and
// are skipped.
int32_t AnimationSampler::TrackFor(Object& target, const AnimatedProperty& property,
                                   const std::string& parameter)
{
    for (size_t i = 0; i < m_tracks.size(); ++i)
    {
        const Track& t = m_tracks[i];
        if (t.property == &property && t.target == &target && t.parameter == parameter)
            return static_cast<int32_t>(i);
    }
    Track track;
    track.target = Ref<Object>(&target);
    track.property = &property;
    track.parameter = parameter;
    // One bit per channel: three channels give (1 << 3) - 1 = 7.
    track.allChannels = static_cast<uint8_t>((1u << property.ChannelCount()) - 1u);
    m_tracks.push_back(std::move(track));
    return static_cast<int32_t>(m_tracks.size()) - 1;
}

namespace
{
// A GameObject is not in its own component list, so properties on the object itself need this
// case. Otherwise the first component of the type, or of one derived from it, wins.
Object* ComponentOfType(GameObject& object, const TypeInfo& type)
{
    if (type.IsA(GameObject::StaticType()))
        return &object;
    for (const auto& component : object.Components())
        if (component->GetType().IsA(type))
            return component.get();
    return nullptr;
}
} // namespace

void AnimationSampler::Bind(ClipBinding& binding, const AnimationClip& clip)
{
    // Recorded before the root check: without a root every curve stays at track -1, and the clip
    // is not bound again until SetRoot, Clear or a clip change.
    binding.version = clip.Version();
    binding.curves.assign(clip.Curves().size(), {});
    GameObject* root = m_root.Get();
    if (!root)
        return;
    for (size_t i = 0; i < clip.Curves().size(); ++i)
    {
        const AnimationClip::Curve& curve = clip.Curves()[i];
        Transform* at = curve.path.empty() ? &root->Transform() : root->Transform().Find(curve.path);
        const AnimatedProperty* property = curve.property;
        const std::string* parameter = &curve.parameter;
        int32_t channel = curve.channel;
        Object* target = at ? ComponentOfType(at->GameObject(), *property->type) : nullptr;
        std::string otherParameter;
        // A curve that names no type may mean another type with the same property ("color" of a
        // sprite renderer rather than of a UI graphic).
        if (at && !target && curve.typeName.empty())
            for (const auto& component : at->GameObject().Components())
                if (auto other = AnimatedProperties::Resolve(component->GetType().Name(), curve.propertyName))
                    if (component->GetType().IsA(*other->property->type))
                    {
                        target = component.get();
                        property = other->property;
                        otherParameter = other->parameter;
                        parameter = &otherParameter;
                        channel = other->channel;
                        break;
                    }
        if (!target)
        {
            const std::string missing =
                !at ? "has no child \"" + curve.path + "\""
                    : "has no " + property->type->Name() +
                          (curve.path.empty() ? std::string() : " on \"" + curve.path + "\"");
            // The clip keeps the reported keys, so the warning is not repeated on a rebind or by
            // another sampler playing the same clip.
            if (clip.Internal_FirstReport("curve " + curve.path + "|" + curve.propertyName))
                Log::Warning("Animation clip " + clip.Label() + ": curve \"" + curve.path + "\" " +
                             curve.propertyName + ": \"" + root->Name() + "\" " + missing +
                             "; the curve animates nothing");
            continue;
        }
        binding.curves[i] = {TrackFor(*target, *property, *parameter), channel};
    }
}

void AnimationSampler::Add(int32_t slot, float time, float weight)
{
    ClipBinding& binding = m_clips[static_cast<size_t>(slot)];
    const AnimationClip* clip = binding.clip.Get();
    if (!clip || weight <= 0.0f)
        return;
    // Must precede the loop below, which indexes binding.curves by the clip's current curve list.
    if (binding.version != clip->Version())
        Bind(binding, *clip);
    const std::vector<AnimationClip::Curve>& curves = clip->Curves();
    for (size_t i = 0; i < curves.size(); ++i)
    {
        const CurveBinding& bound = binding.curves[i];
        if (bound.track < 0)
            continue;
        Track& track = m_tracks[static_cast<size_t>(bound.track)];
        const int32_t channel = bound.channel;
        track.layerSum[channel] += weight * curves[i].curve.Evaluate(time);
        track.layerWeight[channel] += weight;
        track.layerMask |= static_cast<uint8_t>(1u << channel);
    }
}

// Reads the property at most once a frame, and only on demand. Apply writes after all layers are
// folded, so every layer sees the same starting value.
const float* AnimationSampler::Current(Track& track)
{
    if (!track.currentRead)
    {
        track.currentRead = true;
        if (Object* target = track.target.Get())
            track.property->read(*target, track.parameter, track.current);
    }
    return track.current;
}

void AnimationSampler::EndLayer(float layerWeight)
{
    for (Track& track : m_tracks)
    {
        if (track.layerMask == 0)
            continue;
        for (int32_t c = 0; c < 4; ++c)
        {
            const uint8_t bit = static_cast<uint8_t>(1u << c);
            if (!(track.layerMask & bit))
                continue;
            const float sum = track.layerWeight[c];
            // Below this layer: what lower layers set, else the property's own value (read only
            // when a weight falls short of covering it).
            const bool covered = sum >= 1.0f && layerWeight >= 1.0f;
            const float lower = (track.mask & bit) ? track.value[c] : (covered ? 0.0f : Current(track)[c]);
            // With one sample of 4 at weight 0.5 over a lower value of 10, this gives 2 + 0.5 * 10
            // = 7; a layerWeight of 0.5 then yields 10 + (7 - 10) * 0.5 = 8.5. Weights totalling
            // more than 1 are normalised instead.
            const float layerValue =
                sum >= 1.0f ? track.layerSum[c] / sum : track.layerSum[c] + (1.0f - sum) * lower;
            track.value[c] = covered ? layerValue : lower + (layerValue - lower) * layerWeight;
            track.mask |= bit;
            track.layerSum[c] = 0.0f;
            track.layerWeight[c] = 0.0f;
        }
        track.layerMask = 0;
    }
}

void AnimationSampler::Apply()
{
    for (Track& track : m_tracks)
    {
        if (track.mask == 0)
            continue;
        if (Object* target = track.target.Get())
        {
            // write takes all channels at once. A clip driving only localPosition.y leaves mask 2
            // against allChannels 7, so x and z are filled from the object to keep their values.
            if (track.mask != track.allChannels)
            {
                const float* current = Current(track);
                for (int32_t c = 0; c < 4; ++c)
                    if (!(track.mask & (1u << c)))
                        track.value[c] = current[c];
            }
            track.property->write(*target, track.parameter, track.value);
        }
        track.mask = 0;
        // Current is only called for tracks that end up with a mask, so the early skip above
        // cannot leave an old read marked as fresh.
        track.currentRead = false;
    }
}
} // namespace Engine
