/*
 * Turns the mixer's groups into numbered channels and sends play, stop, pause and volume calls to
 * them by number. Initialise has to come first: it stores the delegate, builds the channels, loads
 * the two switches and selects the snapshot they call for. Later changes to a switch select a
 * snapshot again and save both values. Mixer assets and sounds are reached through Delegate(),
 * which gives null once the delegate asset is gone.
 */
#include "audio/AudioManager.h"

#include "audio/AudioAutoButton.h"
#include "audio/AudioChannel.h"
#include "audio/AudioSoundList.h"
#include "core/CoroutineHelper.h"
#include "core/Pellix.h"
#include "core/Umbrella.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Checks.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/time/Time.h"

#include <stdexcept>

namespace PXAudio
{
namespace
{
// The persisted switches live in the save store's audio bucket, reached through the facade. Before
// start-up has made the store (a manager tested on its own) they read as on and are not written.
bool LoadSwitch(const char* key)
{
    return PXCore::Umbrella::Core() ? Pellix::GetBool(key, true) : true;
}

void SaveSwitches(bool music, bool sfx)
{
    if (!PXCore::Umbrella::Core())
        return;
    Pellix::SetBool(AudioManager::MUSIC_ENABLED, music);
    Pellix::SetBool(AudioManager::SFX_ENABLED, sfx);
    Pellix::Save();
}

// Moves the volume in a straight line over game time, so unlike a channel's pause fade it stands
// still at time scale 0. From 1 to 0 over 2 seconds, the volume is 0.75 once 0.5 seconds have been
// counted.
Engine::Routine Glide(Engine::Ref<Engine::AudioSource> source, float volume, float time)
{
    const float start = source->Volume();
    float elapsed = 0.0f;
    while (elapsed < time)
    {
        elapsed += Engine::Time::DeltaTime();
        // The source may have been destroyed while the routine waited for the next frame.
        if (!source)
            co_return;
        source->SetVolume(Engine::Math::Lerp(start, volume, elapsed / time));
        co_await Engine::NextFrame{};
    }
    // The last step rarely lands exactly on `time`, so the target is set once more here.
    if (source)
        source->SetVolume(volume);
}
} // namespace

// Meant to run once: a second call would append another set of channels and create another auto
// button.
void AudioManager::Initialise(IDelegate* del)
{
    m_delegate = del;
    m_delegateObject = dynamic_cast<Engine::Object*>(del);
    // Remembers that the delegate started out as an engine object, so that an empty reference
    // later means it was unloaded and not that it was a plain delegate.
    m_delegateIsObject = static_cast<bool>(m_delegateObject);
    if (!del)
        return;
    if (Engine::Ref<Engine::AudioMixer> mixer = del->GetAudioMixer())
    {
        const std::vector<Engine::Ref<Engine::AudioMixerGroup>> groups = mixer->FindMatchingGroups("");
        for (size_t i = 0; i < groups.size(); ++i)
        {
            Engine::GameObject& object =
                Engine::GameObject::Create(groups[i]->Name() + " Channel (" + std::to_string(i) + ")");
            // The manager outlives scenes and keeps references to these objects, so a scene change
            // must not destroy them.
            Engine::Object::DontDestroyOnLoad(&object);
            AudioChannel& channel = object.AddComponent<AudioChannel>();
            channel.Init(groups[i]);
            // The position in this list is the channel number, so the mixer has to list its groups
            // in the order of the CHANNEL_ constants: master 0, music 1, effects 2.
            m_channels.emplace_back(&channel);
        }
    }
    // The automatic button click belongs with the channels: it lives as long and needs no scene.
    Engine::GameObject& autoButton = Engine::GameObject::Create("AudioAutoButton");
    Engine::Object::DontDestroyOnLoad(&autoButton);
    autoButton.AddComponent<AudioAutoButton>();
    m_musicEnabled = LoadSwitch(MUSIC_ENABLED);
    m_sfxEnabled = LoadSwitch(SFX_ENABLED);
    // Comes last because it needs both the delegate and the loaded switches.
    SelectSnapshot();
}

const AudioManager::IDelegate* AudioManager::Delegate() const
{
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr; // the asset has been unloaded
    // A delegate that is not an engine object cannot be checked this way, so it has to outlive its
    // use by the manager.
    return m_delegate;
}

void AudioManager::SetMusicEnabled(bool enabled)
{
    m_musicEnabled = enabled;
    SelectSnapshot();
    SaveSwitches(m_musicEnabled, m_sfxEnabled);
}

void AudioManager::SetSFXEnabled(bool enabled)
{
    m_sfxEnabled = enabled;
    SelectSnapshot();
    SaveSwitches(m_musicEnabled, m_sfxEnabled);
}

Engine::Ref<PXAudio::AudioSoundList> AudioManager::AudioSoundList() const
{
    const IDelegate* del = Delegate();
    return del ? del->GetAudioSoundList() : Engine::Ref<PXAudio::AudioSoundList>();
}

void AudioManager::PlayButtonClick(bool positive)
{
    Engine::Ref<PXAudio::AudioSoundList> list = AudioSoundList();
    if (!list)
        return;
    // Forced, so a quick second press restarts the click instead of being dropped while the
    // channel is still playing.
    Play(positive ? list->ButtonPositive : list->ButtonNegative, CHANNEL_SFX, 0, true);
}

void AudioManager::SelectSnapshot()
{
    const IDelegate* del = Delegate();
    if (!del)
        return;
    // Music on and effects off fails the first test and takes the music snapshot; both off falls
    // through to the none snapshot.
    Engine::Ref<Engine::AudioMixerSnapshot> snapshot = m_musicEnabled && m_sfxEnabled ? del->GetAllSnapshot()
                                                       : m_musicEnabled ? del->GetMusicSnapshot()
                                                       : m_sfxEnabled   ? del->GetSFXSnapshot()
                                                                        : del->GetNoneSnapshot();
    if (snapshot)
        snapshot->TransitionTo(0.0f);
}

void AudioManager::MuteForAds()
{
    const IDelegate* del = Delegate();
    if (!del)
        return;
    // The switches keep their values, so SelectSnapshot can bring back the right mix after the
    // advert.
    if (Engine::Ref<Engine::AudioMixerSnapshot> none = del->GetNoneSnapshot())
        none->TransitionTo(0.0f);
}

void AudioManager::Play(const AudioClipReference& clipRef, int32_t channel, uint64_t delay, bool force,
                        bool looping, std::function<void()> callback, float pitch)
{
    // The fallback takes only the clip and its volume: delay, looping and pitch are ignored and
    // the callback is not called, so nothing should wait for it there.
    if (ValidChannel(channel))
        GetChannel(channel).Play(clipRef, delay, force, looping, std::move(callback), pitch);
    else
        PlayAtOrigin(clipRef.audioClip, clipRef.volume);
}

void AudioManager::PlayAtOrigin(const Engine::Ref<Engine::AudioClip>& clip, float volume) const
{
    if (!clip)
        return;
    // Through the effects group, so the switches and the advert mute reach it like any other effect.
    const Engine::Ref<Engine::AudioMixerGroup> effects = ValidChannel(CHANNEL_SFX)
                                                             ? GetChannel(CHANNEL_SFX).GetAudioMixerGroup()
                                                             : Engine::Ref<Engine::AudioMixerGroup>();
    // With fewer than three groups there is no effects channel, and the group passed here is
    // empty.
    Engine::AudioSource::PlayClipAtPoint(clip, Engine::Vec3{0.0f}, volume, effects);
}

void AudioManager::PlayOneShot(const AudioClipReference& clip, int32_t channel, float volume, float pitch)
{
    // Both branches multiply the two volumes: a clip at 0.5 played with volume 0.8 comes to 0.4.
    // The pitch applies only on a channel.
    if (ValidChannel(channel))
        GetChannel(channel).PlayOneShot(clip, volume, pitch);
    else
        PlayAtOrigin(clip.audioClip, clip.volume * volume);
}

void AudioManager::Stop(int32_t channel)
{
    if (ValidChannel(channel))
        GetChannel(channel).Stop();
}

void AudioManager::SetChannelVolumeInTime(int32_t channel, float volume, float time)
{
    // Checked here rather than by the source a frame into the glide, so the caller sees the error.
    Engine::Checks::AtLeast(volume, 0.0f, "AudioManager.SetChannelVolumeInTime volume");
    // An infinite time would leave the glide running forever at its starting volume.
    Engine::Checks::Finite(time, "AudioManager.SetChannelVolumeInTime time");
    // Changes the source's volume and not the channel's base volume, so the next clip started with
    // Play sets it again from the clip and the base.
    Engine::AudioSource& source = GetAudioSourceForChannel(channel);
    if (time <= 0.0f)
    {
        source.SetVolume(volume);
        return;
    }
    // The manager is a plain object with no routines of its own, so the shared helper runs the
    // glide.
    PXCore::Utils::CoroutineHelper::Instance()->Run(Glide(&source, volume, time));
}

void AudioManager::SetLooping(int32_t channel, bool looping)
{
    GetChannel(channel).SetLooping(looping);
}

AudioChannel& AudioManager::GetChannel(int32_t channel) const
{
    // Tested before the cast to size_t, which would turn -1 into a huge index.
    if (!ValidChannel(channel))
        throw std::out_of_range("AudioManager: channel " + std::to_string(channel) + " does not exist (" +
                                std::to_string(ChannelCount()) + " channels)");
    return *m_channels[static_cast<size_t>(channel)];
}

Engine::AudioSource& AudioManager::GetAudioSourceForChannel(int32_t channel) const
{
    return GetChannel(channel).GetAudioSource();
}

void AudioManager::PauseChannel(int32_t channel, float time)
{
    GetChannel(channel).Pause(time);
}

void AudioManager::UnpauseChannel(int32_t channel, float time)
{
    GetChannel(channel).Unpause(time);
}
} // namespace PXAudio
