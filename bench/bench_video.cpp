// The video writer at the capture size (720x1280, 30 frames a second, with sound): how many frames a
// second it encodes to H.264 and AAC, from handing a frame over to the file's last byte. Pictures change
// every frame (a moving gradient with a block of noise), so the encoder does real work.
#include "engine/render/Texture2D.h"
#include "engine/video/VideoWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace
{
constexpr int32_t WIDTH = 720;
constexpr int32_t HEIGHT = 1280;
constexpr int32_t FRAMES = 90;
constexpr int32_t SOUND_PER_FRAME = 44100 / 30;

void Paint(Engine::Texture2D& picture, int32_t frame)
{
    std::vector<uint8_t>& pixels = picture.MutablePixels();
    uint32_t noise = 0x9e3779b9u + static_cast<uint32_t>(frame);
    for (int32_t y = 0; y < HEIGHT; ++y)
        for (int32_t x = 0; x < WIDTH; ++x)
        {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * WIDTH + x) * 4];
            const bool noisy = x > 200 && x < 520 && y > 400 && y < 720;
            noise = noise * 1664525u + 1013904223u;
            p[0] = static_cast<uint8_t>(noisy ? noise >> 24 : x + frame * 3);
            p[1] = static_cast<uint8_t>(y / 5 + frame);
            p[2] = static_cast<uint8_t>(128 + frame);
            p[3] = 255;
        }
}

void BM_EncodeCaptureFrames(benchmark::State& state)
{
    if (!Engine::VideoWriter::Available())
    {
        state.SkipWithError("this build has no video encoder");
        return;
    }
    std::vector<Engine::Texture2D> pictures(8);
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        pictures[i].Resize(WIDTH, HEIGHT);
        Paint(pictures[i], static_cast<int32_t>(i) * 7);
    }
    std::vector<float> sound(static_cast<size_t>(SOUND_PER_FRAME) * 2, 0.25f);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "bench_video.mp4";
    Engine::VideoSettings settings;
    settings.width = WIDTH;
    settings.height = HEIGHT;
    for (auto _ : state)
    {
        Engine::VideoWriter writer(file, settings);
        for (int32_t f = 0; f < FRAMES; ++f)
        {
            writer.AddFrame(pictures[static_cast<size_t>(f) % pictures.size()]);
            writer.AddSound(sound.data(), SOUND_PER_FRAME);
        }
        writer.Finish();
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * FRAMES);
}
BENCHMARK(BM_EncodeCaptureFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
