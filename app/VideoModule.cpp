// The video writer module: Engine::VideoWriter and the codec libraries it links, behind the one entry
// point the executable looks up when it records a video.
#include "app/VideoOutput.h"

#include <cstdio>
#include <exception>
#include <type_traits>

namespace
{
class WriterOutput final : public VideoOutput
{
public:
    WriterOutput(const char* file, const Engine::VideoSettings& settings) : m_writer(file, settings) {}

    void AddFrame(const Engine::Texture2D& frame) override { m_writer.AddFrame(frame); }
    void AddSound(const float* interleavedStereo, int64_t frames) override
    {
        m_writer.AddSound(interleavedStereo, frames);
    }
    void Finish() override { m_writer.Finish(); }
    double Seconds() const override { return m_writer.Seconds(); }
    double EncoderSeconds() const override { return m_writer.EncoderSeconds(); }

private:
    Engine::VideoWriter m_writer;
};
} // namespace

extern "C" __attribute__((visibility("default"))) VideoOutput*
StumpcutOpenVideo(const char* file, const Engine::VideoSettings& settings, char* error, size_t errorSize)
{
    try
    {
        return new WriterOutput(file, settings);
    }
    catch (const std::exception& e)
    {
        std::snprintf(error, errorSize, "%s", e.what());
        return nullptr;
    }
}

static_assert(std::is_same_v<decltype(&StumpcutOpenVideo), OpenVideoFunction>,
              "the entry point and the executable's view of it must agree");
