#include "engine/core/Application.h"
#include "engine/core/DestroyQueue.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Errors.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Random.h"
#include "engine/paths/SplineSystem.h"
#include "engine/physics/Physics.h"
#include "engine/platform/NullPlatform.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Engine
{
namespace Detail
{
TimeState& Times()
{
    static TimeState state;
    return state;
}
} // namespace Detail

namespace
{
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

// The phases of Step that systems work in, as the frame table names them.
enum Phase : uint32_t
{
    FIXED_STEP = 1u << 0,   // 2: in each fixed step, after FixedUpdate
    ANIMATE = 1u << 1,      // 6: after the routines that waited a frame, before LateUpdate
    LAYOUT = 1u << 2,       // 8: after LateUpdate
    RENDER = 1u << 3,       // 8: after layout
    END_OF_FRAME = 1u << 4, // 10: after scene loads, before the input flags clear
    EVERY_PHASE = (1u << 5) - 1,
};
constexpr size_t PHASE_COUNT = 5;

// The frame's systems. Initialise creates one of each, in this order, and every phase of Step runs them
// in this order, each slot's engine system before the systems added to its slot. An engine system is
// called only in the phases its entry names; a system added to a slot is called in every phase. Input
// is not among them: Step reads the platform's events first, so every system and behaviour sees this
// frame's input.
//   Physics first: it works in the fixed steps, before Start and Update, which then see this step's
//     poses and trigger reports.
//   Animation, then paths: an animator may move a path or the object on it; the path controllers
//     sample the path after that, so what they place agrees with this frame's animated poses.
//   UI after both: its fades and layout see the colours and rectangles animation wrote this frame.
//   Render after UI: it draws the meshes the layout just rebuilt.
//   Audio last: its end of frame sends every sound the frame started, together.
// Creating them is cheap, and each sleeps until its first use (its accessor, or the first body that joins
// the physics world): devices and worlds (GL, the audio device, Bullet's world) start only when needed.
struct FrameTableEntry
{
    SystemSlot slot;
    const char* name; // for errors
    uint32_t phases;
    std::unique_ptr<EngineSystem> (*create)();
};

template <class T> constexpr FrameTableEntry Entry(const char* name, uint32_t phases)
{
    return {T::SLOT, name, phases, []() -> std::unique_ptr<EngineSystem> { return std::make_unique<T>(); }};
}

constexpr std::array FRAME_TABLE = {
    // The world steps, then the trigger enter/exit reports.
    Entry<Physics>("Physics", FIXED_STEP),
    // Timelines, animators, video players.
    Entry<AnimationSystem>("AnimationSystem", ANIMATE),
    // Path controllers.
    Entry<SplineSystem>("SplineSystem", ANIMATE),
    // Graphic fades; then canvases fitted, layouts run and meshes rebuilt.
    Entry<UISystem>("UISystem", ANIMATE | LAYOUT),
    // Cameras, then canvases.
    Entry<RenderSystem>("RenderSystem", RENDER),
    // Snapshot transitions, queued commands, null-device mixing.
    Entry<Audio::AudioSystem>("AudioSystem", END_OF_FRAME),
};
constexpr size_t FRAME_SLOTS = static_cast<size_t>(SystemSlot::RUN_SCOPE);

// Each slot's system sits at its slot's index, so SystemOf<T> may cast what it finds at T::SLOT.
constexpr bool TableFollowsSlots()
{
    for (size_t i = 0; i < FRAME_TABLE.size(); ++i)
        if (static_cast<size_t>(FRAME_TABLE[i].slot) != i)
            return false;
    return FRAME_TABLE.size() == FRAME_SLOTS;
}
static_assert(TableFollowsSlots(), "FRAME_TABLE lists one system per SystemSlot, in slot order");

struct Runtime
{
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Clock> clock;
    std::filesystem::path assetFolder;
    std::filesystem::path dataFolder;
    // Live behaviours by the hook they override, in enable order (FixedUpdate, Update, LateUpdate);
    // holes are null until the end of the frame.
    std::vector<Behaviour*> loops[3];
    size_t holes = 0;
    std::vector<Behaviour*> live; // every live behaviour, for the pause and quit notices
    std::vector<Ref<Behaviour>> pendingStart;
    std::vector<Ref<Behaviour>> startScratch;
    struct SlotMember
    {
        std::unique_ptr<EngineSystem> system;
        uint32_t phases;
    };
    // Each frame slot's systems, its engine system first; `frameSystems` holds them all in frame order,
    // `phaseSystems` those that work in each phase.
    std::array<std::vector<SlotMember>, FRAME_SLOTS> slots;
    std::array<EngineSystem*, FRAME_SLOTS> engineSystems{};
    std::vector<EngineSystem*> frameSystems;
    std::array<std::vector<EngineSystem*>, PHASE_COUNT> phaseSystems;
    std::array<int32_t, PHASE_COUNT> awakeInPhase{}; // a phase where all sleep is not walked at all
    std::vector<std::unique_ptr<EngineSystem>> runScoped;
    bool walkingSystems = false;
    InputSimulator* simulator = nullptr;
    double fixedAccumulator = 0.0;
    bool running = true;
    bool quitting = false;
    bool quitRequested = false;
    bool paused = false;
    bool cameToFront = false; // the first resume notice has gone out
    std::optional<std::string> failure;
};

Runtime* s_runtime = nullptr;

Runtime& R()
{
    if (!s_runtime)
        throw InvalidOperationError("The application is not initialised (Application::Initialise)");
    return *s_runtime;
}

constexpr size_t PhaseIndex(Phase phase)
{
    size_t index = 0;
    while ((1u << index) != phase)
        ++index;
    return index;
}

// One phase over the frame's systems, in frame order.
template <Phase phase, class Call> void ForEachSystem(Runtime& r, Call call)
{
    if (r.awakeInPhase[PhaseIndex(phase)] == 0)
        return;
    struct Walking
    {
        bool& flag;
        explicit Walking(bool& f) : flag(f) { flag = true; }
        ~Walking() { flag = false; }
    } walking(r.walkingSystems);
    for (EngineSystem* system : r.phaseSystems[PhaseIndex(phase)])
        if (!system->Sleeping())
            call(*system);
}

void CountAwake(Runtime& r)
{
    for (size_t phase = 0; phase < PHASE_COUNT; ++phase)
    {
        r.awakeInPhase[phase] = 0;
        for (const EngineSystem* system : r.phaseSystems[phase])
            r.awakeInPhase[phase] += !system->Sleeping();
    }
}

void RebuildFrameOrder(Runtime& r)
{
    r.frameSystems.clear();
    for (auto& list : r.phaseSystems)
        list.clear();
    for (auto& slot : r.slots)
        for (auto& member : slot)
        {
            r.frameSystems.push_back(member.system.get());
            for (size_t phase = 0; phase < PHASE_COUNT; ++phase)
                if (member.phases & (1u << phase))
                    r.phaseSystems[phase].push_back(member.system.get());
        }
    CountAwake(r);
}

void CreateFrameSystems(Runtime& r)
{
    for (const FrameTableEntry& entry : FRAME_TABLE)
    {
        const size_t slot = static_cast<size_t>(entry.slot);
        r.slots[slot].push_back({entry.create(), entry.phases});
        r.engineSystems[slot] = r.slots[slot].back().system.get();
    }
    RebuildFrameOrder(r);
}

// Run-scoped owners first, the last added first: what they own may still use the engine's systems.
// Then the frame's systems, the last slot first.
void DropSystems(Runtime& r)
{
    while (!r.runScoped.empty())
        r.runScoped.pop_back();
    r.frameSystems.clear();
    for (auto& list : r.phaseSystems)
        list.clear();
    r.awakeInPhase = {};
    r.engineSystems = {};
    for (size_t slot = FRAME_SLOTS; slot-- > 0;)
        while (!r.slots[slot].empty())
            r.slots[slot].pop_back();
}

enum Loop
{
    FIXED_LOOP = 0,
    UPDATE_LOOP = 1,
    LATE_LOOP = 2,
};

template <class Hook> void ForEachStarted(std::vector<Behaviour*>& list, Hook hook)
{
    size_t i = 0;
    const size_t count = list.size(); // behaviours enabled during the loop wait for their Start
    while (i < count)
    {
        try
        {
            for (; i < count; ++i)
                if (Behaviour* b = list[i])
                    hook(*b);
        }
        catch (const std::exception& e)
        {
            Behaviour* b = list[i];
            Log::Error(std::string(b ? b->GetType().Name() : "A behaviour") + " failed: " + e.what());
            ++i;
        }
    }
}

std::vector<Ref<Behaviour>> LiveBehaviours(Runtime& r)
{
    std::vector<Ref<Behaviour>> out;
    out.reserve(r.live.size());
    for (Behaviour* b : r.live)
        if (b)
            out.emplace_back(b);
    return out;
}

void SendPauseNotice(Runtime& r, bool paused)
{
    r.paused = paused;
    r.cameToFront = true;
    for (const Ref<Behaviour>& ref : LiveBehaviours(r))
        if (Behaviour* b = ref.Get(); b && b->IsActiveAndEnabled())
            b->Internal_OnApplicationPause(paused);
}

// A started, live behaviour joins the lists of the hooks its type overrides.
void JoinLoops(Runtime& r, Behaviour& behaviour)
{
    if (behaviour.m_inLoops)
        return;
    behaviour.m_inLoops = true;
    const uint32_t mask = behaviour.GetType().HookMaskFor(typeid(behaviour));
    const uint32_t bits[3] = {TypeInfo::HOOK_FIXED_UPDATE, TypeInfo::HOOK_UPDATE, TypeInfo::HOOK_LATE_UPDATE};
    for (int loop = 0; loop < 3; ++loop)
        if (mask & bits[loop])
        {
            behaviour.m_loopSlots[loop] = static_cast<int32_t>(r.loops[loop].size());
            r.loops[loop].push_back(&behaviour);
        }
}

void RunStarts(Runtime& r)
{
    // Behaviours enabled by a Start start in this same pass, before any Update.
    while (!r.pendingStart.empty())
    {
        std::swap(r.startScratch, r.pendingStart);
        for (const Ref<Behaviour>& ref : r.startScratch)
        {
            Behaviour* b = ref.Get();
            if (!b || !b->IsActiveAndEnabled() || b->Internal_Started())
                continue;
            try
            {
                b->Internal_Start();
            }
            catch (const std::exception& e)
            {
                Log::Error(b->GetType().Name() + ".Start on \"" + b->GameObject().Name() +
                           "\" failed: " + e.what());
            }
            if (b->IsActiveAndEnabled())
                JoinLoops(r, *b);
        }
        r.startScratch.clear();
    }
}

void RunFixedSteps(Runtime& r)
{
    Detail::TimeState& t = Detail::Times();
    r.fixedAccumulator += t.deltaTime;
    int steps = 0;
    const float scaledDelta = t.deltaTime;
    // A small tolerance keeps 0.02 s frames from missing a step to rounding.
    while (r.fixedAccumulator + 1e-7 >= t.fixedDeltaTime && steps < MAX_FIXED_STEPS_PER_FRAME)
    {
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        ForEachStarted(r.loops[FIXED_LOOP], [](Behaviour& b) { b.Internal_FixedUpdate(); });
        ForEachSystem<FIXED_STEP>(r, [&](EngineSystem& system) { system.FixedStep(t.fixedDeltaTime); });
        Detail::RoutineScheduler::ResumeFixedUpdate();
        t.fixedTime += t.fixedDeltaTime;
        r.fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = false;
        t.deltaTime = scaledDelta;
        ++steps;
    }
    if (steps == MAX_FIXED_STEPS_PER_FRAME && r.fixedAccumulator >= t.fixedDeltaTime)
        r.fixedAccumulator = std::fmod(r.fixedAccumulator, static_cast<double>(t.fixedDeltaTime));
}

void ProcessDestroyQueue()
{
    auto& queue = Detail::DestroyQueue();
    if (queue.empty())
        return;
    const double now = Time::Time();
    // Kept between frames, so a frame's destroys allocate nothing once it has grown.
    static std::vector<Object*> due;
    due.clear();
    for (size_t i = 0; i < queue.size();)
    {
        if (queue[i].dueTime <= now)
        {
            if (Object* target = queue[i].target.Get())
                due.push_back(target);
            queue[i] = queue.back();
            queue.pop_back();
        }
        else
            ++i;
    }
    // The batch reads the list before any hook runs, so a destroy queued by a hook lands in the queue.
    Object::Internal_DestroyImmediate(due);
}

void CompactBehaviours(Runtime& r)
{
    if (r.holes == 0)
        return;
    for (int loop = 0; loop < 3; ++loop)
    {
        auto& list = r.loops[loop];
        size_t out = 0;
        for (Behaviour* b : list)
            if (b)
            {
                b->m_loopSlots[loop] = static_cast<int32_t>(out);
                list[out++] = b;
            }
        list.resize(out);
    }
    size_t out = 0;
    for (Behaviour* b : r.live)
        if (b)
        {
            b->m_liveSlot = static_cast<int32_t>(out);
            r.live[out++] = b;
        }
    r.live.resize(out);
    r.holes = 0;
}
} // namespace

void Application::Initialise(ApplicationConfig config)
{
    if (s_runtime)
        throw InvalidOperationError("The application is already initialised");
    s_runtime = new Runtime();
    Runtime& r = *s_runtime;
    r.platform = config.platform ? std::move(config.platform) : std::make_unique<NullPlatform>();
    r.clock = config.clock ? std::move(config.clock) : std::make_unique<SystemClock>();
    r.assetFolder =
        config.assetFolder.empty() ? std::filesystem::path(STUMPCUT_ASSET_DIR) : config.assetFolder;
    r.dataFolder = config.dataFolder;
    for (auto& list : r.loops)
        list.reserve(1024);
    Detail::Times() = {};
    Input::State().Reset();
    Random::InitState(config.randomSeed != 0 ? static_cast<int32_t>(config.randomSeed)
                                             : static_cast<int32_t>(r.clock->EpochMilliseconds()));
    if (r.dataFolder.empty())
        throw std::invalid_argument("Application: no data folder given");
    DataFolder::Set(r.dataFolder);
    Prefs::Load();
    CreateFrameSystems(r);
}

void Application::Shutdown()
{
    if (!s_runtime)
        return;
    Runtime& r = *s_runtime;
    if (!r.quitting)
        Prefs::Save();
    // From here on singletons must not create themselves from a teardown hook.
    r.quitting = true;
    SceneManager::Internal_Reset();
    Resources::UnloadAll();
    Detail::DestroyQueue().clear();
    Detail::RoutineScheduler::Reset();
    DropSystems(r);
    Prefs::Reset();
    Input::State().Reset();
    Detail::Times() = {};
    delete s_runtime;
    s_runtime = nullptr;
}

bool Application::IsInitialised()
{
    return s_runtime != nullptr;
}

void Application::Step()
{
    Runtime& r = R();
    if (!r.running)
        return;
    Detail::TimeState& t = Detail::Times();
    const double delta = r.clock->NextFrameDelta();
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(delta);
    t.deltaTime = static_cast<float>(delta * t.timeScale);
    t.unscaledTime += delta;
    t.time += t.deltaTime;
    Detail::RoutineScheduler::BeginFrame(t.frameCount);

    // 1. platform events -> input; lifecycle notices
    InputState& input = Input::State();
    if (r.simulator)
        r.simulator->Apply(t.frameCount);
    const PlatformEvents events = r.platform->PollEvents(input);
    input.BeginFrame();
    if (!r.cameToFront)
        SendPauseNotice(r, false);
    if (events.paused)
        NotifyPause(*events.paused);
    if (events.memoryWarning)
        NotifyMemoryWarning();
    if (input.BackPressed())
        BackPressed().Send();
    if (events.quitRequested || r.quitRequested)
    {
        NotifyQuit();
        return;
    }
    if (r.paused && r.platform->HoldsGameWhilePaused())
    {
        // In the background no game time passes: the frame takes its events and waits for the next.
        t.time -= t.deltaTime;
        t.unscaledTime -= delta;
        t.deltaTime = 0.0f;
        t.unscaledDeltaTime = 0.0f;
        input.EndFrame();
        r.platform->PaceFrame();
        return;
    }

    RunFixedSteps(r);                                                                      // 2
    RunStarts(r);                                                                          // 3
    ForEachStarted(r.loops[UPDATE_LOOP], [](Behaviour& b) { b.Internal_Update(); });       // 4
    Detail::RoutineScheduler::ResumeFrameWaiters();                                        // 5
    ForEachSystem<ANIMATE>(r, [&](EngineSystem& system) { system.Animate(t.deltaTime); }); // 6
    ForEachStarted(r.loops[LATE_LOOP], [](Behaviour& b) { b.Internal_LateUpdate(); });     // 7
    ForEachSystem<LAYOUT>(r, [&](EngineSystem& system) { system.Layout(); });              // 8
    ForEachSystem<RENDER>(r, [&](EngineSystem& system) { system.Render(); });
    // A frame the renderer left undrawn (it looked as the last) is not presented either, and one it
    // drew in part is presented in that part where the window can show just that.
    const auto* renderer =
        static_cast<const RenderSystem*>(r.engineSystems[static_cast<size_t>(RenderSystem::SLOT)]);
    if (!renderer || renderer->Sleeping() || renderer->DrewFrame())
    {
        if (const std::optional<Rect> part = renderer ? renderer->PresentedPart() : std::nullopt)
            r.platform->PresentPart(*part);
        else
            r.platform->Present();
    }
    Detail::RoutineScheduler::ResumeEndOfFrame(); // 9
    ProcessDestroyQueue();                        // 10
    SceneManager::Internal_ProcessPending();
    ForEachSystem<END_OF_FRAME>(r, [&](EngineSystem& system) { system.EndOfFrame(); });
    input.EndFrame();
    CompactBehaviours(r);
    r.platform->PaceFrame();
}

void Application::Quit()
{
    R().quitRequested = true;
}
bool Application::IsRunning()
{
    return s_runtime && s_runtime->running;
}
bool Application::IsQuitting()
{
    return s_runtime && s_runtime->quitting;
}
bool Application::IsPaused()
{
    return s_runtime && s_runtime->paused;
}
Platform& Application::GetPlatform()
{
    return *R().platform;
}
Clock& Application::GetClock()
{
    return *R().clock;
}
const std::filesystem::path& Application::AssetFolder()
{
    return R().assetFolder;
}
const std::filesystem::path& Application::DataFolder()
{
    return R().dataFolder;
}
void Application::SetInputSimulator(InputSimulator* simulator)
{
    R().simulator = simulator;
}

void Application::Fail(const std::string& reason)
{
    Runtime& r = R();
    if (!r.failure)
        r.failure = reason;
    r.running = false;
}

std::optional<std::string> Application::Failure()
{
    return s_runtime ? s_runtime->failure : std::nullopt;
}

void Application::AddSystem(SystemSlot slot, std::unique_ptr<EngineSystem> system)
{
    Runtime& r = R();
    if (!system)
        throw NullReferenceError("Application::AddSystem: no system given");
    if (slot == SystemSlot::RUN_SCOPE)
    {
        r.runScoped.push_back(std::move(system));
        return;
    }
    const size_t index = static_cast<size_t>(slot);
    if (index >= FRAME_SLOTS)
        throw std::out_of_range("Application::AddSystem: no system slot " + std::to_string(index));
    if (r.walkingSystems)
        throw InvalidOperationError(std::string("Application::AddSystem: a system cannot join slot ") +
                                    FRAME_TABLE[index].name + " while the frame runs its systems");
    r.slots[index].push_back({std::move(system), EVERY_PHASE});
    RebuildFrameOrder(r);
}

const std::vector<EngineSystem*>& Application::FrameSystems()
{
    return R().frameSystems;
}

EngineSystem* Application::FindEngineSystem(SystemSlot slot)
{
    const size_t index = static_cast<size_t>(slot);
    return s_runtime && index < FRAME_SLOTS ? s_runtime->engineSystems[index] : nullptr;
}

EngineSystem& Application::RequireEngineSystem(SystemSlot slot)
{
    if (EngineSystem* system = FindEngineSystem(slot))
        return *system;
    const size_t index = static_cast<size_t>(slot);
    const std::string name = index < FRAME_SLOTS ? FRAME_TABLE[index].name : "slot " + std::to_string(index);
    throw InvalidOperationError(name + ": no application runs (Application::Initialise); the engine's "
                                       "systems exist only while it does");
}

void Application::NotifyPause(bool paused)
{
    Runtime& r = R();
    if (r.paused == paused && r.cameToFront)
        return;
    SendPauseNotice(r, paused);
}

void Application::NotifyQuit()
{
    Runtime& r = R();
    if (r.quitting)
        return;
    if (r.cameToFront && !r.paused)
        SendPauseNotice(r, true);
    r.quitting = true;
    for (const Ref<Behaviour>& ref : LiveBehaviours(r))
        if (Behaviour* b = ref.Get(); b && b->IsActiveAndEnabled())
            b->Internal_OnApplicationQuit();
    Prefs::Save();
    r.running = false;
}

Event<>& Application::MemoryWarning()
{
    static Event<> memoryWarning;
    return memoryWarning;
}

Event<>& Application::BackPressed()
{
    static Event<> backPressed;
    return backPressed;
}

void Application::NotifyMemoryWarning()
{
    MemoryWarning().Send();
}

void Application::Internal_Register(Behaviour& behaviour)
{
    if (!s_runtime || behaviour.m_registered)
        return;
    Runtime& r = *s_runtime;
    behaviour.m_registered = true;
    behaviour.m_liveSlot = static_cast<int32_t>(r.live.size());
    r.live.push_back(&behaviour);
    // A behaviour that has not started joins the hook lists when it starts.
    if (behaviour.Internal_Started())
        JoinLoops(r, behaviour);
}

void Application::Internal_Unregister(Behaviour& behaviour)
{
    if (!s_runtime || !behaviour.m_registered)
        return;
    Runtime& r = *s_runtime;
    behaviour.m_registered = false;
    behaviour.m_inLoops = false;
    for (int loop = 0; loop < 3; ++loop)
        if (behaviour.m_loopSlots[loop] >= 0)
        {
            r.loops[loop][static_cast<size_t>(behaviour.m_loopSlots[loop])] = nullptr;
            behaviour.m_loopSlots[loop] = -1;
        }
    if (behaviour.m_liveSlot >= 0)
    {
        r.live[static_cast<size_t>(behaviour.m_liveSlot)] = nullptr;
        behaviour.m_liveSlot = -1;
    }
    ++r.holes;
}

// Rare (a system wakes once a run), so the counts are simply made again.
void Application::Internal_SystemSleepChanged()
{
    if (s_runtime)
        CountAwake(*s_runtime);
}

void EngineSystem::SetSleeping(bool sleeping)
{
    if (m_sleeping == sleeping)
        return;
    m_sleeping = sleeping;
    Application::Internal_SystemSleepChanged();
}

void Application::Internal_QueueStart(Behaviour& behaviour)
{
    if (s_runtime)
        s_runtime->pendingStart.emplace_back(&behaviour);
}
} // namespace Engine

namespace Engine::Time
{
float DeltaTime()
{
    return Detail::Times().deltaTime;
}
float UnscaledDeltaTime()
{
    return Detail::Times().unscaledDeltaTime;
}
float TimeScale()
{
    return Detail::Times().timeScale;
}
void SetTimeScale(float scale)
{
    if (!(scale >= 0.0f))
        throw std::invalid_argument("Time scale must be zero or positive");
    Detail::Times().timeScale = scale;
}
double Time()
{
    return Detail::Times().time;
}
double UnscaledTime()
{
    return Detail::Times().unscaledTime;
}
double RealtimeSinceStartup()
{
    return Application::IsInitialised() ? Application::GetClock().RealtimeSeconds() : 0.0;
}
double TimeSinceLevelLoad()
{
    return Detail::Times().time - Detail::Times().levelLoadTime;
}
float FixedDeltaTime()
{
    return Detail::Times().fixedDeltaTime;
}
void SetFixedDeltaTime(float seconds)
{
    if (!(seconds > 0.0f))
        throw std::invalid_argument("The fixed step must be positive");
    Detail::Times().fixedDeltaTime = seconds;
}
double FixedTime()
{
    return Detail::Times().fixedTime;
}
bool InFixedTimeStep()
{
    return Detail::Times().inFixedStep;
}
int32_t FrameCount()
{
    return Detail::Times().frameCount;
}
} // namespace Engine::Time
