#pragma once
#include "core/MonoSingleton.h"
#include "gameplay/kit/Frame.h"
#include "gameplay/kit/GhostData.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace PXGameplay
{
// Records a run of the player's object (pose resampled at a fixed frame rate, plus numbered events),
// saves it as a ghost file of its track in the data folder, lists a track's ghosts and hands them out
// in shuffled order.
//
// A ghost file, little-endian, no header or padding: recording time (float64), frame rate (float64),
// frame count N (int32), then N frames of 8 float32: position x, y, z, rotation x, y, z, w and the
// event mask as a float value.
class GhostManager : public PXCore::Utils::MonoSingleton<GhostManager>
{
    ENGINE_TYPE(PXGameplay::GhostManager, PXCore::Utils::MonoSingleton<GhostManager>)

public:
    static constexpr const char* FILE_EXTENSION = ".bytes";
    static constexpr const char* STORE_PATH = "GhostData/";
    static constexpr const char* RECORDING_COUNT_NAME = "TrackNumRecordings";
    static constexpr const char* RECORDING_FILE_NAME = "Track";
    static constexpr int32_t FRAME_SIZE = 8; // floats per frame
    static constexpr size_t HEADER_BYTES = 20;

    void Init() override;
    static bool RubberBandingOnPlay();

    void StartRecording(Engine::Vec3 pos, Engine::Quat rot);
    void Record(Engine::Vec3 pos, Engine::Quat targetRotation);
    // Event numbers lie in 0 … 30; others throw std::out_of_range naming the number.
    void RecordEvent(int32_t recordedEvent);
    // Saves what was recorded so far; recording goes on (the caller stops calling Record).
    void FinishRecording(int32_t id);

    void BuildRandomisedListOfFilenamesForLevel(int32_t id);
    std::optional<GhostData> LoadRandomGhostData();
    // Throws Engine::InvalidOperationError while the list is empty.
    std::string RandomGhostFilename();
    std::optional<GhostData> LoadGhostData(const std::string& fileName)
    {
        return RetrieveGhostData(fileName);
    }
    std::optional<GhostData> RetrieveGhostData(const std::string& fileName);

    std::string GhostFileName(int32_t id, int32_t ghostNum) const;
    bool GhostFileExists(int32_t id, int32_t ghostNum) const;
    int32_t FileCount(int32_t id) const;
    // The first ghost number that is neither a loadable ghost nor a file already saved.
    std::string NextFileName(int32_t id) const;
    // Returns the name the recording was saved under (empty when it could not be written).
    std::string SaveGhostData(int32_t id);
    // Where a saved ghost of this name goes: (data folder)/Resources/GhostData/<name>.bytes.
    static std::filesystem::path SavedGhostPath(const std::string& fileName);

    static std::vector<float> FramesToFloats(std::span<const Frame> frames);
    // Throws std::out_of_range when the array holds fewer than numFrames frames.
    static std::vector<Frame> FloatsToFrames(std::span<const float> floatArray, int32_t numFrames);
    // The file format both ways. Reading refuses (with the reason) anything that is not a whole file.
    static std::vector<uint8_t> Encode(const GhostData& data);
    static std::optional<GhostData> Decode(std::span<const uint8_t> bytes, std::string& problem);

    bool IsRecording() const { return m_record; }
    const std::vector<Frame>& RecordedFrames() const { return m_ghostDataList; }
    float FrameRate() const { return m_frameRate; }
    void SetFrameRate(float frameRate) { m_frameRate = frameRate; }
    void SetUseRubberBandingOnPlay(bool value) { m_useRubberBandingOnPlay = value; }
    const std::vector<std::string>& RandomisedFileNames() const { return m_randomisedFileNames; }

private:
    void WriteFrame(Engine::Vec3 pos, Engine::Quat rot);

    float m_frameRate = 30.0f;             // designer-set
    bool m_useRubberBandingOnPlay = false; // designer-set
    bool m_record = false;
    std::vector<int32_t> m_pendingEvents;
    std::vector<Frame> m_ghostDataList;
    double m_nextFrameTime = 0.0;
    double m_frameDuration = 0.0;
    Frame m_lastRecordedPosition;
    double m_lastRecordedPositionTime = 0.0;
    float m_finishingTime = -1.0f;
    double m_recordingStartTime = 0.0;
    std::vector<std::string> m_randomisedFileNames;
    int32_t m_nextRandomFileNameIndex = 0;
    ENGINE_FIELDS(m_frameRate, m_useRubberBandingOnPlay)
};
} // namespace PXGameplay
