/*
 * Turns a play time into a frame number and draws that frame into one texture, from a PNG file or
 * as a generated pattern. Play, seeking and the animation tick set m_time and then go through
 * ShowFrame, which redraws only when the frame number changes. Prepare runs lazily before frames
 * are counted or drawn: it lists the files, creates the texture and attaches it to the targets.
 * Changing the folder clears m_prepared, so the next use lists again. The texture object is kept
 * throughout and only resized, so the material and handed-out references stay on the same picture.
 */
#include "engine/animation/VideoPlayer.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine
{
VideoPlayer::VideoPlayer() = default;
// Defined here, where Texture2D and Sprite are complete types; the header only declares them, and
// unique_ptr needs the full type to delete its object.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Awake()
{
    if (m_playOnAwake)
        Play();
}

void VideoPlayer::OnEnable()
{
    AnimationSystem::Get().Add(*this);
}

void VideoPlayer::OnDisable()
{
    // The slot starts at -1, so a player that holds no slot is not removed.
    if (m_systemSlot >= 0)
        AnimationSystem::Get().Remove(*this);
}

// Does its work once per folder. m_shown goes back to -1, which matches no frame, so the next
// ShowFrame draws even if the number is the same as before the folder changed.
void VideoPlayer::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    m_files.clear();
    m_shown = -1;
    if (!m_texture)
    {
        m_texture = std::make_unique<Texture2D>();
        m_texture->SetName(GameObject().Name() + " video");
    }
    if (!m_frameFolder.empty())
    {
        std::error_code error;
        // A path that IsSafePath rejects leaves the folder empty. No files are then listed, and
        // the player ends up with the warning and the pattern, just as for a folder without PNG
        // files.
        const std::filesystem::path folder = Resources::IsSafePath(m_frameFolder)
                                                 ? Resources::Folder() / m_frameFolder
                                                 : std::filesystem::path();
        // The error_code form makes a missing folder end the loop with no files instead of
        // throwing. The extension test is case-sensitive, so "A.PNG" is not taken.
        if (!folder.empty())
            for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
                 it.increment(error))
                if (it->is_regular_file() && it->path().extension() == ".png")
                    m_files.push_back(it->path());
        // Directory order is unspecified, so the names decide the sequence. They compare as text:
        // "f10.png" comes before "f2.png", while "f02.png" comes before "f10.png".
        std::sort(m_files.begin(), m_files.end());
        if (m_files.empty())
            Log::Warning("VideoPlayer on \"" + GameObject().Name() + "\": no PNG frames in \"Resources/" +
                         m_frameFolder + "\"; a generated pattern plays instead");
    }
    AttachTargets();
}

void VideoPlayer::AttachTargets()
{
    if (Renderer* renderer = m_targetRenderer.Get())
        renderer->GetMaterial().SetMainTexture(Ref<Texture2D>(m_texture.get()));
    FitImage();
}

// The image's sprite covers the whole texture; a frame of another size needs a new sprite.
void VideoPlayer::FitImage()
{
    Image* image = m_targetImage.Get();
    if (!image || !m_texture)
        return;
    const Rect whole{0.0f, 0.0f, static_cast<float>(m_texture->Width()),
                     static_cast<float>(m_texture->Height())};
    if (!m_sprite || m_sprite->TextureRect() != whole)
        m_sprite = Sprite::Create(*m_texture, whole);
    // Set even when the sprite is unchanged, because the image itself may be a newly assigned one.
    image->SetSprite(m_sprite.get());
}

// Before Prepare has run there is no texture to attach, so the target is only stored and Prepare
// attaches it later.
void VideoPlayer::SetTargetImage(Ref<Image> image)
{
    m_targetImage = image;
    if (m_prepared)
        AttachTargets();
}

void VideoPlayer::SetTargetRenderer(Ref<Renderer> renderer)
{
    m_targetRenderer = renderer;
    if (m_prepared)
        AttachTargets();
}

void VideoPlayer::SetFrameFolder(std::string folder)
{
    m_frameFolder = std::move(folder);
    m_prepared = false;
    m_time = 0.0;
    // ShowFrame lists the new folder at once for a clip in use. A stopped player waits until
    // something next asks for a frame or a count.
    if (m_playing || m_paused)
        ShowFrame(0);
}

// At least 1 even with no files and a generated length of 0 or less, so FrameCount() - 1 is a
// valid last frame for the clamps below.
int64_t VideoPlayer::FrameCount()
{
    Prepare();
    return m_files.empty() ? std::max<int64_t>(1, m_generatedFrames) : static_cast<int64_t>(m_files.size());
}

double VideoPlayer::Length()
{
    return static_cast<double>(FrameCount()) / m_frameRate;
}

void VideoPlayer::SetFrameRate(float framesPerSecond)
{
    // Kept above zero because Length and SetFrame divide by it. The play time in seconds is
    // unchanged, so the frame moves: at 1 second, going from 30 to 60 frames per second turns
    // frame 30 into frame 60.
    m_frameRate = std::max(0.001f, framesPerSecond);
}

int64_t VideoPlayer::Frame() const
{
    // The small addition makes up for rounding: a time set as n / rate can multiply back to just
    // under n, and floor would give n - 1. At the very end the result equals FrameCount(), for
    // example 3 s * 30 = 90 with a last frame of 89, so callers cap it.
    return static_cast<int64_t>(std::floor(m_time * m_frameRate + 1e-6));
}

void VideoPlayer::SetFrame(int64_t frame)
{
    const int64_t clamped = std::clamp<int64_t>(frame, 0, FrameCount() - 1);
    m_time = static_cast<double>(clamped) / m_frameRate;
    ShowFrame(clamped);
}

void VideoPlayer::SetTime(double seconds)
{
    m_time = std::clamp(seconds, 0.0, Length());
    ShowFrame(std::min(Frame(), FrameCount() - 1));
}

Ref<Texture2D> VideoPlayer::Texture()
{
    Prepare();
    if (m_shown < 0)
        ShowFrame(std::min(Frame(), FrameCount() - 1));
    return Ref<Texture2D>(m_texture.get());
}

void VideoPlayer::Play()
{
    Prepare();
    // Neither playing nor paused means stopped or run out, and both begin again at 0. A time set
    // while stopped is therefore dropped here.
    if (!m_playing && !m_paused)
        m_time = 0.0;
    m_playing = true;
    m_paused = false;
    ShowFrame(std::min(Frame(), FrameCount() - 1));
}

void VideoPlayer::Pause()
{
    // Ignored when not playing; otherwise a stopped player would count as paused, and Play would
    // not rewind it.
    if (m_playing)
    {
        m_playing = false;
        m_paused = true;
    }
}

void VideoPlayer::Stop()
{
    m_playing = false;
    m_paused = false;
    m_time = 0.0;
    // Without this check, stopping an unused player would list the folder just to draw frame 0.
    if (m_prepared)
        ShowFrame(0);
}

void VideoPlayer::Internal_Animate(float deltaTime)
{
    if (!m_playing)
        return;
    const double length = Length();
    m_time += std::max(0.0f, deltaTime);
    if (m_time + 1e-9 >= length)
    {
        // The overshoot carries into the next round: a 3 second clip at 2.9 advanced by 0.2
        // continues at 0.1. A step longer than several rounds still sends the event once.
        if (m_loop && length > 0.0)
            m_time = std::fmod(m_time, length);
        else
        {
            m_time = length;
            m_playing = false;
        }
        ShowFrame(std::min(Frame(), FrameCount() - 1));
        // Sent after the time, the flags and the picture are settled, so a handler may call Play,
        // Stop or a seek and its result stands; nothing runs after it.
        LoopPointReached.Send();
        return;
    }
    ShowFrame(Frame());
}

// Expects a frame from 0 to FrameCount() - 1, since it indexes m_files directly. m_shown is set
// before decoding, so a broken file warns once when its frame comes up and not on each tick that
// stays on it.
void VideoPlayer::ShowFrame(int64_t frame)
{
    Prepare();
    if (frame == m_shown)
        return;
    m_shown = frame;
    if (m_files.empty() || !Decode(m_files[static_cast<size_t>(frame)]))
        Generate(frame);
    FitImage();
}

// Returns false before touching the texture when the file is missing, empty or not decodable, and
// ShowFrame then generates the pattern for that frame. The last argument asks for four channels,
// whatever the file holds, to match the texture's RGBA rows.
bool VideoPlayer::Decode(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        bytes.empty() ? nullptr
                      : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels)
    {
        Log::Warning("VideoPlayer on \"" + GameObject().Name() + "\": frame \"" + file.filename().string() +
                     "\" cannot be decoded; the generated pattern shows for it");
        return false;
    }
    if (m_texture->Width() != width || m_texture->Height() != height)
        m_texture->Resize(width, height);
    // PNG rows run top to bottom, the texture's bottom to top.
    std::vector<uint8_t>& out = m_texture->MutablePixels();
    const size_t row = static_cast<size_t>(width) * 4;
    // Copies whole rows in reverse: with a height of 4, file row 0 lands in texture row 3.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + static_cast<size_t>(height - 1 - y) * row,
                    pixels + static_cast<size_t>(y) * row, row);
    stbi_image_free(pixels);
    return true;
}

void VideoPlayer::Generate(int64_t frame)
{
    const int32_t width = std::max(1, m_width);
    const int32_t height = std::max(1, m_height);
    if (m_texture->Width() != width || m_texture->Height() != height)
        m_texture->Resize(width, height);
    // Diagonal colour bands that drift one step a frame: plainly moving, the same on every run.
    std::vector<uint8_t>& out = m_texture->MutablePixels();
    const int64_t shift = frame * 4;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* p = out.data() +
                         (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            // Each band is 32 pixels wide and the three repeat after 96. For x 10, y 20 and frame
            // 5 the sum is 10 + 20 + 20 = 50, the middle band, which gives the colour 40, 200, 80.
            // The pattern returns to its start after 24 frames.
            const int64_t band = (x + y + shift) % 96;
            p[0] = static_cast<uint8_t>(band < 32 ? 230 : 40);
            p[1] = static_cast<uint8_t>(band >= 32 && band < 64 ? 200 : 60);
            p[2] = static_cast<uint8_t>(band >= 64 ? 220 : 80);
            p[3] = 255;
        }
}
} // namespace Engine
