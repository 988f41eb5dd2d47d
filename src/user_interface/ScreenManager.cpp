/*
 * Turns screen templates into live instances under the root canvas and keeps them on a stack whose
 * last entry is the current screen. The overloads taking a path load the template and hand over to
 * those taking a Screen. These make the instance first, then change the stack, and end in
 * DoScreenSwap, which switches the former top off and destroys what was queued in
 * m_screensToDestory. SetRootCanvas has to come first, because both instances and prewarmed copies
 * are parented to that canvas.
 */
#include "user_interface/ScreenManager.h"

#include "core/debugging/Debugger.h"
#include "engine/assets/FieldCodecs.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace PXUserInterface
{
// Setting an empty or dead canvas also clears the scaler, so the two stay a pair. Screens already
// on the stack are not moved; only later instances go under the new canvas.
void ScreenManager::SetRootCanvas(Engine::Ref<Engine::Canvas> canvas)
{
    m_canvas = canvas;
    Engine::Canvas* live = m_canvas.Get();
    m_canvasScaler = live ? live->GetComponent<Engine::CanvasScaler>() : nullptr;
}

// The size set on the scaler, whereas GetCanvasResolution measures the canvas's actual rect.
Engine::Vec2 ScreenManager::GetCanvasRefResolution() const
{
    return m_canvasScaler->ReferenceResolution();
}

Engine::Vec2 ScreenManager::GetCanvasResolution() const
{
    return m_canvas->GetRectTransform().GetRect().Size();
}

Engine::Ref<Screen> ScreenManager::GetCurrentScreen() const
{
    return m_screenStack.empty() ? Engine::Ref<Screen>() : m_screenStack.back();
}

// Hands out the template itself, not a copy; pushing and prewarming both clone from it.
Engine::Ref<Screen> ScreenManager::GetScreenModel(const std::string& screenDir) const
{
    Engine::Ref<Screen> model = Engine::Resources::Load<Screen>(screenDir);
    if (!model)
        throw Engine::NullReferenceError("ScreenManager: no screen template at \"" + screenDir +
                                         "\"; the screen is not shown");
    return model;
}

void ScreenManager::PrewarmScreen(const std::string& screenDir)
{
    // Template and canvas are checked ahead of the list of done paths, so even a repeated call
    // throws when either is missing.
    const Engine::Ref<Screen> model = GetScreenModel(screenDir);
    if (!m_canvas)
        throw Engine::NullReferenceError("ScreenManager: there is no root canvas; \"" + screenDir +
                                         "\" is not prewarmed");
    if (std::find(m_prewarmed.begin(), m_prewarmed.end(), screenDir) != m_prewarmed.end())
        return;
    // Recorded when queued, not when built, so a second call before the work has run adds nothing.
    m_prewarmed.push_back(screenDir);
    Engine::SceneManager::QueueLoadWork(
        [model, canvas = m_canvas]
        {
            // The work runs later, when the canvas or the template may be gone, so both are looked
            // up again and the work is dropped without an error.
            Engine::Canvas* root = canvas.Get();
            Engine::Scene* scene = root ? root->GameObject().GetScene() : nullptr;
            if (!model || !scene)
                return false;
            Engine::FieldCopier copier;
            std::unique_ptr<Engine::GameObject> copy =
                Engine::Detail::CloneDetached(model->GameObject(), copier);
            copy->SetActive(false); // detached, so no hook runs; placed switched off, none runs either
            Engine::GameObject& placed =
                Engine::Detail::PlaceInScene(std::move(copy), &root->Transform(), *scene);
            Engine::UISystem::Prewarm(placed);
            // Destruction is queued as a further piece of work because Prewarm builds over later
            // frames; destroying here would take the copy away first. The copy may already have
            // gone with its canvas, hence the check.
            Engine::SceneManager::QueueLoadWork(
                [instance = Engine::Ref<Engine::GameObject>(&placed)]
                {
                    if (Engine::GameObject* object = instance.Get())
                        Engine::Object::Destroy(*object);
                    return false;
                });
            return false;
        });
}

Engine::Ref<Screen> ScreenManager::PushScreen(const std::string& screenDir, bool pushBehind)
{
    return PushScreen(*GetScreenModel(screenDir), pushBehind);
}

Engine::Ref<Screen> ScreenManager::PushScreen(const Screen& screen, bool pushBehind)
{
    Screen& instance = CreateInstance(screen);
    // Read before the new entry goes on; afterwards GetCurrentScreen would return the new instance
    // and the swap would switch that off.
    const Engine::Ref<Screen> prev = GetCurrentScreen();
    m_screenStack.emplace_back(&instance);
    if (pushBehind && prev)
        instance.Transform().SetSiblingIndex(prev->Transform().GetSiblingIndex());
    DoScreenSwap(prev, &instance);
    LogChange("pushed", instance);
    return &instance;
}

Engine::Ref<Screen> ScreenManager::ReplaceScreen(const std::string& screenDir, bool pushBehind)
{
    return ReplaceScreen(*GetScreenModel(screenDir), pushBehind);
}

Engine::Ref<Screen> ScreenManager::ReplaceScreen(const Screen& screen, bool pushBehind)
{
    Screen& instance = CreateInstance(screen);
    const Engine::Ref<Screen> prev = PopTop("ReplaceScreen");
    // The replaced screen is off the stack but not yet destroyed, so its sibling index can still
    // be read here.
    if (pushBehind && prev)
        instance.Transform().SetSiblingIndex(prev->Transform().GetSiblingIndex());
    m_screensToDestory.push_back(prev);
    m_screenStack.emplace_back(&instance);
    DoScreenSwap(prev, &instance);
    LogChange("replaced the top with", instance);
    return &instance;
}

void ScreenManager::ReplaceScreenAtStackLevel(const std::string& screenDir, int32_t stackLevel)
{
    ReplaceScreenAtStackLevel(*GetScreenModel(screenDir), stackLevel);
}

// With three screens and stackLevel 1, two are popped and the new one becomes the second. With
// stackLevel 3 or more nothing is popped and this works like a plain push.
Engine::Ref<Screen> ScreenManager::ReplaceScreenAtStackLevel(const Screen& screen, int32_t stackLevel)
{
    Screen& instance = CreateInstance(screen);
    if (m_screenStack.empty())
        throw Engine::InvalidOperationError(
            "ScreenManager.ReplaceScreenAtStackLevel: the screen stack is empty");
    // Kept before the loop pops it: this is the screen the swap switches off, whether or not it
    // leaves the stack.
    const Engine::Ref<Screen> prev = m_screenStack.back();
    while (GetScreenStackCount() > stackLevel)
        m_screensToDestory.push_back(PopTop("ReplaceScreenAtStackLevel"));
    m_screenStack.emplace_back(&instance);
    DoScreenSwap(prev, &instance);
    LogChange("cut the stack and pushed", instance);
    return &instance;
}

void ScreenManager::ReplaceAllScreens(const std::string& screenDir)
{
    ReplaceScreenAtStackLevel(screenDir, 0);
}

Engine::Ref<Screen> ScreenManager::ReplaceAllScreens(const Screen& screen)
{
    return ReplaceScreenAtStackLevel(screen, 0);
}

void ScreenManager::PopScreen()
{
    const Engine::Ref<Screen> popped = PopTop("PopScreen");
    m_screensToDestory.push_back(popped);
    DoScreenSwap(popped, nullptr);
}

// Callers run this before touching the stack, so a throw here leaves the stack as it was.
Screen& ScreenManager::CreateInstance(const Screen& screen)
{
    if (!m_canvas)
        throw Engine::NullReferenceError("ScreenManager: there is no root canvas (SetRootCanvas comes before "
                                         "the first push); the screen is not shown");
    Screen& instance = Engine::Instantiate(screen, &m_canvas->Transform(), false);
    // Its parts shown later (a hint, a label that appears) are built in the frames to come.
    Engine::UISystem::Prewarm(instance.GameObject());
    return instance;
}

// Only takes the entry off; the caller must queue the screen for destruction. The operation name
// goes into the error text.
Engine::Ref<Screen> ScreenManager::PopTop(const char* operation)
{
    if (m_screenStack.empty())
        throw Engine::InvalidOperationError(std::string("ScreenManager.") + operation +
                                            ": the screen stack is empty");
    Engine::Ref<Screen> top = m_screenStack.back();
    m_screenStack.pop_back();
    return top;
}

// Called after the stack has changed, so the count includes the new screen: "Shop(Clone)" pushed
// as the second screen logs "Screens: pushed Shop (2 on the stack)".
void ScreenManager::LogChange(const char* what, const Screen& screen) const
{
    std::string name = screen.GameObject().Name();
    if (const size_t clone = name.rfind("(Clone)"); clone != std::string::npos)
        name.erase(clone);
    const std::string change = "Screens: " + std::string(what) + " " + name + " (" +
                               std::to_string(m_screenStack.size()) + " on the stack)";
    Debugger::Log(change, SharedSystems::SCREEN_MANAGER);
}

void ScreenManager::DoScreenSwap(const Engine::Ref<Screen>& prevScreen, const Engine::Ref<Screen>& newScreen)
{
    // Switched off even when it is about to be destroyed, since destruction waits for the end of
    // the frame and the old page would otherwise stay visible until then.
    if (Screen* prev = prevScreen.Get())
        prev->GameObject().SetActive(false);
    for (const Engine::Ref<Screen>& doomed : m_screensToDestory)
        if (Screen* screen = doomed.Get())
            Engine::Object::Destroy(screen->GameObject());
    // Emptied so that the next swap does not go over the same screens again.
    m_screensToDestory.clear();
}
} // namespace PXUserInterface
