#pragma once
#include "app/CommandLine.h"

#include <cstdint>
#include <memory>
#include <string>

class VideoOutput;

// Keeps every frame of a --record run: as frame-NNNNNN.png files plus capture.json in a folder, or,
// for a path ending in ".mp4", as one video file with the game's sound. The sound is mixed offline,
// one frame's length at a time, so it stays in step with the pictures however slowly they are drawn.
class Recorder
{
public:
    // Whether the options record into a video file rather than a folder of pictures.
    static bool RecordsVideo(const StumpcutOptions& options);
    // Before the engine starts: a video takes its sound from an offline mixer instead of the sound card.
    static void PrepareSound(const StumpcutOptions& options);

    // Opens the recording; throws Engine::VideoError when the video file cannot be made.
    Recorder(const StumpcutOptions& options, int64_t estimatedFrames);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // After each frame: keeps the frame just drawn (and its sound). False, after one line on standard
    // error, when it could not be kept.
    bool AfterFrame();
    // Ends the recording and prints where it went. False, after one line, when it could not be finished.
    bool Finish(bool completed);

private:
    void ShowProgress(bool last);
    void KeepSound();

    std::string m_path;
    int64_t m_estimate;
    int64_t m_recorded = 0;
    int64_t m_soundFrames = 0; // sample frames handed to the video so far
    bool m_terminal;
    std::unique_ptr<VideoOutput> m_video;
};
