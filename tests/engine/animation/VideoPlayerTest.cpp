/*
 * Checks a video player frame by frame: the world steps 0.1 s and the players run at 10 frames a
 * second, so one step is one frame. The first test plays the generated pattern that is used when
 * no folder is set. The second writes small PNG files, follows them onto a material and a UI
 * image, then names a folder that does not exist. What is shown is judged by the pixels of the
 * player's texture.
 */
#include "AnimationTestKit.h"

#include "../assets/AssetTestKit.h"

#include "engine/animation/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Engine::GameObject;
using Engine::VideoPlayer;

// Returns by value, so a result the caller keeps stays as it was when the player moves on to a
// later frame.
std::vector<uint8_t> PixelsOf(VideoPlayer& player)
{
    return player.Texture()->Pixels();
}

class VideoPlayerTest : public ::testing::Test
{
protected:
    VideoPlayerTest() { AnimationTestKit::RegisterTypes(); }

    AssetTestKit::AssetFolder assets;
    AssetTestKit::LogRecorder log;
    Engine::Testing::World world{0.1, {720.0f, 1280.0f}, assets.Path()};
};

TEST_F(VideoPlayerTest, AGeneratedClipPlaysPausesAndEnds)
{
    VideoPlayer& player = GameObject::Create("Screen").AddComponent<VideoPlayer>(); // plays on awake
    player.SetFrameRate(10.0f);
    player.SetLooping(false);
    int ends = 0;
    player.LoopPointReached.Add(Engine::BasicDelegate(this, 1, [&] { ++ends; }));
    // No folder was set, so this counts the generated pattern, frames 0 to 89.
    ASSERT_EQ(player.FrameCount(), 90);
    const std::vector<uint8_t> first = PixelsOf(player);
    world.Step(3);
    EXPECT_EQ(player.Frame(), 3);
    EXPECT_NE(PixelsOf(player), first); // the pattern moves
    player.Pause();
    const std::vector<uint8_t> paused = PixelsOf(player);
    world.Step(4);
    EXPECT_EQ(player.Frame(), 3);
    EXPECT_EQ(PixelsOf(player), paused);
    player.Play();
    // From 88 the first step shows 89 and the second reaches the end at 90. The third finds the
    // player no longer playing, so the end is counted once.
    player.SetFrame(88);
    world.Step(3);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Frame(), 90); // the time stands at the end, showing the last frame
    EXPECT_EQ(ends, 1);
    // Setting the frame redraws at once, without a step and while nothing plays.
    player.SetFrame(0);
    EXPECT_EQ(PixelsOf(player), first);
}

TEST_F(VideoPlayerTest, PngFramesPlayInNameOrderOntoARenderersMaterial)
{
    const std::array<uint8_t, 3> colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Colour i goes into file f(2 - i), so red is written first but is named f2. Playing in the
    // order of writing would start with red and fail.
    for (int i = 0; i < 3; ++i)
    {
        std::vector<uint8_t> rgb;
        for (int p = 0; p < 4; ++p)
            rgb.insert(rgb.end(), colours[i].begin(), colours[i].end());
        // Makes the folder, which stb_image_write does not do. The file stays beside the frames,
        // and the count of 3 below shows it is not taken for one.
        assets.Resource("Video/Clip/keep", "");
        const std::string file =
            (assets.Path() / "Resources/Video/Clip" / ("f" + std::to_string(2 - i) + ".png")).string();
        // A row is 2 pixels of 3 bytes, hence the stride of 6; a result of 0 means the write
        // failed.
        ASSERT_NE(stbi_write_png(file.c_str(), 2, 2, 3, rgb.data(), 6), 0);
    }
    GameObject& screen = GameObject::Create("Screen");
    Engine::MeshRenderer& renderer = screen.AddComponent<Engine::MeshRenderer>();
    VideoPlayer& player = screen.AddComponent<VideoPlayer>();
    player.Stop();
    player.SetFrameFolder("Video/Clip");
    player.SetTargetRenderer(&renderer);
    player.SetFrameRate(10.0f);
    player.Play();
    EXPECT_EQ(player.FrameCount(), 3);
    EXPECT_EQ(renderer.GetMaterial().MainTexture(), player.Texture());
    // f0 (blue) first, then f1 (green), then f2 (red), then round again.
    const uint8_t expectedRed[] = {0, 0, 255, 0};
    // The checks come before the step, so pass 0 sees frame 0. Byte 0 is red and byte 2 is blue;
    // green shows as 0 in both.
    for (int frame = 0; frame < 4; ++frame)
    {
        EXPECT_EQ(player.Texture()->Width(), 2);
        EXPECT_EQ(PixelsOf(player)[0], expectedRed[frame]) << "frame " << frame;
        EXPECT_EQ(PixelsOf(player)[2], frame % 3 == 0 ? 255 : 0) << "frame " << frame;
        world.Step(1);
    }
    EXPECT_TRUE(log.Warnings().empty());

    // A UI image shows the same texture through a sprite over all of it.
    Engine::Image& image =
        GameObject::Create("Poster", nullptr, GameObject::TransformKind::Rect).AddComponent<Engine::Image>();
    player.SetTargetImage(&image);
    ASSERT_NE(image.GetSprite(), nullptr);
    EXPECT_EQ(image.GetSprite()->Texture(), player.Texture().Get());
    EXPECT_FLOAT_EQ(image.GetSprite()->TextureRect().width, 2.0f);

    // The sprite's rectangle has to follow the texture from 2 to 128 wide, or the image would show
    // just a corner of the pattern.
    player.SetFrameFolder("Video/Nothing");
    EXPECT_EQ(player.FrameCount(), 90);
    EXPECT_FLOAT_EQ(image.GetSprite()->TextureRect().width, 128.0f); // the generated pattern's size
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_TRUE(
        AssetTestKit::ContainsAll(log.Warnings()[0], {"\"Screen\"", "Resources/Video/Nothing", "generated"}));
}
} // namespace
