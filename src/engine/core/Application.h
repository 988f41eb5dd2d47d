#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class Behaviour;
class Clock;
class Platform;
class InputSimulator;
template <typename... Args> class Event;

// An engine service that takes part in the frame loop (physics, animation, UI layout, rendering).
// Systems run in the order of their slots (SystemSlot).
class EngineSystem
{
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float fixedDeltaTime) {}
    virtual void Animate(float deltaTime) {}
    virtual void Layout() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}

    // The frame passes over a sleeping system without calling it. The engine's systems sleep until
    // their first use and then stay awake, so a run that never touches one pays one check a phase.
    bool Sleeping() const { return m_sleeping; }

protected:
    void SetSleeping(bool sleeping);

private:
    bool m_sleeping = false;
};

// Where a system sits in the frame. Every phase of Step walks the slots in this order; the frame table
// in Application.cpp creates each slot's engine system at start-up and gives the reasons for the order.
// A system added to a slot runs right after the slot's engine system and the systems added before it.
enum class SystemSlot : uint8_t
{
    PHYSICS,
    ANIMATION,
    SPLINES,
    UI,
    RENDER,
    AUDIO,
    // No part in the frame: owners of services that live for the app run. Shutdown drops them after
    // every scene object, the last added first, while the engine's own systems are still there.
    RUN_SCOPE,
};

struct ApplicationConfig
{
    std::unique_ptr<Platform> platform; // NullPlatform when empty
    std::unique_ptr<Clock> clock;       // SystemClock when empty
    std::filesystem::path dataFolder;   // where Prefs and logs live; must be set
    std::filesystem::path assetFolder;  // assets/ of the source tree when empty
    uint32_t randomSeed = 0;            // 0: seeded from the clock
};

// The running application and its frame loop. One frame is Step():
//   1 platform events -> input;  2 fixed steps (FixedUpdate, physics, WaitForFixedUpdate);
//   3 Start;  4 Update;  5 routines waiting a frame or seconds;  6 animation;  7 LateUpdate;
//   8 UI layout and rendering;  9 routines waiting for the end of the frame;
//  10 deferred destruction, scene loads, this-frame input flags cleared.
class Application
{
public:
    static void Initialise(ApplicationConfig config);
    // Destroys every scene and object and forgets all state; Prefs are saved first.
    static void Shutdown();
    static bool IsInitialised();

    static void Step();
    static void Quit(); // quit notices at the next frame start, then IsRunning() turns false
    static bool IsRunning();
    static bool IsQuitting();
    static bool IsPaused();
    // A failure the app cannot run on (a start-up that did not complete): the frame loop stops
    // without quit notices (nothing half started should save over good data), and the executable
    // reports Failure() in its one last line. The first failure is kept.
    static void Fail(const std::string& reason);
    static std::optional<std::string> Failure();

    static Platform& GetPlatform();
    static Clock& GetClock();
    static const std::filesystem::path& AssetFolder();
    static const std::filesystem::path& DataFolder();
    // A scripted finger applied at the start of every frame (tests, autoplay); none to stop.
    static void SetInputSimulator(InputSimulator* simulator);

    // Framework and game systems join at start-up, outside the frame's walks over its systems (a
    // frame slot refuses a system then with InvalidOperationError; RUN_SCOPE takes one at any time).
    static void AddSystem(SystemSlot slot, std::unique_ptr<EngineSystem> system);
    // The first frame system of type T, by a search; the engine's own systems have SystemOf.
    template <class T> static T* GetSystem()
    {
        for (EngineSystem* s : FrameSystems())
            if (T* t = dynamic_cast<T*>(s))
                return t;
        return nullptr;
    }
    // The engine's own system of T's slot (T::SLOT), made at start-up. Throws InvalidOperationError
    // naming the system when no application runs.
    template <class T> static T& SystemOf() { return static_cast<T&>(RequireEngineSystem(T::SLOT)); }
    // The same, or none while no application runs.
    template <class T> static T* FindSystemOf() { return static_cast<T*>(FindEngineSystem(T::SLOT)); }

    // The pause and quit notices, as a platform delivers them. The app comes to the front once the
    // first scene has started up: the first frame sends the resume notice before anything else. A
    // quit from the front sends the pause notice first, as the app leaves the front.
    static void NotifyPause(bool paused);
    static void NotifyQuit();
    // The platform's low-memory notice, sent to the listeners of MemoryWarning() (kept across runs).
    static void NotifyMemoryWarning();
    static Event<>& MemoryWarning();
    // The system back notice (Escape on a desktop, the back button on a phone), sent in the input
    // phase of the frame it was pressed in.
    static Event<>& BackPressed();

    // Engine internals used by behaviours.
    static void Internal_Register(Behaviour& behaviour);
    static void Internal_Unregister(Behaviour& behaviour);
    static void Internal_QueueStart(Behaviour& behaviour);
    static void Internal_SystemSleepChanged();

private:
    static const std::vector<EngineSystem*>& FrameSystems();
    static EngineSystem* FindEngineSystem(SystemSlot slot);
    static EngineSystem& RequireEngineSystem(SystemSlot slot);
};
} // namespace Engine
