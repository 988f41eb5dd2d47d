// *.anim.json, the clip format:
//   {
//     "length": 1.0,          seconds; without it, the time of the last key or event
//     "loop": false,
//     "curves": [
//       {"path": "Blade", "type": "Engine::Transform", "property": "localPosition.y",
//        "keys": [[0, 0], [0.5, 1.2], [1, 0, 0, 0]], "tangents": "linear"}
//     ],
//     "events": [{"time": 0.5, "method": "CutFinished"}, {"time": 0.9, "method": "Shake", "float": 0.3}]
//   }
// "path" is relative to the animated object ("" or absent: the object itself). "type" may be left out
// (the first type with that property) or given without "Engine::". Keys are [time, value] or
// [time, value, inTangent, outTangent] in growing time; "tangents" (linear | smooth | flat | constant)
// fills the tangents of keys that give none. An event takes at most one of "int", "float", "string"
// or "bool". A curve or event that cannot be used is skipped with a warning; the rest of the clip plays.
#include "engine/animation/AnimationClip.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/AnimationJson.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <memory>

namespace Engine
{
void AnimationClip::SetLength(float seconds)
{
    m_length = std::max(0.0f, seconds);
    m_lengthSet = true;
    ++m_version;
}

void AnimationClip::Grow(float time)
{
    if (!m_lengthSet && time > m_length)
        m_length = time;
}

bool AnimationClip::SetCurve(std::string path, std::string_view typeName, std::string propertyName,
                             AnimationCurve curve)
{
    const std::optional<AnimatedProperties::Resolved> resolved =
        AnimatedProperties::Resolve(typeName, propertyName);
    if (!resolved)
    {
        Log::Warning("Animation clip " + Label() + ": curve \"" + path + "\" " +
                     (typeName.empty() ? std::string() : std::string(typeName) + ".") + propertyName +
                     " names no animatable property; the curve is left out");
        return false;
    }
    if (curve.Length() > 0)
        Grow(curve.Keys().back().time);
    Curve entry{std::move(path),    std::string(typeName), std::move(propertyName), std::move(curve),
                resolved->property, resolved->parameter,   resolved->channel};
    ++m_version;
    for (Curve& existing : m_curves)
        if (existing.path == entry.path && existing.property == entry.property &&
            existing.parameter == entry.parameter && existing.channel == entry.channel)
        {
            existing = std::move(entry);
            return true;
        }
    m_curves.push_back(std::move(entry));
    return true;
}

void AnimationClip::AddEvent(AnimationEvent event)
{
    Grow(event.time);
    const auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(at, std::move(event));
    ++m_version;
}

std::string AnimationClip::Label() const
{
    if (const std::optional<std::string> path = Resources::PathOf(*this))
        return "\"" + *path + "\"";
    return "\"" + Name() + "\"";
}

bool AnimationClip::Internal_FirstReport(const std::string& key) const
{
    if (std::find(m_reported.begin(), m_reported.end(), key) != m_reported.end())
        return false;
    m_reported.push_back(key);
    return true;
}

namespace
{
std::unique_ptr<Object> LoadClip(const AssetRequest& request)
{
    using namespace Detail;
    const nlohmann::json file = ObjectFile::ParseFile(request.file, request.label);
    if (!file.is_object())
        throw AssetError(request.label + ": expected an object with \"curves\" and \"events\"");
    const std::string& label = request.label;
    auto clip = std::make_unique<AnimationClip>();
    // Warnings name the file; the resource path is only known once the loader returns.
    clip->SetName(label);
    if (auto loop = file.find("loop"); loop != file.end() && loop->is_boolean())
        clip->SetLooping(loop->get<bool>());

    if (auto curves = file.find("curves"); curves != file.end())
    {
        if (!curves->is_array())
            AnimationAssetWarning(label, "\"curves\"", "is not a list; the clip animates nothing");
        else
            for (size_t i = 0; i < curves->size(); ++i)
            {
                const nlohmann::json& entry = (*curves)[i];
                std::string item = "curve " + std::to_string(i);
                if (!entry.is_object())
                {
                    AnimationAssetWarning(label, item, "is not an object; it is skipped");
                    continue;
                }
                const std::string path = StringOf(entry, "path").value_or("");
                const std::string type = StringOf(entry, "type").value_or("");
                const std::optional<std::string> property = StringOf(entry, "property");
                item +=
                    " (\"" + path + "\" " + (type.empty() ? "" : type + ".") + property.value_or("?") + ")";
                if (!property)
                {
                    AnimationAssetWarning(label, item, "names no \"property\"; it is skipped");
                    continue;
                }
                if (!AnimatedProperties::Resolve(type, *property))
                {
                    AnimationAssetWarning(label, item, "names no animatable property; the curve is skipped");
                    continue;
                }
                auto keys = entry.find("keys");
                std::optional<AnimationCurve> curve =
                    keys == entry.end()
                        ? std::nullopt
                        : ParseCurveKeys(*keys, StringOf(entry, "tangents").value_or(""), label, item);
                if (keys == entry.end())
                    AnimationAssetWarning(label, item, "has no \"keys\"; it is skipped");
                if (curve)
                    clip->SetCurve(path, type, *property, std::move(*curve));
            }
    }
    if (auto events = file.find("events"); events != file.end())
    {
        if (!events->is_array())
            AnimationAssetWarning(label, "\"events\"", "is not a list; the clip calls nothing");
        else
            for (size_t i = 0; i < events->size(); ++i)
                if (std::optional<AnimationEvent> event =
                        ParseAnimationEvent((*events)[i], label, "event " + std::to_string(i)))
                    clip->AddEvent(std::move(*event));
    }
    if (auto length = file.find("length"); length != file.end())
    {
        if (length->is_number() && length->get<float>() >= 0.0f)
            clip->SetLength(length->get<float>());
        else
            AnimationAssetWarning(label, "\"length\"",
                                  "is not a number of seconds; the last key time is used");
    }
    clip->SetName("");
    return clip;
}
} // namespace

void AnimationClip::RegisterLoader()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Resources::RegisterLoader("anim.json", AnimationClip::StaticType(), LoadClip);
}
} // namespace Engine
