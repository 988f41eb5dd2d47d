// The voice mixer alone, as the audio thread runs it: N looping voices (mono and stereo clips, some at
// another pitch, all through mixer groups) mixed into 512-frame stereo buffers at 44.1 kHz.
// "core_%" is the share of one core the mixing takes in real time (the library prints it with an "s",
// the unit of the inverted rate it is computed as).
#include "engine/audio/ClipData.h"
#include "engine/audio/VoiceMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
using Engine::Audio::AudioCommand;
using Engine::Audio::ClipData;
using Engine::Audio::VoiceMixer;

ClipData Clip(int32_t channels, float seconds)
{
    ClipData clip;
    clip.channels = channels;
    const size_t frames = static_cast<size_t>(seconds * 44100);
    for (size_t i = 0; i < frames * channels; ++i)
        clip.samples.push_back(0.1f * std::sin(static_cast<float>(i) * 0.05f));
    return clip;
}

void BM_MixVoices(benchmark::State& state)
{
    const int32_t voices = static_cast<int32_t>(state.range(0));
    constexpr int32_t FRAMES = 512;
    const ClipData mono = Clip(1, 2.0f);
    const ClipData stereo = Clip(2, 2.0f);
    VoiceMixer mixer(44100);
    uint64_t sequence = 0;
    auto send = [&](AudioCommand c)
    {
        c.sequence = ++sequence;
        mixer.Push(c);
    };
    for (int32_t v = 0; v < voices; ++v)
    {
        AudioCommand c;
        c.source = v;
        c.type = AudioCommand::Type::SetClip;
        c.clip = v % 4 == 3 ? &stereo : &mono;
        send(c);
        c.type = AudioCommand::Type::SetLoop;
        c.flag = true;
        send(c);
        c.type = AudioCommand::Type::SetGroup;
        c.group = v % 5;
        send(c);
        c.type = AudioCommand::Type::SetPitch;
        c.value = v % 3 == 0 ? 1.0 : 0.75 + 0.1 * (v % 5);
        send(c);
        c.type = AudioCommand::Type::Play;
        send(c);
    }
    std::vector<float> out(2 * FRAMES);
    mixer.Render(out.data(), FRAMES);
    for (auto _ : state)
    {
        mixer.Render(out.data(), FRAMES);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (mixer.LastActiveVoices() != voices)
        state.SkipWithError("not every voice sounded");
    // Inverted rate: seconds of mixing per second of sound, as a percentage.
    const double bufferSeconds = static_cast<double>(FRAMES) / 44100.0;
    state.counters["core_%"] = benchmark::Counter(
        bufferSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixVoices)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
