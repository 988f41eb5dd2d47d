/*
 * Builds the small UI tree that simulated presses are aimed at, and gives one screen point on the
 * button and one off it. The points depend on the button's size and centre anchors, so layout and
 * points must change together.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Types.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace PressKit
{
// A canvas with one 200 x 100 button in the middle of the 720 x 1280 test screen.
inline Engine::Button& MakeButton(const std::string& tag = "Untagged")
{
    using Kind = Engine::GameObject::TransformKind;
    Engine::GameObject& canvas = Engine::GameObject::Create("Canvas", nullptr, Kind::Rect);
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& object = Engine::GameObject::Create("Button", &canvas.Transform(), Kind::Rect);
    auto& rect = static_cast<Engine::RectTransform&>(object.Transform());
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSizeDelta({200.0f, 100.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    object.AddComponent<Engine::Image>();
    object.SetTag(tag);
    return object.AddComponent<Engine::Button>();
}

// The button covers x 260 to 460 and y 590 to 690, so this is its exact centre.
inline const Engine::Vec2 ON_BUTTON{360.0f, 640.0f};
inline const Engine::Vec2 OFF_BUTTON{40.0f, 40.0f};
} // namespace PressKit
