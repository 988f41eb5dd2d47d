/*
 * Mixes queued playback commands into one interleaved stereo buffer per call. Render drains the
 * queue through Apply, which edits the sources, one-shots and groups, then adds the sounding
 * voices into a zeroed buffer and clamps the sum. Mix and MixClip choose the MixVoice instance
 * that fits the clip's channels and decoding progress. A one-shot carries just a clip, a position
 * and a scale; pitch, volume, group and pause are read from its source at mix time. Group gains
 * move to their targets after the last voice, so all voices of a buffer share one ramp.
 */
#include "engine/audio/VoiceMixer.h"

#include "engine/audio/ClipData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::Audio
{
namespace
{
// Mixes one voice into `out` with linear interpolation between clip frames and a linear gain ramp
// from g0 to g1 over the buffer (so volume and snapshot changes never click). Returns true when a
// clip that does not loop has played to its end. A clip still being decoded (Partial) sounds only
// below its `ready` frames; past them the voice keeps its time in silence.
template <int Channels, bool Partial>
bool MixVoice(const float* data, int64_t length, int64_t ready, double& position, double step, bool loop,
              float* out, int32_t frames, float g0, float g1)
{
    // An empty clip counts as finished even when it loops, which also keeps a zero divisor away
    // from the fmod below.
    if (length <= 0)
        return true;
    const double end = static_cast<double>(length);
    float gain = g0;
    const float gainStep = frames > 0 ? (g1 - g0) / static_cast<float>(frames) : 0.0f;
    double pos = position;
    for (int32_t i = 0; i < frames; ++i)
    {
        // Tested before the read, not after the advance, because a stored position may already lie
        // at or past the end: a loop leaves it unwrapped between buffers, and SetTime can place it
        // on the end.
        if (pos >= end)
        {
            if (!loop)
            {
                position = pos;
                return true;
            }
            // fmod keeps the fraction and copes with a step longer than the clip: at length 100,
            // position 250.5 becomes 50.5.
            pos = std::fmod(pos, end);
        }
        const int64_t index = static_cast<int64_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(index));
        // The last frame blends towards frame 0 in a loop and towards itself otherwise. With
        // length 4 and index 3, next is 0 or 3.
        const int64_t next = index + 1 < length ? index + 1 : (loop ? 0 : index);
        if constexpr (Partial)
        {
            // Both tests are needed. With 100 frames ready, index 99 would blend with undecoded
            // frame 100; at a loop's last frame, next is 0 and may be ready while index is not.
            if (index >= ready || next >= ready)
            {
                pos += step;
                gain += gainStep;
                continue;
            }
        }
        if constexpr (Channels == 1)
        {
            const float a = data[index];
            const float s = (a + (data[next] - a) * frac) * gain;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
        else
        {
            const float l = data[2 * index];
            const float r = data[2 * index + 1];
            out[2 * i] += (l + (data[2 * next] - l) * frac) * gain;
            out[2 * i + 1] += (r + (data[2 * next + 1] - r) * frac) * gain;
        }
        pos += step;
        gain += gainStep;
    }
    position = pos;
    // A clip whose end falls exactly on the buffer's end is reported now, not one buffer later.
    return !loop && pos >= end;
}

template <int Channels>
bool MixClip(const ClipData& clip, double& position, double step, bool loop, float* out, int32_t frames,
             float g0, float g1)
{
    const float* data = clip.samples.data();
    const auto length = static_cast<int64_t>(clip.samples.size() / Channels);
    // Read once a buffer: frames decoded while it mixes wait for the next.
    const int64_t ready = clip.readyFrames.load(std::memory_order_acquire);
    // A fully decoded clip takes the loop that has no readiness test per frame.
    return ready >= length
               ? MixVoice<Channels, false>(data, length, ready, position, step, loop, out, frames, g0, g1)
               : MixVoice<Channels, true>(data, length, ready, position, step, loop, out, frames, g0, g1);
}

bool Mix(const ClipData& clip, double& position, double step, bool loop, float* out, int32_t frames, float g0,
         float g1)
{
    return clip.channels == 1 ? MixClip<1>(clip, position, step, loop, out, frames, g0, g1)
                              : MixClip<2>(clip, position, step, loop, out, frames, g0, g1);
}
} // namespace

// The vectors get their full size here and are never resized, so indices and references into them
// stay valid. SourceStatus holds atomics and could not be moved by a growing vector.
VoiceMixer::VoiceMixer(int32_t sampleRate)
    : m_sampleRate(sampleRate), m_sources(MAX_SOURCES), m_oneShots(MAX_ONE_SHOTS), m_groups(MAX_GROUPS),
      m_status(MAX_SOURCES)
{
}

// An index outside the table, NO_GROUP included, gives a gain of 1, so ungrouped sources need no
// special case.
float VoiceMixer::GroupStart(int32_t group) const
{
    return group >= 0 && group < MAX_GROUPS ? m_groups[static_cast<size_t>(group)].current : 1.0f;
}

float VoiceMixer::GroupEnd(int32_t group) const
{
    return group >= 0 && group < MAX_GROUPS ? m_groups[static_cast<size_t>(group)].target : 1.0f;
}

// Packs sequence and flags into one word so that they are read together: sequence 5, playing and
// paused, gives 5 * 4 + 1 + 2 = 23. The position is stored first, so a reader that acquires this
// word sees a position at least as recent.
void VoiceMixer::Publish(int32_t index)
{
    const Source& s = m_sources[static_cast<size_t>(index)];
    uint64_t word = s.sequence << 2;
    if (s.state != State::Stopped)
        word |= SourceStatus::PLAYING;
    if (s.paused)
        word |= SourceStatus::PAUSED;
    SourceStatus& status = m_status[static_cast<size_t>(index)];
    status.position.store(s.position, std::memory_order_relaxed);
    status.word.store(word, std::memory_order_release);
}

void VoiceMixer::StopOneShotsOf(int32_t source)
{
    for (OneShot& shot : m_oneShots)
        if (shot.source == source)
            shot.source = -1;
}

// Keeps clip, volume, pitch, loop and group, so a later Play can start the source again. It does
// not publish; the caller must.
void VoiceMixer::StopSource(Source& source)
{
    source.state = State::Stopped;
    source.paused = false;
    source.delay = 0;
    source.position = 0.0;
}

void VoiceMixer::Apply(const AudioCommand& c)
{
    using Type = AudioCommand::Type;
    // Group and clip commands are handled before the source index is checked, since they do not
    // use it.
    if (c.type == Type::SetGroupGain)
    {
        if (c.group >= 0 && c.group < MAX_GROUPS)
        {
            Group& g = m_groups[static_cast<size_t>(c.group)];
            g.target = static_cast<float>(c.value);
            if (c.flag)
                g.current = g.target;
        }
        return;
    }
    if (c.type == Type::ForgetClip)
    {
        for (int32_t i = 0; i < MAX_SOURCES; ++i)
        {
            Source& s = m_sources[static_cast<size_t>(i)];
            if (s.clip == c.clip)
            {
                StopSource(s);
                s.clip = nullptr;
                Publish(i);
            }
        }
        for (OneShot& shot : m_oneShots)
            if (shot.clip == c.clip)
                shot.source = -1;
        return;
    }
    if (c.type == Type::ForgetGroup)
    {
        for (Source& s : m_sources)
            if (s.group == c.group)
                s.group = NO_GROUP;
        if (c.group >= 0 && c.group < MAX_GROUPS)
            m_groups[static_cast<size_t>(c.group)] = Group{};
        return;
    }
    if (c.source < 0 || c.source >= MAX_SOURCES)
        return;
    Source& s = m_sources[static_cast<size_t>(c.source)];
    switch (c.type)
    {
    case Type::SetClip:
        // A new clip starts from its beginning; one that was sounding stops.
        s.sequence = c.sequence;
        StopSource(s);
        s.clip = c.clip;
        Publish(c.source);
        break;
    case Type::SetVolume:
        // appliedVolume stays as it was, so the next buffer ramps from the old volume to this one.
        s.volume = static_cast<float>(c.value);
        break;
    case Type::SetPitch:
        s.pitch = static_cast<float>(c.value);
        break;
    case Type::SetLoop:
        s.loop = c.flag;
        break;
    case Type::SetGroup:
        s.group = c.group;
        break;
    case Type::Play:
        s.sequence = c.sequence;
        s.paused = false;
        s.position = 0.0;
        if (s.clip)
        {
            s.state = c.frames > 0 ? State::Delayed : State::Playing;
            s.delay = c.frames;
            // A fresh start begins at its own volume instead of ramping from that of an earlier
            // sound.
            s.appliedVolume = s.volume;
        }
        else
            s.state = State::Stopped;
        Publish(c.source);
        break;
    case Type::Stop:
        s.sequence = c.sequence;
        StopSource(s);
        StopOneShotsOf(c.source);
        Publish(c.source);
        break;
    case Type::Pause:
        s.sequence = c.sequence;
        // The state is left alone: Render skips a paused source, so position and remaining delay
        // freeze until UnPause. Its one-shots are held too.
        s.paused = true;
        Publish(c.source);
        break;
    case Type::UnPause:
        s.sequence = c.sequence;
        s.paused = false;
        Publish(c.source);
        break;
    case Type::SetTime:
        s.sequence = c.sequence;
        if (s.clip)
            s.position = std::clamp(c.value * s.clip->sampleRate, 0.0, static_cast<double>(s.clip->Frames()));
        Publish(c.source);
        break;
    case Type::PlayOneShot:
        // Render dereferences a one-shot's clip unchecked, so a null one must not get a slot.
        if (!c.clip)
            break;
        for (OneShot& shot : m_oneShots)
            if (shot.source < 0)
            {
                shot.clip = c.clip;
                shot.position = 0.0;
                shot.scale = static_cast<float>(c.value);
                shot.source = c.source;
                break;
            }
        break; // all one-shot voices busy: this one is dropped
    case Type::Release:
        // One-shots left behind would take on the settings of whatever uses this source index
        // next.
        StopOneShotsOf(c.source);
        s = Source{};
        s.sequence = c.sequence;
        Publish(c.source);
        break;
    default:
        break;
    }
}

void VoiceMixer::Render(float* out, int32_t frames)
{
    AudioCommand command;
    uint64_t last = 0;
    while (m_commands.TryPop(command))
    {
        Apply(command);
        last = command.sequence;
    }
    // Stored once the whole queue is drained; 0 stands for no command popped and leaves the
    // earlier value.
    if (last)
        m_processed.store(last, std::memory_order_release);

    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    int32_t active = 0;
    const double rate = static_cast<double>(m_sampleRate);

    for (int32_t i = 0; i < MAX_SOURCES; ++i)
    {
        Source& s = m_sources[static_cast<size_t>(i)];
        if (s.state == State::Stopped || s.paused || !s.clip)
            continue;
        int32_t start = 0;
        if (s.state == State::Delayed)
        {
            // With 512-frame buffers a delay of 1200 drops to 688, then 176; the third buffer
            // starts the voice at frame 176 and mixes the remaining 336.
            if (s.delay >= static_cast<uint64_t>(frames))
            {
                s.delay -= static_cast<uint64_t>(frames);
                continue;
            }
            start = static_cast<int32_t>(s.delay);
            s.delay = 0;
            s.state = State::Playing;
        }
        // Clip frames per device frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device steps by
        // 0.5. A negative pitch counts as 0 and holds the position.
        const double step = std::max(0.0f, s.pitch) * s.clip->sampleRate / rate;
        const float g0 = s.appliedVolume * GroupStart(s.group);
        const float g1 = s.volume * GroupEnd(s.group);
        ++active;
        if (Mix(*s.clip, s.position, step, s.loop, out + 2 * start, frames - start, g0, g1))
            StopSource(s);
        s.appliedVolume = s.volume;
        Publish(i);
    }

    for (OneShot& shot : m_oneShots)
    {
        if (shot.source < 0)
            continue;
        // The owner's state is not consulted, so a one-shot sounds even while its source is
        // stopped.
        Source& owner = m_sources[static_cast<size_t>(shot.source)];
        if (owner.paused)
            continue;
        const double step = std::max(0.0f, owner.pitch) * shot.clip->sampleRate / rate;
        const float g0 = owner.volume * shot.scale * GroupStart(owner.group);
        const float g1 = owner.volume * shot.scale * GroupEnd(owner.group);
        ++active;
        if (Mix(*shot.clip, shot.position, step, false, out, frames, g0, g1))
            shot.source = -1;
    }

    // Must follow both voice loops: earlier, the voices still to be mixed would find start and end
    // equal and lose the ramp.
    for (Group& g : m_groups)
        g.current = g.target;
    // Clamped after summing, so voices of opposite sign can still cancel: 0.8 + 0.7 - 0.6 stays
    // 0.9.
    for (int32_t i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    m_lastActive.store(active, std::memory_order_relaxed);
}
} // namespace Engine::Audio
