#pragma once
#include "core/HapticsService.h"
#include "core/save_data/SaveDataLists.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PXAudio
{
struct AudioClipReference;
}

// The static convenience facade over PXCore::Umbrella. Calls that need a service fail with
// Engine::NullReferenceError when its access object has not been made yet; the advertising, rating
// and promotion calls are inert in this build and need none.
class Pellix
{
public:
    Pellix() = delete;

    // True: play may go on (the core access object's connection check).
    static bool CheckCanPlay(const std::function<void()>& closeCallback = {});
    static bool IsInAirplaneMode();
    // The info pop-up through the core access object (defined in core/ui/CoreAccessUI.cpp).
    static void ShowPopUpInfo(std::function<void()> closedCallback = {},
                              std::optional<std::string> overrideBodyText = std::nullopt);
    // One more play in the statistics (UseStatsManager.RecordANewPlay); Engine::NullReferenceError
    // without the statistics service.
    static void RecordNewPlay();

    // Completes at once as watched: success is called (if given), fail never.
    static void ShowRewardAd(const std::string& location, const std::function<void()>& success = {},
                             const std::function<void()>& fail = {});
    static void ShowInterstitialAd(const std::string& location, const std::function<void()>& finished = {});
    static void EnableBannerAds(bool enabled) {}
    static void ShowRateUs() {}
    static void IncreaseRewardAdOfferedCount() {}

    // The save store through the core access object (same order: value before the optional sub-key;
    // `bucketKey` is the registered key). Save writes the changed buckets and flushes them to disk.
    static void Save();
    static int32_t GetInt(std::string_view bucketKey, int32_t defaultValue = 0, std::string_view subKey = {});
    static void SetInt(std::string_view bucketKey, int32_t value, std::string_view subKey = {});
    // Reads the int (default 0), adds the increment, writes the sum and returns it.
    static int32_t IncrementAndSetInt(std::string_view bucketKey, std::string_view subKey = {},
                                      int32_t increment = 1);
    static int64_t GetLong(std::string_view bucketKey, int64_t defaultValue = 0,
                           std::string_view subKey = {});
    static void SetLong(std::string_view bucketKey, int64_t value, std::string_view subKey = {});
    static bool GetBool(std::string_view bucketKey, bool defaultValue = false, std::string_view subKey = {});
    static void SetBool(std::string_view bucketKey, bool value, std::string_view subKey = {});
    static float GetFloat(std::string_view bucketKey, float defaultValue = 0.0f,
                          std::string_view subKey = {});
    static void SetFloat(std::string_view bucketKey, float value, std::string_view subKey = {});
    static std::string GetString(std::string_view bucketKey, std::string_view defaultValue = {},
                                 std::string_view subKey = {});
    static void SetString(std::string_view bucketKey, std::string_view value, std::string_view subKey = {});
    template <class T> static std::vector<T> GetList(std::string_view bucketKey, std::string_view subKey = {})
    {
        PXCore::SaveData::SaveDataManager* store = SaveStore("GetList");
        return store ? PXCore::SaveData::ReadSavedList<T>(*store, bucketKey, subKey) : std::vector<T>{};
    }
    template <class T>
    static void SetList(std::string_view bucketKey, const std::vector<T>& value, std::string_view subKey = {})
    {
        if (PXCore::SaveData::SaveDataManager* store = SaveStore("SetList"))
            PXCore::SaveData::WriteSavedList<T>(*store, bucketKey, subKey, value);
    }

    // Audio (through PXCore::AudioAccess, arguments unchanged). Channel 2 is the effects channel, 1 music.
    static void PlaySFX(const PXAudio::AudioClipReference& clipRef, uint64_t delay = 0, bool force = true,
                        bool looping = false, std::function<void()> callback = {}, int32_t channel = 2,
                        float pitch = 1.0f);
    static void PlayMusic(const PXAudio::AudioClipReference& clipRef, uint64_t delay = 0, bool force = true,
                          bool looping = true, std::function<void()> callback = {}, int32_t channel = 1,
                          float pitch = 1.0f);
    static void PlayOneShotSFX(const PXAudio::AudioClipReference& clip, float volume = 1.0f,
                               int32_t channel = 2, float pitch = 1.0f);
    static void SetChannelVolume(int32_t channel, float volume);
    static void SetChannelVolumeInTime(int32_t channel, float volume, float time);
    static void StopSFX(int32_t channel = 2);

    // Haptics (through PXCore::HapticsAccess).
    static void TriggerHaptics(PXCore::IHapticsService::HapticType type);
    static void TriggerHapticsBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst,
                                    PXCore::IHapticsService::HapticType hapticType, bool useRealTime);

private:
    // The core access object's store (null when it has none); Engine::NullReferenceError without the
    // core access object.
    static PXCore::SaveData::SaveDataManager* SaveStore(const char* operation);
};
