#pragma once
#include "engine/video/VideoWriter.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace Engine
{
class Texture2D;
}

// A video file being written. The writer and the codec libraries under it live in a module of their
// own (VIDEO_MODULE_FILE, next to the executable) that only a run recording a video loads, so every
// other start skips loading those libraries. Methods throw Engine::VideoError as the writer does.
class VideoOutput
{
public:
    virtual ~VideoOutput() = default;
    virtual void AddFrame(const Engine::Texture2D& frame) = 0;
    virtual void AddSound(const float* interleavedStereo, int64_t frames) = 0;
    virtual void Finish() = 0;
    virtual double Seconds() const = 0;
    virtual double EncoderSeconds() const = 0;
};

inline constexpr const char* VIDEO_MODULE_FILE = "libstumpcut_video.so";
// The module's one entry point, looked up by this name: a new video output, or none with the reason
// (one line naming the file) copied into `error`.
inline constexpr const char* VIDEO_MODULE_ENTRY = "StumpcutOpenVideo";
using OpenVideoFunction = VideoOutput* (*)(const char* file, const Engine::VideoSettings& settings,
                                           char* error, size_t errorSize);

// Loads the module at its first use (it stays loaded) and opens the file through it. Throws
// Engine::VideoError naming the file when the module cannot be loaded or the file cannot be made.
std::unique_ptr<VideoOutput> OpenVideoOutput(const std::filesystem::path& file,
                                             const Engine::VideoSettings& settings);
