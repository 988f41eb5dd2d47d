/*
 * Samples a moving pose at a fixed rate, stores the samples with event bits as a binary ghost, and
 * reads ghosts back by name or in shuffled order. StartRecording, Record and RecordEvent fill
 * m_ghostDataList; FinishRecording stamps the length and passes the list through Encode to disk.
 * Reading goes the other way: RetrieveGhostData loads an asset by name and Decode validates it
 * before any frame is built. Recordings are written through the file system but looked up through
 * Engine::Resources, so naming a new one consults both. StartRecording must come before Record has
 * any effect, and the shuffled list must be built before a random ghost can be drawn.
 */
#include "gameplay/kit/GhostManager.h"

#include "core/debugging/Debugger.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Errors.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/prefs/DataFolder.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace PXGameplay
{
namespace
{
// Bit 31 is the sign bit of the int32_t mask, so stopping at 30 keeps each mask zero or positive.
constexpr int32_t LAST_EVENT = 30;
constexpr size_t FRAME_BYTES = GhostManager::FRAME_SIZE * sizeof(float);

// Appends the value's bit pattern lowest byte first. Shifting instead of copying memory makes the
// result independent of the host's byte order: the int32 300 becomes 44, 1, 0, 0.
template <class T> void Put(std::vector<uint8_t>& out, T value)
{
    using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
    const Bits bits = std::bit_cast<Bits>(value);
    for (size_t k = 0; k < sizeof(T); ++k)
        out.push_back(static_cast<uint8_t>(bits >> (8 * k)));
}

// Inverse of Put. There is no bounds check here: the caller must know that at + sizeof(T) bytes
// exist, which Decode establishes before each read.
template <class T> T Take(std::span<const uint8_t> bytes, size_t at)
{
    using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
    Bits bits = 0;
    for (size_t k = 0; k < sizeof(T); ++k)
        bits |= static_cast<Bits>(bytes[at + k]) << (8 * k);
    return std::bit_cast<T>(bits);
}

// The one clock behind the recording times. They are kept as double and only compared or
// subtracted, so where the clock starts does not matter.
double Now()
{
    return Engine::Time::TimeSinceLevelLoad();
}
} // namespace

// Only stops sampling; frames and queued events of an earlier run stay until StartRecording clears
// them.
void GhostManager::Init()
{
    m_record = false;
}

// Answers false when there is no manager, so callers need no check of their own.
bool GhostManager::RubberBandingOnPlay()
{
    const Engine::Ref<GhostManager> manager = Instance();
    return manager && manager->m_useRubberBandingOnPlay;
}

// Appends one sample and empties the event queue into its mask: events 0 and 3 give 1 | 8 = 9, and
// an event queued twice still sets one bit. When Record writes several frames in one call, the
// first takes all the queued events.
void GhostManager::WriteFrame(Engine::Vec3 pos, Engine::Quat rot)
{
    Frame frame{pos, rot, 0};
    // Events land on the first frame written after they were recorded.
    for (int32_t recordedEvent : m_pendingEvents)
        frame.frameEvent |= 1 << (recordedEvent % 32);
    m_pendingEvents.clear();
    m_ghostDataList.push_back(frame);
}

// The start pose becomes frame 0, so the next frame is due one duration later. The queue is
// cleared before WriteFrame, or events left from earlier would land on that frame. The rate must
// be above zero and stay unchanged until the save: the spacing is fixed here, while SaveGhostData
// writes the rate held at that moment.
void GhostManager::StartRecording(Engine::Vec3 pos, Engine::Quat rot)
{
    m_pendingEvents.clear();
    m_ghostDataList.clear();
    m_frameDuration = 1.0 / static_cast<double>(m_frameRate);
    const double now = Now();
    m_lastRecordedPosition = Frame{pos, rot, 0};
    m_lastRecordedPositionTime = now;
    WriteFrame(pos, rot);
    m_record = true;
    m_recordingStartTime = now;
    m_nextFrameTime = now + m_frameDuration;
}

// Turns poses arriving at irregular times into evenly spaced frames by interpolating between the
// previous call's pose and this one. At 10 frames per second from time 0, with the last pose at
// 0.05 and this one at 0.25, frames 0.1 and 0.2 are due and get f = 0.25 and 0.75.
void GhostManager::Record(Engine::Vec3 pos, Engine::Quat targetRotation)
{
    if (!m_record)
        return;
    const double now = Now();
    const double span = now - m_lastRecordedPositionTime;
    while (m_nextFrameTime <= now)
    {
        // A call at the same time as the last pose has no span to interpolate over: the new pose.
        const float f = span > 0.0 ? Engine::Math::Clamp01(static_cast<float>(
                                         (m_nextFrameTime - m_lastRecordedPositionTime) / span))
                                   : 1.0f;
        WriteFrame(Engine::Math::Lerp(m_lastRecordedPosition.position, pos, f),
                   Engine::Math::Lerp(m_lastRecordedPosition.rotation, targetRotation, f));
        // Counted from the start rather than summed, so the frame times never drift from the rate.
        m_nextFrameTime =
            m_recordingStartTime + static_cast<double>(m_ghostDataList.size()) * m_frameDuration;
    }
    // Updated even when no frame was due, so the next interpolation starts from the latest known
    // pose.
    m_lastRecordedPosition = Frame{pos, targetRotation, 0};
    m_lastRecordedPositionTime = now;
}

// Only queues the number; it reaches a frame at the next WriteFrame. Events queued after the last
// written frame are therefore absent from a save made at that point.
void GhostManager::RecordEvent(int32_t recordedEvent)
{
    if (recordedEvent < 0 || recordedEvent > LAST_EVENT)
        throw std::out_of_range("GhostManager: event " + std::to_string(recordedEvent) +
                                " is outside 0 … 30 (one bit each in a frame's event mask)");
    m_pendingEvents.push_back(recordedEvent);
}

void GhostManager::FinishRecording(int32_t id)
{
    // Must be set before the save, which reads it. It is the elapsed time, not the time of the
    // last frame.
    m_finishingTime = static_cast<float>(Now() - m_recordingStartTime);
    SaveGhostData(id);
}

// Bare name without folder or extension, such as Track_l3_g0 for id 3 and ghost 0; callers add
// what their lookup needs.
std::string GhostManager::GhostFileName(int32_t id, int32_t ghostNum) const
{
    std::string name =
        std::string(RECORDING_FILE_NAME) + "_l" + std::to_string(id) + "_g" + std::to_string(ghostNum);
    Debugger::Log("Ghost file name: " + name);
    return name;
}

// Tests by actually loading the asset, so each call costs a load.
bool GhostManager::GhostFileExists(int32_t id, int32_t ghostNum) const
{
    const std::string path = std::string(STORE_PATH) + GhostFileName(id, ghostNum);
    Debugger::Log("Looking for ghost: " + path);
    return static_cast<bool>(Engine::Resources::Load<Engine::TextAsset>(path));
}

// Counts upward from ghost 0 and stops at the first gap: with ghosts 0, 1 and 3 present the result
// is 2.
int32_t GhostManager::FileCount(int32_t id) const
{
    int32_t count = 0;
    while (GhostFileExists(id, count))
        ++count;
    return count;
}

std::filesystem::path GhostManager::SavedGhostPath(const std::string& fileName)
{
    return Engine::DataFolder::Get() / "Resources" / STORE_PATH / (fileName + FILE_EXTENSION);
}

std::string GhostManager::NextFileName(int32_t id) const
{
    // Free both where recordings are written and among the ghosts the game can load (the built-in
    // assets included), so a new recording never replaces another.
    for (int32_t ghost = 0;; ++ghost)
    {
        const std::string name = GhostFileName(id, ghost);
        // This overload reports failure through the error code instead of throwing, which matters
        // because SaveGhostData calls this method outside its try blocks.
        std::error_code error;
        if (!std::filesystem::exists(SavedGhostPath(name), error) && !GhostFileExists(id, ghost))
            return name;
    }
}

// Two frames give 20 + 2 * 32 = 84 bytes. The file name is not part of the data.
std::vector<uint8_t> GhostManager::Encode(const GhostData& data)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(HEADER_BYTES + FRAME_BYTES * data.m_frames.size());
    Put(bytes, static_cast<double>(data.m_recordingTime));
    Put(bytes, static_cast<double>(data.m_frameRate));
    Put(bytes, static_cast<int32_t>(data.m_frames.size()));
    for (float value : FramesToFloats(data.m_frames))
        Put(bytes, value);
    return bytes;
}

// Checks size, count, header numbers and then each float, and sets problem only when it returns
// nothing.
std::optional<GhostData> GhostManager::Decode(std::span<const uint8_t> bytes, std::string& problem)
{
    if (bytes.size() < HEADER_BYTES)
    {
        problem = std::to_string(bytes.size()) + " bytes are shorter than the 20-byte header";
        return std::nullopt;
    }
    const double recordingTime = Take<double>(bytes, 0);
    const double frameRate = Take<double>(bytes, 8);
    const int32_t count = Take<int32_t>(bytes, 16);
    // Whole frames that fit after the header: 100 bytes leave 80, room for 2 frames of 32.
    const size_t room = (bytes.size() - HEADER_BYTES) / FRAME_BYTES;
    // The sign is tested first because a negative count would turn huge as size_t. Passing this
    // check also bounds the allocation below by the real input size. A count of 0 is accepted.
    if (count < 0 || static_cast<size_t>(count) > room)
    {
        problem = "the header promises " + std::to_string(count) + " frames, the file holds room for " +
                  std::to_string(room);
        return std::nullopt;
    }
    // Both are kept as float: a value beyond its range has no float, and a positive rate too small for
    // one becomes 0, which would hold the replay on its first frame for ever.
    constexpr double FLOAT_MAX = std::numeric_limits<float>::max();
    const bool rateInRange = frameRate > 0.0 && frameRate <= FLOAT_MAX;
    // The comparisons are written so that NaN fails them. A negative recording time passes.
    if (!rateInRange || !(static_cast<float>(frameRate) > 0.0f) || !(std::fabs(recordingTime) <= FLOAT_MAX))
    {
        problem = "the frame rate (" + std::to_string(frameRate) + ") or recording time (" +
                  std::to_string(recordingTime) + ") is not a usable number";
        return std::nullopt;
    }
    std::vector<float> floats(static_cast<size_t>(count) * FRAME_SIZE);
    for (size_t k = 0; k < floats.size(); ++k)
    {
        const float value = Take<float>(bytes, HEADER_BYTES + k * sizeof(float));
        // An event mask outside the integers would not convert; a pose that is not a number would
        // carry NaN into whatever replays it.
        const bool isEvent = k % FRAME_SIZE == FRAME_SIZE - 1;
        // The bound is 2^31, the first value above int32_t's range; the last of each 8 floats is
        // the mask that FloatsToFrames casts to an integer.
        if (!std::isfinite(value) || (isEvent && std::fabs(value) >= 2147483648.0f))
        {
            problem =
                "frame " + std::to_string(k / FRAME_SIZE) + " holds a value that is not a usable number";
            return std::nullopt;
        }
        floats[k] = value;
    }
    GhostData data;
    data.m_recordingTime = static_cast<float>(recordingTime);
    data.m_frameRate = static_cast<float>(frameRate);
    data.m_frames = FloatsToFrames(floats, count);
    return data;
}

// Works on a copy of the frames, so recording can continue afterwards. Failures to create or write
// the file are logged and give an empty name.
std::string GhostManager::SaveGhostData(int32_t id)
{
    GhostData data;
    data.m_recordingTime = m_finishingTime;
    data.m_frameRate = m_frameRate;
    data.m_frames = m_ghostDataList;
    data.m_fileName = NextFileName(id);
    const std::filesystem::path path = SavedGhostPath(data.m_fileName);
    std::ofstream file;
    try
    {
        std::filesystem::create_directories(path.parent_path());
        Debugger::Log("Saving ghost to " + path.string());
        // Switched on before open so that a failed open, write or close throws into the handlers
        // here.
        file.exceptions(std::ios::failbit | std::ios::badbit);
        file.open(path, std::ios::binary | std::ios::trunc);
    }
    catch (const std::exception& e)
    {
        Debugger::Log(std::string(e.what()) + " (" + path.string() + ")\n Cannot create file.",
                      Debugger::ERROR);
        return {};
    }
    try
    {
        const std::vector<uint8_t> bytes = Encode(data);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed explicitly inside the try: the final flush can fail, and the stream's destructor
        // would not report it.
        file.close();
    }
    catch (const std::exception& e)
    {
        Debugger::Log(std::string(e.what()) + " (" + path.string() + ")\n Cannot write to file.",
                      Debugger::ERROR);
        return {};
    }
    return data.m_fileName;
}

// Takes a bare name as GhostFileName makes it. A load that throws, a missing asset and refused
// content are each logged and end in an empty result.
std::optional<GhostData> GhostManager::RetrieveGhostData(const std::string& fileName)
{
    const std::string path = std::string(STORE_PATH) + fileName;
    Engine::Ref<Engine::TextAsset> asset;
    try
    {
        asset = Engine::Resources::Load<Engine::TextAsset>(path);
    }
    catch (const std::exception& e)
    {
        Debugger::Log(std::string(e.what()) + "\n Cannot open file.", Debugger::ERROR);
        return std::nullopt;
    }
    if (!asset)
    {
        Debugger::Log("Ghost \"" + path + "\" not found\n Cannot open file.", Debugger::ERROR);
        return std::nullopt;
    }
    std::string problem;
    std::optional<GhostData> data = Decode(asset->Bytes(), problem);
    if (!data)
    {
        Debugger::Log("Ghost \"" + path + "\": " + problem + "\n Cannot read from file.", Debugger::ERROR);
        return std::nullopt;
    }
    // Decode cannot fill this in, since the bytes do not hold the name.
    data->m_fileName = fileName;
    return data;
}

void GhostManager::BuildRandomisedListOfFilenamesForLevel(int32_t id)
{
    const int32_t count = FileCount(id);
    m_randomisedFileNames.clear();
    for (int32_t ghost = 0; ghost < count; ++ghost)
        m_randomisedFileNames.push_back(GhostFileName(id, ghost));
    // Fisher-Yates shuffle: from the end down, entry k is swapped with one from 0 to k, itself
    // included, hence the k + 1 bound. Lists of 0 or 1 names skip the loop.
    for (int32_t k = count - 1; k >= 1; --k)
        std::swap(m_randomisedFileNames[static_cast<size_t>(k)],
                  m_randomisedFileNames[static_cast<size_t>(Engine::Random::Range(0, k + 1))]);
    m_nextRandomFileNameIndex = 0;
}

// Walks the shuffled list in a circle, so each listed name comes up once per round; three names
// are read at indices 0, 1, 2, 0. The order is not reshuffled between rounds.
std::string GhostManager::RandomGhostFilename()
{
    if (m_randomisedFileNames.empty())
        throw Engine::InvalidOperationError(
            "GhostManager: no ghost names listed; call BuildRandomisedListOfFilenamesForLevel first");
    if (m_nextRandomFileNameIndex >= static_cast<int32_t>(m_randomisedFileNames.size()))
        m_nextRandomFileNameIndex = 0;
    std::string name = m_randomisedFileNames[static_cast<size_t>(m_nextRandomFileNameIndex)];
    m_nextRandomFileNameIndex =
        (m_nextRandomFileNameIndex + 1) % static_cast<int32_t>(m_randomisedFileNames.size());
    return name;
}

std::optional<GhostData> GhostManager::LoadRandomGhostData()
{
    // An empty list is an ordinary result here, whereas RandomGhostFilename would throw.
    if (m_randomisedFileNames.empty())
        return std::nullopt;
    return RetrieveGhostData(RandomGhostFilename());
}

std::vector<float> GhostManager::FramesToFloats(std::span<const Frame> frames)
{
    std::vector<float> floats;
    floats.reserve(frames.size() * FRAME_SIZE);
    for (const Frame& frame : frames)
    {
        const Engine::Vec3& p = frame.position;
        const Engine::Quat& r = frame.rotation;
        // Rotation is stored x, y, z, w although Quat's constructor takes w first; FloatsToFrames
        // has to mirror this order.
        floats.insert(floats.end(),
                      {p.x, p.y, p.z, r.x, r.y, r.z, r.w, static_cast<float>(frame.frameEvent)});
    }
    return floats;
}

std::vector<Frame> GhostManager::FloatsToFrames(std::span<const float> floatArray, int32_t numFrames)
{
    // The negative test must precede the cast to size_t. Surplus floats are allowed and ignored.
    if (numFrames < 0 || floatArray.size() < static_cast<size_t>(numFrames) * FRAME_SIZE)
        throw std::out_of_range("GhostManager: " + std::to_string(floatArray.size()) + " floats hold no " +
                                std::to_string(numFrames) + " frames of 8");
    std::vector<Frame> frames(static_cast<size_t>(numFrames));
    for (size_t k = 0; k < frames.size(); ++k)
    {
        const float* f = floatArray.data() + k * FRAME_SIZE;
        // Truncated toward zero, as the mask was stored as the integer's value.
        frames[k] =
            Frame{{f[0], f[1], f[2]}, Engine::Quat(f[6], f[3], f[4], f[5]), static_cast<int32_t>(f[7])};
    }
    return frames;
}
} // namespace PXGameplay
