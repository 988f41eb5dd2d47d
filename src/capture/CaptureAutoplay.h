#pragma once
#include <cstdint>

// A scripted finger for recording the capture scene: holds for 2 s, lifts for 0.5 s, and so on until
// the content reports completion, then lets the overlay show for a moment. Counts frames, so the
// pattern is the same on every run at a fixed frame rate.
class CaptureAutoplay
{
public:
    explicit CaptureAutoplay(double framesPerSecond);
    ~CaptureAutoplay();
    CaptureAutoplay(const CaptureAutoplay&) = delete;
    CaptureAutoplay& operator=(const CaptureAutoplay&) = delete;

    // Whether the active scene is a capture scene (it has a capture animation player).
    static bool SceneIsCapture();

    void BeforeFrame();
    bool Done() const { return m_done; }
    bool Completed() const { return m_completed; }
    // Frames the whole recording should take, from the longest timeline of the content.
    int64_t EstimatedFrames() const;

private:
    void OnComplete();

    double m_fps;
    int64_t m_frame = 0;
    int64_t m_completedAt = -1;
    bool m_held = false;
    bool m_completed = false;
    bool m_done = false;
};
