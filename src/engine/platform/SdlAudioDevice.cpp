#include "engine/platform/SdlAudioDevice.h"

#include "engine/audio/VoiceMixer.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Engine
{
namespace
{
std::atomic<bool> s_fallbackLogged{false};

// SDL lets a closing device drain for two buffers before its audio thread ends, and the silent driver
// has nothing to drain and no card to underrun: a short buffer there keeps the close (every quit of a
// headless run) under 8 ms instead of 60.
constexpr int32_t SILENT_BUFFER_FRAMES = 128;
} // namespace

SdlAudioDevice::SdlAudioDevice(int32_t sampleRate, int32_t bufferFrames)
    : m_sampleRate(sampleRate), m_bufferFrames(bufferFrames)
{
}

SdlAudioDevice::~SdlAudioDevice()
{
    Stop();
    if (m_device)
        SDL_CloseAudioDevice(m_device);
    if (m_subsystemUp)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::TryOpen(int32_t bufferFrames, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    m_subsystemUp = true;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = m_sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer always sees this
    // format and rate.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0)
    {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystemUp = false;
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "unknown";
    return true;
}

void SdlAudioDevice::ResetFallbackNoticeForTesting()
{
    s_fallbackLogged = false;
}

bool SdlAudioDevice::Open()
{
    if (m_device)
        return true;
    std::string error;
    // A headless run has nobody to listen, and probing sound servers there only fills the log.
    const char* video = SDL_GetCurrentVideoDriver();
    const bool headless = video && std::strcmp(video, "offscreen") == 0;
    if (!headless && TryOpen(m_bufferFrames, error))
        return true;
    // No sound server or card (a container, a build machine): the dummy driver keeps the audio thread
    // and its timing, so the game behaves the same, only silently.
    const std::string firstError = error;
    // Override: a driver named in the environment must not win over the fallback.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool dummyOpened = TryOpen(std::min(m_bufferFrames, SILENT_BUFFER_FRAMES), error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!s_fallbackLogged.exchange(true))
    {
        if (!dummyOpened)
            Log::Warning("Audio: no sound device (" + (headless ? std::string("headless run") : firstError) +
                         "), not even a silent one (" + error + "); sound is mixed without output");
        else if (headless)
            Log::Info("Audio: headless run; sound is mixed on the silent driver");
        else
            Log::Warning("Audio: no sound device (" + firstError + "); the game plays silently");
    }
    return dummyOpened;
}

void SdlAudioDevice::Start(Audio::VoiceMixer& mixer)
{
    if (!m_device)
        return;
    // The callback reads m_mixer only once the device runs, and SDL starts it after this store.
    m_mixer = &mixer;
    SDL_PauseAudioDevice(m_device, 0);
}

void SdlAudioDevice::Stop()
{
    if (!m_device || !m_mixer)
        return;
    // Closing joins SDL's audio thread, so the mixer is never called again once this returns.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_mixer = nullptr;
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int length)
{
    auto* self = static_cast<SdlAudioDevice*>(user);
    const int32_t frames = length / static_cast<int32_t>(2 * sizeof(float));
    if (!self->m_mixer)
    {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    self->m_mixer->Render(reinterpret_cast<float*>(stream), frames);
}
} // namespace Engine
