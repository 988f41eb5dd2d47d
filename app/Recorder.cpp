/*
 * Keeps each drawn frame of a --record run, either as numbered PNGs or in a video with sound.
 * Whether m_video is set decides between the two in AfterFrame and Finish. For a video,
 * PrepareSound must run before the engine makes its audio device, so that KeepSound can collect
 * the mixed samples after each frame. m_recorded counts the frames kept and drives the file names,
 * the progress lines and the length of the sound track.
 */
#include "app/Recorder.h"
#include "app/VideoOutput.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace
{
constexpr int32_t SOUND_RATE = Engine::Audio::NullAudioDevice::REFERENCE_RATE;
// Without a terminal to update in place, a progress line once a second of footage.
constexpr int64_t PLAIN_PROGRESS_EVERY = static_cast<int64_t>(RECORD_FPS);

// A file whose size cannot be read shows as 0.0 MB, since this only feeds the closing message.
// 5242880 bytes give "5.0 MB".
std::string Megabytes(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f MB", ec ? 0.0 : static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}
} // namespace

// The comparison is exact, so "clip.MP4" records into a folder of that name. ParseCommandLine
// makes the same test to decide whether to check for a folder; the two must stay alike.
bool Recorder::RecordsVideo(const StumpcutOptions& options)
{
    return std::filesystem::path(options.recordDir).extension() == ".mp4";
}

// The factory stays set until a Recorder is destroyed. Capture is started before the device is
// handed over, so the samples are there for KeepSound to take.
void Recorder::PrepareSound(const StumpcutOptions& options)
{
    if (!RecordsVideo(options))
        return;
    Engine::Audio::AudioSystem::SetDeviceFactory(
        []
        {
            auto device = std::make_unique<Engine::Audio::NullAudioDevice>(SOUND_RATE);
            device->StartCapture();
            return device;
        });
}

// For a folder m_video stays null, which the other methods read as the picture mode. An estimate
// of 0 means the length is unknown.
Recorder::Recorder(const StumpcutOptions& options, int64_t estimatedFrames)
    : m_path(options.recordDir), m_estimate(estimatedFrames), m_terminal(isatty(STDERR_FILENO) == 1)
{
    if (!RecordsVideo(options))
        return;
    Engine::VideoSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.framesPerSecond = static_cast<int32_t>(RECORD_FPS);
    settings.soundSampleRate = SOUND_RATE;
    m_video = OpenVideoOutput(m_path, settings);
}

Recorder::~Recorder()
{
    Engine::Audio::AudioSystem::SetDeviceFactory({});
}

void Recorder::KeepSound()
{
    std::vector<float> sound;
    if (Engine::Audio::AudioSystem* audio = Engine::Audio::AudioSystem::Current())
        if (Engine::Audio::NullAudioDevice* device = audio->NullDevice())
            sound = device->TakeCaptured();
    // Frames before the first sound (or a scene without any) are silent, and the sound track keeps the
    // pictures' length to the sample.
    const int64_t due = m_recorded * SOUND_RATE / static_cast<int64_t>(RECORD_FPS);
    // Suppose the rate is 48000: three frames at 30 per second are due 4800 sample frames. With
    // 3200 handed over and 1500 just captured, 100 are missing, and 200 zeros are appended because
    // the samples are stereo pairs. Working from the running total keeps rounding from adding up,
    // and a surplus simply lowers the next shortfall.
    const int64_t shortfall = due - m_soundFrames - static_cast<int64_t>(sound.size() / 2);
    if (shortfall > 0)
        sound.resize(sound.size() + static_cast<size_t>(shortfall) * 2, 0.0f);
    m_video->AddSound(sound.data(), static_cast<int64_t>(sound.size() / 2));
    m_soundFrames += static_cast<int64_t>(sound.size() / 2);
}

bool Recorder::AfterFrame()
{
    try
    {
        if (m_video)
        {
            Engine::Texture2D frame;
            if (!Engine::Screenshot::ReadFrame(frame))
            {
                std::fprintf(stderr, "\nstumpcut: frame %lld was not drawn; stopping the recording\n",
                             static_cast<long long>(m_recorded + 1));
                return false;
            }
            m_video->AddFrame(frame);
            // Counted before KeepSound, which works out the sound due from m_recorded; in the
            // other order silence would be filled in one frame late.
            ++m_recorded;
            KeepSound();
        }
        else
        {
            char name[32];
            // Numbers start at 1, and the name has to match the pattern Finish writes into
            // capture.json.
            std::snprintf(name, sizeof(name), "frame-%06lld.png", static_cast<long long>(m_recorded + 1));
            if (!Engine::Screenshot::CaptureFrame(std::filesystem::path(m_path) / name))
            {
                std::fprintf(stderr, "\nstumpcut: cannot write frame %lld into %s; stopping the recording\n",
                             static_cast<long long>(m_recorded + 1), m_path.c_str());
                return false;
            }
            ++m_recorded;
        }
    }
    catch (const Engine::VideoError& e)
    {
        std::fprintf(stderr, "\nstumpcut: %s; stopping the recording\n", e.what());
        return false;
    }
    ShowProgress(false);
    return true;
}

// In a terminal one line is redrawn and only the last call ends it. Elsewhere 75 frames print at
// 30, 60 and finally 75, while 60 frames print at 30 and 60 and the last call adds nothing.
void Recorder::ShowProgress(bool last)
{
    // Plain lines come on whole seconds; the last one unless its second just printed it.
    if (!m_terminal && (m_recorded % PLAIN_PROGRESS_EVERY != 0) != last)
        return;
    const long long recorded = static_cast<long long>(m_recorded);
    const char* start = m_terminal ? "\r" : "";
    const char* end = m_terminal && !last ? "" : "\n";
    if (m_estimate > 0)
        std::fprintf(stderr, "%sstumpcut: recorded %lld of ~%lld frames%s", start, recorded,
                     static_cast<long long>(m_estimate), end);
    else
        std::fprintf(stderr, "%sstumpcut: recorded %lld frames%s", start, recorded, end);
    std::fflush(stderr);
}

// The completed flag is only written to capture.json; a video does not carry it.
bool Recorder::Finish(bool completed)
{
    ShowProgress(true);
    if (!m_video)
    {
        std::filesystem::create_directories(m_path);
        std::ofstream(std::filesystem::path(m_path) / "capture.json")
            << "{\"frameRate\": " << RECORD_FPS << ", \"frameCount\": " << m_recorded
            << ", \"pattern\": \"frame-%06d.png\", \"completed\": " << (completed ? "true" : "false")
            << "}\n";
        return true;
    }
    try
    {
        m_video->Finish();
    }
    catch (const Engine::VideoError& e)
    {
        std::fprintf(stderr, "stumpcut: %s; no video was written\n", e.what());
        return false;
    }
    // Comes after m_video->Finish(), so that Megabytes measures the finished file.
    std::fprintf(stderr,
                 "stumpcut: wrote %s (%.1f s, %lld frames, %s; encoding took %.1f s on a worker thread)\n",
                 std::filesystem::absolute(m_path).lexically_normal().string().c_str(), m_video->Seconds(),
                 static_cast<long long>(m_recorded), Megabytes(m_path).c_str(), m_video->EncoderSeconds());
    return true;
}
