/*
 * Connects the audio types to the engine's type registry, asset loaders and field serialisation.
 * Fields that hold a mixer group or snapshot are stored as the mixer's asset path plus the part's
 * name, so loading one first loads the mixer and then looks the part up by name. A wav file is
 * only inspected during its load; its samples are decoded afterwards in small queued steps.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/assets/ObjectFile.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFieldCodecs.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/TemporaryAudio.h"
#include "engine/audio/WavReader.h"
#include "engine/core/TypeRegistration.h"
#include "engine/scene/SceneManager.h"

#include <span>

namespace Engine
{
namespace
{
constexpr size_t DECODE_STEP_SAMPLES = 256; // about a load step's worth of decoding
} // namespace

namespace
{
// The mixer named by "asset", or a failure naming the field.
AudioMixer* MixerOf(const nlohmann::json& value, const FieldLoader& at, const std::string& field,
                    const char* part)
{
    // Each key is tested with contains before it is indexed, because indexing a const JSON object
    // with a missing key is undefined in nlohmann::json. The lines below read both values
    // unchecked, so they rely on Fail not returning.
    if (!value.is_object() || !value.contains("asset") || !value["asset"].is_string() ||
        !value.contains(part) || !value[part].is_string())
        at.Fail(field, std::string("expected {\"asset\": \"<mixer path>\", \"") + part +
                           "\": \"<name>\"} or null, got " + Detail::DescribeJson(value));
    const std::string path = value["asset"].get<std::string>();
    AudioMixer* mixer = Resources::Load<AudioMixer>(path).Get();
    // An unknown path only warns and gives null, unlike a malformed value or an unknown part name,
    // which fail.
    if (!mixer)
        at.Warn(field, "mixer \"" + path + "\" not found; the field stays empty");
    return mixer;
}

// Writes the shape MixerOf reads, for example {"asset": "main.mixer.json", "group": "Music"}. The
// result is JSON null for an empty reference, a part without a mixer or a mixer with no resource
// path; Load turns that back into an empty field.
nlohmann::json WritePart(const Object* part, const AudioMixer* mixer, const char* key)
{
    if (!part || !mixer)
        return nullptr;
    const std::optional<std::string> path = Resources::PathOf(*mixer);
    if (!path)
        return nullptr;
    return {{"asset", *path}, {key, part->Name()}};
}
} // namespace

void FieldCodec<Ref<AudioMixerGroup>>::Load(const nlohmann::json& value, Ref<AudioMixerGroup>& out,
                                            const FieldLoader& at, const std::string& field)
{
    // Cleared first, so a null value or a mixer that is not found leaves the field empty and not
    // with its former group.
    out.Reset();
    if (value.is_null())
        return;
    if (AudioMixer* mixer = MixerOf(value, at, field, "group"))
    {
        out = mixer->FindGroup(value["group"].get<std::string>());
        if (!out)
            at.Fail(field, "the mixer has no group \"" + value["group"].get<std::string>() + "\"");
    }
}

nlohmann::json FieldCodec<Ref<AudioMixerGroup>>::Write(const Ref<AudioMixerGroup>& value, FieldWriter&)
{
    const AudioMixerGroup* group = value.Get();
    // The key must match the one Load passes to MixerOf, or written fields could not be read back.
    return WritePart(group, group ? group->Mixer() : nullptr, "group");
}

// Works as the group codec does, with the name under "snapshot" and looked up by FindSnapshot.
void FieldCodec<Ref<AudioMixerSnapshot>>::Load(const nlohmann::json& value, Ref<AudioMixerSnapshot>& out,
                                               const FieldLoader& at, const std::string& field)
{
    out.Reset();
    if (value.is_null())
        return;
    if (AudioMixer* mixer = MixerOf(value, at, field, "snapshot"))
    {
        out = mixer->FindSnapshot(value["snapshot"].get<std::string>());
        if (!out)
            at.Fail(field, "the mixer has no snapshot \"" + value["snapshot"].get<std::string>() + "\"");
    }
}

nlohmann::json FieldCodec<Ref<AudioMixerSnapshot>>::Write(const Ref<AudioMixerSnapshot>& value, FieldWriter&)
{
    const AudioMixerSnapshot* snapshot = value.Get();
    return WritePart(snapshot, snapshot ? snapshot->Mixer() : nullptr, "snapshot");
}

void RegisterAudioEngineTypes()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the work, so a call made during registration returns at once.
    registered = true;

    // These four come from the loaders below or from a mixer, hence Creatable::No; the two
    // behaviours after them use the default.
    RegisterType<AudioClip>(Creatable::No);
    RegisterType<AudioMixer>(Creatable::No);
    RegisterType<AudioMixerGroup>(Creatable::No);
    RegisterType<AudioMixerSnapshot>(Creatable::No);
    RegisterType<AudioSource>();
    RegisterType<TemporaryAudio>();

    Resources::RegisterLoader("wav", AudioClip::StaticType(),
                              [](const AssetRequest& request)
                              {
                                  // Read outside the try, so errors from ReadFile itself pass on
                                  // unchanged.
                                  std::string bytes = ObjectFile::ReadFile(request.file, request.label);
                                  const auto* begin = reinterpret_cast<const uint8_t*>(bytes.data());
                                  try
                                  {
                                      // The span points into bytes, so the inspection has to
                                      // finish before bytes is moved into the clip.
                                      const Audio::WavReader::Format format = Audio::WavReader::Inspect(
                                          std::span(begin, bytes.size()), request.label);
                                      auto clip = std::make_unique<AudioClip>(std::move(bytes), format);
                                      // Decoded after the load within its budget, in steps of a few
                                      // microseconds, so that its first play decodes nothing.
                                      SceneManager::QueueLoadWork(
                                          [loaded = Ref<AudioClip>(clip.get())]
                                          {
                                              // The queued work holds a Ref and does not own the
                                              // clip. If the clip is destroyed before its turn,
                                              // Get gives null and the step returns false without
                                              // touching it.
                                              const AudioClip* c = loaded.Get();
                                              return c && c->Internal_DecodeStep(DECODE_STEP_SAMPLES);
                                          });
                                      // Ownership passes to the caller while the clip keeps its
                                      // address, so the Ref taken above still refers to it.
                                      return clip;
                                  }
                                  catch (const std::runtime_error& e)
                                  {
                                      // Callers of the loader see a bad wav file as an AssetError
                                      // carrying the reader's message.
                                      throw AssetError(e.what());
                                  }
                              });
    // A mixer is parsed whole during its load and queues no later work here.
    Resources::RegisterLoader(
        "mixer.json", AudioMixer::StaticType(),
        [](const AssetRequest& request)
        { return AudioMixer::Parse(ObjectFile::ReadFile(request.file, request.label), request.label); });
}
} // namespace Engine
