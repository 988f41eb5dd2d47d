/*
 * Turns JSON fragments of animation assets into events and curves, and logs unusable input as
 * warnings that name the asset and the item. Failures come back as an empty optional or a fallback
 * value, so a caller can skip one item and go on with the rest. ParseCurveKeys first validates and
 * collects the keys, then fills in tangents, because a tangent may depend on the key that follows.
 */
#include "engine/animation/AnimationJson.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Engine::Detail
{
void AnimationAssetWarning(const std::string& label, const std::string& item, const std::string& problem)
{
    Log::Warning(label + ": " + item + ": " + problem);
}

float NumberOr(const nlohmann::json& object, const char* key, float fallback, const std::string& label,
               const std::string& item)
{
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_number())
    {
        AnimationAssetWarning(label, item,
                              std::string("\"") + key + "\" is not a number; " + std::to_string(fallback) +
                                  " is used");
        return fallback;
    }
    return it->get<float>();
}

// An absent member and one that is not a string look the same to the caller, and neither is logged
// here; callers that require the string warn themselves.
std::optional<std::string> StringOf(const nlohmann::json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

std::optional<AnimationEvent> ParseAnimationEvent(const nlohmann::json& entry, const std::string& label,
                                                  const std::string& item)
{
    if (!entry.is_object())
    {
        AnimationAssetWarning(label, item, "expected {\"time\", \"method\"}; the event is skipped");
        return std::nullopt;
    }
    AnimationEvent event;
    const std::optional<std::string> method = StringOf(entry, "method");
    if (!method || method->empty())
    {
        AnimationAssetWarning(label, item, "names no \"method\"; the event is skipped");
        return std::nullopt;
    }
    event.functionName = *method;
    // Read after the method name so that the warning can quote it.
    auto time = entry.find("time");
    if (time == entry.end() || !time->is_number())
    {
        AnimationAssetWarning(label, item + " (\"" + *method + "\")",
                              "has no \"time\"; the event is skipped");
        return std::nullopt;
    }
    event.time = time->get<float>();
    using Kind = MethodArgument::Kind;
    MethodArgument& argument = event.argument;
    // The first member with a matching type wins, in the order int, float, string, bool; one of
    // the wrong type is passed over. {"int": 2.5, "float": 1} therefore gives a Float argument of
    // 1. With no match the argument keeps its default.
    if (auto v = entry.find("int"); v != entry.end() && v->is_number_integer())
        argument.kind = Kind::Int, argument.intValue = v->get<int>();
    else if (auto f = entry.find("float"); f != entry.end() && f->is_number())
        argument.kind = Kind::Float, argument.floatValue = f->get<float>();
    else if (auto s = entry.find("string"); s != entry.end() && s->is_string())
        argument.kind = Kind::String, argument.stringValue = s->get<std::string>();
    else if (auto b = entry.find("bool"); b != entry.end() && b->is_boolean())
        argument.kind = Kind::Bool, argument.boolValue = b->get<bool>();
    return event;
}

std::optional<AnimationCurve> ParseCurveKeys(const nlohmann::json& keys, const std::string& tangents,
                                             const std::string& label, const std::string& item)
{
    if (!keys.is_array() || keys.empty())
    {
        AnimationAssetWarning(label, item,
                              "\"keys\" is not a list of [time, value] keys; the curve is skipped");
        return std::nullopt;
    }
    // Remembers whether the file gave tangents, since an explicit 0 must not be overwritten and
    // looks just like the Keyframe default.
    struct Raw
    {
        Keyframe key;
        bool hasTangents;
    };
    std::vector<Raw> raw;
    for (const auto& entry : keys)
    {
        const bool shapeOk = entry.is_array() && (entry.size() == 2 || entry.size() == 4);
        // Starting from shapeOk keeps the loop from indexing an entry that is not an array of the
        // right size.
        bool numbers = shapeOk;
        for (size_t i = 0; numbers && i < entry.size(); ++i)
            numbers = entry[i].is_number();
        if (!numbers)
        {
            AnimationAssetWarning(
                label, item,
                "a key is not [time, value] or [time, value, inTangent, outTangent]; the curve "
                "is skipped");
            return std::nullopt;
        }
        Raw r{Keyframe(entry[0].get<float>(), entry[1].get<float>()), entry.size() == 4};
        if (r.hasTangents)
            r.key.inTangent = entry[2].get<float>(), r.key.outTangent = entry[3].get<float>();
        // Strict growth keeps the divisor in slope above zero. The comparison uses the converted
        // floats, so times that differ only beyond float precision count as equal. One bad key
        // rejects the whole curve: times 0, 0.5, 0.5 give none.
        if (!raw.empty() && r.key.time <= raw.back().key.time)
        {
            AnimationAssetWarning(label, item, "key times do not grow; the curve is skipped");
            return std::nullopt;
        }
        raw.push_back(r);
    }
    const std::string mode = tangents.empty() ? "linear" : tangents;
    // An unknown mode is only reported; it reaches the final else below, which is the linear case.
    if (mode != "linear" && mode != "smooth" && mode != "flat" && mode != "constant")
        AnimationAssetWarning(label, item, "unknown \"tangents\" \"" + mode + "\"; linear is used");
    const size_t n = raw.size();
    // Needs a < b, both valid indices into raw.
    auto slope = [&](size_t a, size_t b)
    { return (raw[b].key.value - raw[a].key.value) / (raw[b].key.time - raw[a].key.time); };
    std::vector<Keyframe> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
    {
        Keyframe key = raw[i].key;
        // A lone key has no neighbour to take a slope from, and slope(0, 1) would read past the
        // end, so it keeps zero tangents.
        if (!raw[i].hasTangents && n > 1)
        {
            // Constant uses infinity, which AnimationCurve evaluates as a step. Smooth takes the
            // slope between the two neighbours, or between the key and its only neighbour at
            // either end, as SmoothTangents does.
            if (mode == "flat")
                key.inTangent = key.outTangent = 0.0f;
            else if (mode == "constant")
                key.inTangent = key.outTangent = std::numeric_limits<float>::infinity();
            else if (mode == "smooth")
                key.inTangent = key.outTangent = slope(i == 0 ? 0 : i - 1, i + 1 < n ? i + 1 : i);
            else
            {
                // Each side takes the slope of its own segment, which makes the Hermite blend a
                // straight line. For keys (0, 0), (0.5, 1.2), (1, 0) the middle key arrives with
                // 2.4 and leaves with -2.4. The first and last keys reuse their only segment's
                // slope for the outward side.
                key.inTangent = i > 0 ? slope(i - 1, i) : slope(0, 1);
                key.outTangent = i + 1 < n ? slope(i, i + 1) : slope(n - 2, n - 1);
            }
        }
        out.push_back(key);
    }
    // No wrap mode is read from the keys, so the curve has the default Clamp at both ends.
    return AnimationCurve(std::move(out));
}
} // namespace Engine::Detail
