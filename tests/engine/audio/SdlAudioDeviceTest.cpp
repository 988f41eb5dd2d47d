/*
 * Checks that the SDL device still works on a machine without sound. With an impossible driver
 * name set, opening must fall back to the dummy driver, log one warning for the whole process, and
 * go on pulling commands through the mixer. A log listener collects the warnings while two devices
 * are opened in turn.
 */
#include "engine/platform/SdlAudioDevice.h"
#include "engine/audio/ClipData.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
TEST(SdlAudioDevice, FallsBackToTheSilentDriverSaysSoOnceAndStillPullsTheMixer)
{
    // A driver that does not exist stands for a machine without sound.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The notice is given once per process, so an earlier test could otherwise have used it up.
    Engine::SdlAudioDevice::ResetFallbackNoticeForTesting();
    std::vector<std::string> warnings;
    Engine::Log::SetConsoleEnabled(false);
    // The listener writes to a local vector and must be removed before that goes out of scope.
    const int token = Engine::Log::AddListener(
        [&](const std::string& message, const std::string&, Engine::LogType type)
        {
            if (type == Engine::LogType::Warning)
                warnings.push_back(message);
        });

    // The command carries only a pointer to the clip, so the clip is declared before the mixer and
    // outlives it.
    Engine::Audio::ClipData clip;
    clip.samples.assign(44100, 0.5f);
    Engine::Audio::VoiceMixer mixer(44100);
    Engine::Audio::AudioCommand command;
    command.type = Engine::Audio::AudioCommand::Type::SetClip;
    command.source = 0;
    command.clip = &clip;
    command.sequence = 1;
    mixer.Push(command);
    command.type = Engine::Audio::AudioCommand::Type::Play;
    command.sequence = 2;
    mixer.Push(command);
    {
        Engine::SdlAudioDevice device(44100, 512);
        ASSERT_TRUE(device.Open());
        EXPECT_TRUE(device.IsDummy());
        device.Start(mixer);
        // The dummy driver calls back in real time; the main thread only looks, it never waits on a lock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mixer.ProcessedSequence() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // If the wait ran into its deadline, the missing commands show up here.
        EXPECT_EQ(mixer.ProcessedSequence(), 2u);
        device.Stop();
    }
    {
        Engine::SdlAudioDevice second(44100, 512);
        // The second device falls back as well, but must add no second warning.
        EXPECT_TRUE(second.Open());
    }
    Engine::Log::RemoveListener(token);
    Engine::Log::SetConsoleEnabled(true);
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Audio: no sound device"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("plays silently"), std::string::npos) << warnings[0];
}
} // namespace
