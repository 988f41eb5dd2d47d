#pragma once
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <string>

namespace UITestKit
{
// A running engine with one root canvas. At the reference resolution the canvas scale is 1, so canvas
// units are screen pixels.
class UIWorld : public ::testing::Test
{
protected:
    explicit UIWorld(Engine::Vec2 screen = {1242.0f, 2208.0f}) : world(1.0 / 60.0, screen)
    {
        Engine::GameObject& object =
            Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
        object.AddComponent<Engine::CanvasScaler>();
        canvas = &object.AddComponent<Engine::Canvas>();
    }

    Engine::RectTransform& CanvasRect() { return canvas->GetRectTransform(); }

    // A rectangle under parent (the canvas when none) with the given anchors, size delta and position.
    Engine::RectTransform& Rect(const std::string& name, Engine::RectTransform* parent = nullptr,
                                Engine::Vec2 anchorMin = {0.5f, 0.5f}, Engine::Vec2 anchorMax = {0.5f, 0.5f},
                                Engine::Vec2 sizeDelta = {100.0f, 100.0f},
                                Engine::Vec2 position = {0.0f, 0.0f}, Engine::Vec2 pivot = {0.5f, 0.5f})
    {
        Engine::GameObject& object = Engine::GameObject::Create(name, parent ? parent : &CanvasRect(),
                                                                Engine::GameObject::TransformKind::Rect);
        auto& rect = static_cast<Engine::RectTransform&>(object.Transform());
        rect.SetSizeDelta(sizeDelta);
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetAnchoredPosition(position);
        rect.SetPivot(pivot);
        return rect;
    }

    // Runs frames (layout and mesh building happen in each).
    void Step(int frames = 1) { world.Step(frames); }
    void Press(Engine::Vec2 at, int finger = 0) { Engine::Input::State().PressButton(finger, at), Step(); }
    void Move(Engine::Vec2 to, int finger = 0) { Engine::Input::State().MovePointer(to, finger), Step(); }
    void Release(Engine::Vec2 at, int finger = 0)
    {
        Engine::Input::State().ReleaseButton(finger, at), Step();
    }
    void Tap(Engine::Vec2 at)
    {
        Press(at);
        Release(at);
    }

    Engine::UISystem& UI() { return *Engine::UISystem::Current(); }

    Engine::Testing::World world;
    Engine::Canvas* canvas = nullptr;
};

// The lower-left and upper-right world corners of a rectangle (screen pixels for an overlay).
inline Engine::Rect WorldRect(const Engine::RectTransform& rect)
{
    Engine::Vec3 corners[4];
    rect.GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}
} // namespace UITestKit
