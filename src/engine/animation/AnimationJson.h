#pragma once
// Reading helpers shared by the animation asset loaders (*.anim.json, *.controller.json,
// *.timeline.json). Heavy (nlohmann/json.hpp): only the loaders' .cpp files include it.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Engine::Detail
{
// "Resources/Animations/Saw.anim.json: curve 2 (\"Blade\" localPosition.q): <problem>; <consequence>".
void AnimationAssetWarning(const std::string& label, const std::string& item, const std::string& problem);

// A number member of `object`, or `fallback` when it is absent; a member that is not a number is
// warned about (naming the asset and the item) and gives `fallback`.
float NumberOr(const nlohmann::json& object, const char* key, float fallback, const std::string& label,
               const std::string& item);
std::optional<std::string> StringOf(const nlohmann::json& object, const char* key);

// {"time": 0.5, "method": "Name", optional "int" | "float" | "string" | "bool"}; none (with a warning)
// when the entry is unusable.
std::optional<AnimationEvent> ParseAnimationEvent(const nlohmann::json& entry, const std::string& label,
                                                  const std::string& item);

// Keys as [[time, value], [time, value, inTangent, outTangent], ...]. Keys without tangents get
// them from `tangents`: "linear" (straight segments, the default), "smooth", "flat" or "constant"
// (steps). None (with a warning) when the list is unusable.
std::optional<AnimationCurve> ParseCurveKeys(const nlohmann::json& keys, const std::string& tangents,
                                             const std::string& label, const std::string& item);
} // namespace Engine::Detail
