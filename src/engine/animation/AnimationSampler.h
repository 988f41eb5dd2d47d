#pragma once
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class AnimationClip;
class GameObject;
class Object;
struct AnimatedProperty;

// Binds clips to the objects below one root and writes their blended samples. A frame is:
// Begin(); per layer, Add() each playing clip with its weight, then EndLayer(layerWeight); Apply().
// Within a layer the weights of a channel add up; where they fall short of 1 the value below (the
// lower layers, or the property's own value) makes up the rest. A layer then covers what is below it
// by its weight. Properties no clip of the frame touches are left alone.
class AnimationSampler
{
public:
    void SetRoot(GameObject* root);
    // Forgets every binding; clips bind again when they are next added.
    void Clear();

    // A slot for the clip (the same slot for the same clip); its curves bind on first use and again
    // whenever the clip changes.
    int32_t Slot(const AnimationClip& clip);
    // Samples the clip at `time` (seconds, already wrapped into the clip) with `weight`.
    void Add(int32_t slot, float time, float weight);
    void EndLayer(float layerWeight);
    void Apply();

    int32_t TrackCount() const { return static_cast<int32_t>(m_tracks.size()); }

private:
    struct Track
    {
        Ref<Object> target;
        const AnimatedProperty* property = nullptr;
        std::string parameter;
        uint8_t allChannels = 0;
        uint8_t mask = 0;      // channels set by the layers so far this frame
        uint8_t layerMask = 0; // channels the current layer touched
        bool currentRead = false;
        float value[4] = {};
        float layerSum[4] = {};
        float layerWeight[4] = {};
        float current[4] = {};
    };
    struct CurveBinding
    {
        int32_t track = -1; // -1: the curve could not bind
        int32_t channel = 0;
    };
    struct ClipBinding
    {
        Ref<AnimationClip> clip;
        uint32_t version = 0;
        std::vector<CurveBinding> curves; // per curve of the clip
    };

    void Bind(ClipBinding& binding, const AnimationClip& clip);
    int32_t TrackFor(Object& target, const AnimatedProperty& property, const std::string& parameter);
    const float* Current(Track& track);

    Ref<GameObject> m_root;
    std::vector<Track> m_tracks;
    std::vector<ClipBinding> m_clips;
    size_t m_curvesInSlots = 0; // the curves of every slot's clip: the most tracks the slots bind
};
} // namespace Engine
