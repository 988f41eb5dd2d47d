#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Image;
class Renderer;
class Sprite;
class Texture2D;

// Plays a clip of pictures into a texture shown on a renderer's material or a UI image: the PNG files
// of a folder
// below assets/Resources, in file-name order, at a frame rate, or, with no folder, a generated moving
// pattern. Advances with the scaled time in the animation phase.
class VideoPlayer : public Behaviour
{
    ENGINE_TYPE(Engine::VideoPlayer, Engine::Behaviour)

public:
    VideoPlayer();
    ~VideoPlayer() override;

    // From the start after Stop or at the end of a clip that does not loop; from where it was after
    // Pause.
    void Play();
    void Pause();
    // Back to frame 0, not playing.
    void Stop();
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }

    double Time() const { return m_time; }
    void SetTime(double seconds);
    int64_t Frame() const;
    void SetFrame(int64_t frame);
    int64_t FrameCount();
    double Length();
    float FrameRate() const { return m_frameRate; }
    void SetFrameRate(float framesPerSecond);
    bool IsLooping() const { return m_loop; }
    void SetLooping(bool loop) { m_loop = loop; }

    // A folder of PNG frames ("Video/Intro"); empty for the generated pattern.
    const std::string& FrameFolder() const { return m_frameFolder; }
    void SetFrameFolder(std::string folder);

    // The picture of the frame on show.
    Ref<Texture2D> Texture();
    Ref<Renderer> TargetRenderer() const { return m_targetRenderer; }
    // The renderer's own material shows the texture from now on.
    void SetTargetRenderer(Ref<Renderer> renderer);
    Ref<Image> TargetImage() const { return m_targetImage; }
    // The image shows the texture (through a sprite the player keeps) from now on.
    void SetTargetImage(Ref<Image> image);

    // Sent each time the clip reaches its end (then loops or stops).
    Event<> LoopPointReached;

    void Internal_Animate(float deltaTime);
    int32_t m_systemSlot = -1;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Prepare();
    void ShowFrame(int64_t frame);
    void Generate(int64_t frame);
    bool Decode(const std::filesystem::path& file);
    void AttachTargets();
    void FitImage();

    std::string m_frameFolder;      // designer-set
    float m_frameRate = 30.0f;      // designer-set
    bool m_loop = true;             // designer-set
    bool m_playOnAwake = true;      // designer-set
    int32_t m_width = 128;          // designer-set: size of the generated pattern
    int32_t m_height = 128;         // designer-set
    int32_t m_generatedFrames = 90; // designer-set: length of the generated pattern
    Ref<Renderer> m_targetRenderer; // designer-set
    Ref<Image> m_targetImage;       // designer-set

    std::vector<std::filesystem::path> m_files;
    std::unique_ptr<Texture2D> m_texture;
    std::unique_ptr<Sprite> m_sprite; // over m_texture, for the image
    bool m_prepared = false;
    bool m_playing = false;
    bool m_paused = false;
    double m_time = 0.0;
    int64_t m_shown = -1;
    ENGINE_FIELDS(m_frameFolder, m_frameRate, m_loop, m_playOnAwake, m_width, m_height, m_generatedFrames,
                  m_targetRenderer, m_targetImage)
};
} // namespace Engine
