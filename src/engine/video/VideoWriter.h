#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace Engine
{
class Texture2D;

// A video file could not be made or finished (no encoder in this build, an unwritable path, a full
// disk). The message is one line naming the file.
class VideoError : public std::runtime_error
{
public:
    explicit VideoError(const std::string& what) : std::runtime_error(what) {}
};

struct VideoSettings
{
    int32_t width = 720; // both even: the picture is stored with colour at half resolution
    int32_t height = 1280;
    int32_t framesPerSecond = 30;
    int32_t soundSampleRate = 44100; // interleaved stereo; 0 for a file without sound
};

// Writes frames and their sound into an MP4 file: H.264 pictures at a constant frame rate and AAC
// sound. The encoding runs on a worker thread, so the frame loop only pays for handing over a copy;
// a full hand-over queue makes the caller wait rather than grow without bound. A file that was not
// finished without error is removed, so a broken file is never left behind looking like a result.
class VideoWriter
{
public:
    // Whether this build carries the encoders.
    static bool Available();

    // Creates the file and starts the encoders; throws VideoError.
    VideoWriter(std::filesystem::path file, const VideoSettings& settings);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // A frame as the renderer reads it back (RGBA8, rows bottom to top, the settings' size). Throws
    // VideoError when the size is wrong or the worker has already failed.
    void AddFrame(const Texture2D& frame);
    // Sound to go with the frames: interleaved stereo samples, `frames` sample frames.
    void AddSound(const float* interleavedStereo, int64_t frames);
    // Drains the encoders and writes the file's index; throws VideoError (and removes the file) when
    // any part of the file could not be written.
    void Finish();

    int64_t FramesAdded() const { return m_framesAdded; }
    // The video's length from its frame count.
    double Seconds() const;
    // Wall-clock seconds the worker spent converting and encoding, for the record of speed.
    double EncoderSeconds() const;
    const std::filesystem::path& File() const { return m_file; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::filesystem::path m_file;
    VideoSettings m_settings;
    int64_t m_framesAdded = 0;
    double m_encoderSecondsAfterFinish = 0.0;
};
} // namespace Engine
