#pragma once
#include "audio/AudioClipReference.h"
#include "core/AudioService.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{
class AudioClip;
class AudioMixer;
class AudioMixerSnapshot;
class AudioSource;
} // namespace Engine

namespace PXAudio
{
class AudioChannel;
class AudioSoundList;

// Numbered playback channels over the groups of the game's mixer (one audio source per group, in mixer
// order), the persisted music and effects switches and the snapshot they select. A plain object made
// at start-up and reached through the facades.
class AudioManager final : public PXCore::IAudioService
{
public:
    static constexpr int32_t CHANNEL_ONESHOT = -1; // no channel: a temporary source at the world origin
    static constexpr int32_t CHANNEL_MASTER = 0;
    static constexpr int32_t CHANNEL_MUSIC = 1;
    static constexpr int32_t CHANNEL_SFX = 2;
    static constexpr const char* MUSIC_ENABLED = "MUSIC_ENABLED";
    static constexpr const char* SFX_ENABLED = "SFX_ENABLED";

    // Where the mixer, its four snapshots and the sound list come from (the audio interface asset).
    class IDelegate
    {
    public:
        virtual ~IDelegate() = default;
        virtual Engine::Ref<Engine::AudioMixer> GetAudioMixer() const = 0;
        virtual Engine::Ref<Engine::AudioMixerSnapshot> GetAllSnapshot() const = 0;
        virtual Engine::Ref<Engine::AudioMixerSnapshot> GetNoneSnapshot() const = 0;
        virtual Engine::Ref<Engine::AudioMixerSnapshot> GetMusicSnapshot() const = 0;
        virtual Engine::Ref<Engine::AudioMixerSnapshot> GetSFXSnapshot() const = 0;
        virtual Engine::Ref<PXAudio::AudioSoundList> GetAudioSoundList() const = 0;
    };

    AudioManager() = default;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Builds one channel per mixer group, reads the switches and selects their snapshot. Without a
    // delegate the manager stays without channels.
    void Initialise(IDelegate* del);

    bool MusicEnabled() const override { return m_musicEnabled; }
    bool SFXEnabled() const override { return m_sfxEnabled; }
    // Stores the value, selects the snapshot for both switches, then saves both switches.
    void SetMusicEnabled(bool enabled) override;
    void SetSFXEnabled(bool enabled) override;
    // None without a delegate.
    Engine::Ref<PXAudio::AudioSoundList> AudioSoundList() const override;

    // On a valid channel the channel's Play; any other number plays the clip once at the world origin,
    // through the effects channel's group.
    void Play(const AudioClipReference& clipRef, int32_t channel, uint64_t delay = 0, bool force = false,
              bool looping = false, std::function<void()> callback = {}, float pitch = 1.0f) override;
    void PlayOneShot(const AudioClipReference& clip, int32_t channel, float volume = 1.0f,
                     float pitch = 1.0f) override;
    void PlayButtonClick(bool positive) override;
    // Ignored for a channel that does not exist.
    void Stop(int32_t channel) override;
    // At once for time <= 0, else a glide on the shared routine runner. The rest throw
    // std::out_of_range for a channel that does not exist.
    void SetChannelVolumeInTime(int32_t channel, float volume, float time) override;
    void SetLooping(int32_t channel, bool looping);
    AudioChannel& GetChannel(int32_t channel) const;
    Engine::AudioSource& GetAudioSourceForChannel(int32_t channel) const;
    void PauseChannel(int32_t channel, float time);
    void UnpauseChannel(int32_t channel, float time);
    int32_t ChannelCount() const { return static_cast<int32_t>(m_channels.size()); }

    // Advert hooks: silence everything while an advert plays, then back to the switches' snapshot.
    void MuteForAds();
    void HandleAdStartedShow() { MuteForAds(); }
    void HandleAdShown(const std::string&) { SelectSnapshot(); }
    void HandleAdFailedShow() { SelectSnapshot(); }

private:
    bool ValidChannel(int32_t channel) const { return channel >= 0 && channel < ChannelCount(); }
    const IDelegate* Delegate() const;
    void SelectSnapshot();
    // The clip once through a temporary source at the world origin (the fallback without a channel).
    void PlayAtOrigin(const Engine::Ref<Engine::AudioClip>& clip, float volume) const;

    IDelegate* m_delegate = nullptr;
    Engine::Ref<Engine::Object> m_delegateObject; // when the delegate is an asset: tells when it is gone
    bool m_delegateIsObject = false;
    std::vector<Engine::Ref<AudioChannel>> m_channels;
    bool m_sfxEnabled = true;
    bool m_musicEnabled = true;
};
} // namespace PXAudio
