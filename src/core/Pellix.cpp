/*
 * Forwards static calls to the core, audio and haptics access objects that Umbrella holds. The
 * Require helpers look the object up afresh on each call and throw, naming the operation, when it
 * is absent, so no pointer is cached between calls. Most calls then pass their arguments straight
 * through; IncrementAndSetInt combines a read and a write. The two ad calls touch no service and
 * finish inside the call itself.
 */
#include "core/Pellix.h"

#include "core/Umbrella.h"
#include "core/UseStatsManager.h"
#include "engine/core/Errors.h"

#include <string>

namespace
{
// Turns a missing core object into an error that names the call, such as "Pellix.GetInt: the core
// access object has not been initialised", instead of a null dereference.
PXCore::CoreAccess& RequireCore(const char* operation)
{
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    if (!core)
        throw Engine::NullReferenceError(std::string("Pellix.") + operation +
                                         ": the core access object has not been initialised");
    return *core;
}

// Same contract as RequireCore. Umbrella hands out each access object separately, so finding the
// core says nothing about audio.
PXCore::AudioAccess& RequireAudio(const char* operation)
{
    PXCore::AudioAccess* audio = PXCore::Umbrella::Audio();
    if (!audio)
        throw Engine::NullReferenceError(std::string("Pellix.") + operation +
                                         ": the audio access object has not been initialised");
    return *audio;
}

// Checks the access object alone; HapticsAccess throws its own error if the manager behind it has
// gone.
PXCore::HapticsAccess& RequireHaptics(const char* operation)
{
    PXCore::HapticsAccess* haptics = PXCore::Umbrella::Haptics();
    if (!haptics)
        throw Engine::NullReferenceError(std::string("Pellix.") + operation +
                                         ": the haptics access object has not been initialised");
    return *haptics;
}
} // namespace

bool Pellix::CheckCanPlay(const std::function<void()>& closeCallback)
{
    return RequireCore("CheckCanPlay").CheckForConnectionToPlay(closeCallback);
}

bool Pellix::IsInAirplaneMode()
{
    return RequireCore("IsInAirplaneMode").IsAirplaneMode();
}

void Pellix::RecordNewPlay()
{
    // There are two ways to fail: a missing core object throws inside RequireCore, while a core
    // without statistics yields null here and throws below.
    PXCore::Stats::UseStatsManager* stats = RequireCore("RecordNewPlay").GetUseStats();
    if (!stats)
        throw Engine::NullReferenceError(
            "Pellix.RecordNewPlay: there are no play statistics; the play is not "
            "counted");
    stats->RecordANewPlay();
}

void Pellix::ShowRewardAd(const std::string& location, const std::function<void()>& success,
                          const std::function<void()>& fail)
{
    // The callback runs before this function returns, so a caller must have its own state ready
    // before asking for the ad. Neither location nor fail is used.
    if (success)
        success();
}

void Pellix::ShowInterstitialAd(const std::string& location, const std::function<void()>& finished)
{
    // Calling an empty std::function would throw std::bad_function_call, hence the test. Here too
    // the callback runs before the return.
    if (finished)
        finished();
}

void Pellix::PlaySFX(const PXAudio::AudioClipReference& clipRef, uint64_t delay, bool force, bool looping,
                     std::function<void()> callback, int32_t channel, float pitch)
{
    // The callback arrives by value and is moved on, which avoids copying whatever it captured.
    RequireAudio("PlaySFX").PlaySFX(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}

void Pellix::PlayMusic(const PXAudio::AudioClipReference& clipRef, uint64_t delay, bool force, bool looping,
                       std::function<void()> callback, int32_t channel, float pitch)
{
    // Looping and channel 1 come from the default arguments in the declaration; a caller that
    // passes others gets those instead.
    RequireAudio("PlayMusic").PlayMusic(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}

void Pellix::PlayOneShotSFX(const PXAudio::AudioClipReference& clip, float volume, int32_t channel,
                            float pitch)
{
    RequireAudio("PlayOneShotSFX").PlayOneShotSFX(clip, volume, channel, pitch);
}

void Pellix::SetChannelVolume(int32_t channel, float volume)
{
    RequireAudio("SetChannelVolume").SetChannelVolume(channel, volume);
}

void Pellix::SetChannelVolumeInTime(int32_t channel, float volume, float time)
{
    RequireAudio("SetChannelVolumeInTime").SetChannelVolumeInTime(channel, volume, time);
}

void Pellix::StopSFX(int32_t channel)
{
    // The channel alone decides what stops: despite the name, passing 1 addresses the music
    // channel.
    RequireAudio("StopSFX").Stop(channel);
}

void Pellix::TriggerHaptics(PXCore::IHapticsService::HapticType type)
{
    RequireHaptics("TriggerHaptics").Trigger(type);
}

void Pellix::TriggerHapticsBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst,
                                 PXCore::IHapticsService::HapticType hapticType, bool useRealTime)
{
    RequireHaptics("TriggerHapticsBurst")
        .TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType, useRealTime);
}

// The list templates go through here rather than through typed core calls. They treat a null store
// as an empty list on reading and as nothing to do on writing.
PXCore::SaveData::SaveDataManager* Pellix::SaveStore(const char* operation)
{
    return RequireCore(operation).GetSaveDataManager();
}

void Pellix::Save()
{
    RequireCore("Save").SaveBucketData();
}

int32_t Pellix::GetInt(std::string_view bucketKey, int32_t defaultValue, std::string_view subKey)
{
    return RequireCore("GetInt").GetInt(bucketKey, defaultValue, subKey);
}

void Pellix::SetInt(std::string_view bucketKey, int32_t value, std::string_view subKey)
{
    RequireCore("SetInt").SetInt(bucketKey, value, subKey);
}

int32_t Pellix::IncrementAndSetInt(std::string_view bucketKey, std::string_view subKey, int32_t increment)
{
    // One lookup serves both steps, so the read and the write go to the same core object.
    PXCore::CoreAccess& core = RequireCore("IncrementAndSetInt");
    // With no stored value the read gives 0, so a first call with increment 1 stores and returns
    // 1; a stored 5 with increment -2 becomes 3. Callers must keep the sum within int32_t, since
    // signed overflow is undefined.
    const int32_t sum = core.GetInt(bucketKey, 0, subKey) + increment;
    core.SetInt(bucketKey, sum, subKey);
    return sum;
}

int64_t Pellix::GetLong(std::string_view bucketKey, int64_t defaultValue, std::string_view subKey)
{
    return RequireCore("GetLong").GetLong(bucketKey, defaultValue, subKey);
}

void Pellix::SetLong(std::string_view bucketKey, int64_t value, std::string_view subKey)
{
    RequireCore("SetLong").SetLong(bucketKey, value, subKey);
}

bool Pellix::GetBool(std::string_view bucketKey, bool defaultValue, std::string_view subKey)
{
    return RequireCore("GetBool").GetBool(bucketKey, defaultValue, subKey);
}

void Pellix::SetBool(std::string_view bucketKey, bool value, std::string_view subKey)
{
    RequireCore("SetBool").SetBool(bucketKey, value, subKey);
}

float Pellix::GetFloat(std::string_view bucketKey, float defaultValue, std::string_view subKey)
{
    return RequireCore("GetFloat").GetFloat(bucketKey, defaultValue, subKey);
}

void Pellix::SetFloat(std::string_view bucketKey, float value, std::string_view subKey)
{
    RequireCore("SetFloat").SetFloat(bucketKey, value, subKey);
}

// Returns an owned string, so the result does not depend on how long the key or default views
// live.
std::string Pellix::GetString(std::string_view bucketKey, std::string_view defaultValue,
                              std::string_view subKey)
{
    return RequireCore("GetString").GetString(bucketKey, defaultValue, subKey);
}

void Pellix::SetString(std::string_view bucketKey, std::string_view value, std::string_view subKey)
{
    RequireCore("SetString").SetString(bucketKey, value, subKey);
}
