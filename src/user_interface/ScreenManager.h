#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "user_interface/Screen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class Canvas;
class CanvasScaler;
} // namespace Engine

namespace PXUserInterface
{
// The stack of full-screen pages under the root canvas; only the top one is switched on. Screens are
// instances of templates loaded by resource path. A screen taken off the stack is switched off at
// once and destroyed at the next swap (destruction itself waits for the end of the frame).
class ScreenManager : public PXCore::Utils::MonoSingleton<ScreenManager>
{
    ENGINE_TYPE(PXUserInterface::ScreenManager, PXCore::Utils::MonoSingleton<PXUserInterface::ScreenManager>)

public:
    void Init() override {}

    // Must come before the first push; the scaler is taken from the canvas's object.
    void SetRootCanvas(Engine::Ref<Engine::Canvas> canvas);
    Engine::Ref<Engine::Canvas> GetCanvas() const { return m_canvas; }
    // Engine::NullReferenceError without a canvas (or, for the reference resolution, a scaler).
    Engine::Vec2 GetCanvasRefResolution() const;
    Engine::Vec2 GetCanvasResolution() const;

    // Bottom first; the last entry is the current screen.
    const std::vector<Engine::Ref<Screen>>& GetScreenStack() const { return m_screenStack; }
    int32_t GetScreenStackCount() const { return static_cast<int32_t>(m_screenStack.size()); }
    // None when the stack is empty.
    Engine::Ref<Screen> GetCurrentScreen() const;

    // The Screen of the template at the resource path; Engine::NullReferenceError naming the path when
    // there is no such template or its root has no Screen.
    Engine::Ref<Screen> GetScreenModel(const std::string& screenDir) const;
    // Readies a screen's first push over the next frames, within the scene load budget: an instance
    // of its template is made switched off under the root canvas (no Awake runs), its graphics are
    // built so that their glyphs stay in the fonts' caches, and it is destroyed. Throws as
    // GetScreenModel; Engine::NullReferenceError without a root canvas. A path already prewarmed is not
    // built again.
    void PrewarmScreen(const std::string& screenDir);

    // A new instance of the template on top. With pushBehind it is drawn behind the previous top.
    Engine::Ref<Screen> PushScreen(const std::string& screenDir, bool pushBehind = false);
    Engine::Ref<Screen> PushScreen(const Screen& screen, bool pushBehind = false);
    // A new instance in place of the top, which is destroyed. Engine::InvalidOperationError on an empty
    // stack; the new instance has been made by then and stays on the canvas, off the stack.
    Engine::Ref<Screen> ReplaceScreen(const std::string& screenDir, bool pushBehind = false);
    Engine::Ref<Screen> ReplaceScreen(const Screen& screen, bool pushBehind = false);
    // Cuts the stack down to stackLevel screens, then pushes a new instance. Needs a non-empty stack,
    // as ReplaceScreen.
    void ReplaceScreenAtStackLevel(const std::string& screenDir, int32_t stackLevel);
    Engine::Ref<Screen> ReplaceScreenAtStackLevel(const Screen& screen, int32_t stackLevel);
    void ReplaceAllScreens(const std::string& screenDir);
    Engine::Ref<Screen> ReplaceAllScreens(const Screen& screen);
    // Removes and destroys the top; the screen below stays switched off. Engine::InvalidOperationError
    // on an empty stack.
    void PopScreen();

private:
    Screen& CreateInstance(const Screen& screen);
    Engine::Ref<Screen> PopTop(const char* operation);
    void LogChange(const char* what, const Screen& screen) const;
    void DoScreenSwap(const Engine::Ref<Screen>& prevScreen, const Engine::Ref<Screen>& newScreen);

    Engine::Ref<Engine::Canvas> m_canvas;
    Engine::Ref<Engine::CanvasScaler> m_canvasScaler;
    std::vector<Engine::Ref<Screen>> m_screenStack;
    std::vector<Engine::Ref<Screen>> m_screensToDestory;
    std::vector<std::string> m_prewarmed; // template paths
};
} // namespace PXUserInterface
