#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class AudioMixerGroup;
class AudioMixerSnapshot;
namespace Audio
{
class AudioSystem;
}

// A designer-made mixer (*.mixer.json): groups in the order the file lists them, each with a volume in
// decibels and a parent, and named snapshots of those volumes.
//
//   {"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, ...],
//    "snapshots": [{"name": "all", "volumes": {"Music": 0, "SFX": 0}}, ...],
//    "startSnapshot": "all"}
//
// The first group is the root and has no parent; a parent is listed before its children. A snapshot
// gives 0 dB to every group it does not name; volumes lie in -80..20 dB, and -80 is silence. Without
// "startSnapshot" the first snapshot applies when the mixer loads.
class AudioMixer final : public Object
{
    ENGINE_TYPE(Engine::AudioMixer, Engine::Object)

public:
    AudioMixer();
    ~AudioMixer() override;

    // Builds a mixer from the file's text; throws AssetError naming `label` and the problem.
    static std::unique_ptr<AudioMixer> Parse(std::string_view json, const std::string& label);

    // Every group whose path ("Master/SFX") contains `subPath`, in mixer order; all of them for "".
    std::vector<Ref<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
    Ref<AudioMixerGroup> FindGroup(std::string_view name) const;
    Ref<AudioMixerSnapshot> FindSnapshot(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return m_groups; }
    const std::vector<std::unique_ptr<AudioMixerSnapshot>>& Snapshots() const { return m_snapshots; }
    // The snapshot last transitioned to (the start snapshot at first).
    Ref<AudioMixerSnapshot> CurrentSnapshot() const { return m_current; }
    bool IsTransitioning() const { return m_transitionLength > 0.0f; }

    // Linear gain of a group after its parents' volumes (what the voices routed to it are scaled by).
    float EffectiveGain(const AudioMixerGroup& group) const;

    void Internal_TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
    void Internal_GroupVolumeChanged();
    void Internal_Advance(float seconds);
    void Internal_Detach();

private:
    void SendGains(bool jump);
    size_t IndexOf(const AudioMixerGroup& group) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> m_snapshots;
    Ref<AudioMixerSnapshot> m_current;
    std::vector<float> m_sentGains; // per group, -1 until sent
    std::vector<float> m_transitionFrom;
    std::vector<float> m_transitionTo;
    float m_transitionLength = 0.0f;
    float m_transitionElapsed = 0.0f;
    Audio::AudioSystem* m_system = nullptr;
};

namespace Audio
{
// Decibels to linear gain, with -80 dB and below as exact silence.
float DecibelsToGain(float decibels);
} // namespace Audio
} // namespace Engine
