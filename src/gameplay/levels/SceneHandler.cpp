/*
 * Plans a stage as a list of scene names, asks the engine to load them additively and lays their
 * roots end to end as they appear. LoadStage finishes the whole plan before it touches positions
 * or bookkeeping. RequestLoads then records each request, and PlaceRoot and the scene events match
 * arriving scenes to those requests by name. One shared cursor (next position, next direction,
 * stage being loaded) ties each root to the one before it. Init must run before loading, because
 * it hooks up the scene events that the unloading relies on.
 */
#include "gameplay/levels/SceneHandler.h"

#include "core/debugging/Debugger.h"
#include "engine/assets/AssetError.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "gameplay/levels/SceneListLooping.h"
#include "gameplay/levels/SceneRoot.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace PXGameplay
{
namespace
{
std::string StageName(int32_t stage)
{
    return "stage " + std::to_string(stage);
}

// The field name serves only the message, so a list left unset stops the plan with an error that
// says which field and which stage, instead of a null dereference later on.
template <class T> const T& Required(const Engine::Ref<T>& list, const char* field, int32_t stage)
{
    if (!list)
        throw Engine::NullReferenceError("SceneHandler: " + std::string(field) + " is not set; " +
                                         StageName(stage) + " cannot be generated");
    return *list;
}

// The stage index and the designer's fudge as one seed; wraps instead of overflowing.
int32_t StageSeed(int32_t stageIndex, int32_t fudge)
{
    // Signed overflow is undefined, so the sum is made unsigned: 2147483647 plus 1 becomes
    // -2147483648, which is still a usable seed.
    return static_cast<int32_t>(static_cast<uint32_t>(stageIndex) + static_cast<uint32_t>(fudge));
}

// The difficulty value is itself the index into the pools. The result is never empty, which lets
// callers draw an index from 0 up to its size without a check of their own.
const std::vector<SceneReference>& Pool(const MultiSceneListData& pools, int32_t difficulty, int32_t stage)
{
    const std::string label = "MultiSceneListData " + ListLabel(pools);
    if (pools.levels.empty())
        throw Engine::InvalidOperationError(label + " has no pools; " + StageName(stage) +
                                            " cannot be generated");
    // The negative test comes first, since the cast would turn -1 into a huge index and the
    // message would lose its meaning.
    if (difficulty < 0 || static_cast<size_t>(difficulty) >= pools.levels.size())
        throw std::out_of_range(label + ": " + StageName(stage) + " asks for difficulty " +
                                std::to_string(difficulty) + ", which has no pool (the list has " +
                                std::to_string(pools.levels.size()) + ")");
    const std::vector<SceneReference>& scenes = pools.levels[static_cast<size_t>(difficulty)].scenes;
    if (scenes.empty())
        throw Engine::InvalidOperationError(label + ": the pool of difficulty " + std::to_string(difficulty) +
                                            " has no scenes; " + StageName(stage) + " cannot be generated");
    return scenes;
}
} // namespace

void SceneHandler::Init()
{
    const bool simple = m_loader == SIMPLE_SCENE;
    // SIMPLE_SCENE counts the simple list; the other three types count the override list. With
    // that list unset the window stays as it is, and the error comes when a stage is planned.
    if (simple ? static_cast<bool>(m_simple) : static_cast<bool>(m_multiOverrideList))
    {
        const size_t count = simple ? m_simple->levels.size() : m_multiOverrideList->levels.size();
        // The window only ever shrinks: 10 over a list of 5 becomes 5, while 3 stays 3. Both sides
        // are 64-bit signed, so the comparison mixes no signs.
        m_loopedLevelbuffer =
            static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(count), m_loopedLevelbuffer));
    }
    Subscribe();
}

void SceneHandler::Configure(const Settings& settings)
{
    m_loader = settings.loader;
    m_sceneStartOffset = settings.sceneStartOffset;
    m_randomSeedFudge = settings.randomSeedFudge;
    m_loopedLevelbuffer = settings.loopedLevelbuffer;
    m_useOrientation = settings.useOrientation;
    m_startScene = settings.startScene;
    m_inbetweenScene = settings.inbetweenScene;
    m_finalScene = settings.finalScene;
    m_simple = settings.simple;
    m_multiOverrideList = settings.multiOverrideList;
    m_multiDifficultyList = settings.multiDifficultyList;
    m_difficultyData = settings.difficultyData;
    // Init may already have run for this object. The window was just set afresh, so it is lowered
    // against the new list, and Subscribe ignores the second call.
    Init();
}

void SceneHandler::Subscribe()
{
    if (m_subscribed)
        return;
    Engine::SceneManager::sceneLoaded.Add({this, &SceneHandler::HandleSceneLoaded});
    Engine::SceneManager::sceneUnloaded.Add({this, &SceneHandler::HandleSceneUnloaded});
    m_subscribed = true;
}

void SceneHandler::OnDestroy()
{
    if (m_subscribed)
    {
        // The events are static and outlive this object, so a handler left in them would be called
        // on a destroyed SceneHandler.
        Engine::SceneManager::sceneLoaded.Remove({this, &SceneHandler::HandleSceneLoaded});
        Engine::SceneManager::sceneUnloaded.Remove({this, &SceneHandler::HandleSceneUnloaded});
        m_subscribed = false;
    }
    MonoSingleton::OnDestroy();
}

// ---- Generation ----

void SceneHandler::AddScene(StagePlan& plan, const SceneReference& scene) const
{
    // The start, in-between and final scenes may be left unset; such a reference adds nothing to
    // the plan.
    if (!scene.Exists())
        return;
    // Checked while planning, so one unlisted scene stops the stage before the first load is
    // requested. The message reads m_currentLoadingStage, which LoadStage must therefore set
    // before it plans.
    if (!Engine::SceneManager::CanLoad(scene.GetName()))
        throw Engine::AssetError("SceneHandler: " + StageName(m_currentLoadingStage) + " needs scene \"" +
                                 scene.GetName() + "\", which Scenes/scenes.json does not list");
    plan.names.push_back(scene.GetName());
}

SceneHandler::StagePlan SceneHandler::PlanStage(int32_t stageIndex)
{
    if (stageIndex < 0)
        throw std::out_of_range("SceneHandler: " + StageName(stageIndex) + " is negative");
    StagePlan plan;
    AddScene(plan, m_startScene);
    switch (m_loader)
    {
    case SIMPLE_SCENE:
        AddScene(plan, Required(m_simple, "m_simple", stageIndex).GetScene(stageIndex, m_loopedLevelbuffer));
        break;
    case MULTI_SCENE:
        PlanMulti(stageIndex, plan);
        break;
    case MULTI_SCENE_DIFFICULTY_SCALE:
    case MULTI_SCENE_DIFFICULTY_AUTOSCALE:
    {
        const MultiSceneListData& overrides =
            Required(m_multiOverrideList, "m_multiOverrideList", stageIndex);
        // Hand-made entries come first: with 3 of them, stages 0 to 2 use the list and stage 3 is
        // the first one generated. The loop window plays no part in this choice.
        if (static_cast<size_t>(stageIndex) < overrides.levels.size())
            PlanMulti(stageIndex, plan);
        else if (m_loader == MULTI_SCENE_DIFFICULTY_SCALE)
            PlanDifficultyScale(stageIndex, plan);
        else
            PlanAutoScale(stageIndex, plan);
        break;
    }
    default:
        break;
    }
    AddScene(plan, m_finalScene);
    return plan;
}

void SceneHandler::PlanMulti(int32_t stageIndex, StagePlan& plan) const
{
    const std::vector<SceneReference>& scenes =
        Required(m_multiOverrideList, "m_multiOverrideList", stageIndex)
            .GetScenes(stageIndex, m_loopedLevelbuffer);
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        // Scenes a, b, c with an in-between scene x give a, x, b, x, c: five names but a size of
        // 3, as only the list scenes are counted.
        if (i > 0)
            AddScene(plan, m_inbetweenScene);
        AddScene(plan, scenes[i]);
        ++plan.size;
    }
}

void SceneHandler::PlanDifficultyScale(int32_t stageIndex, StagePlan& plan)
{
    const StageDifficultyData& table = Required(m_difficultyData, "m_difficultyData", stageIndex);
    const MultiSceneListData& pools = Required(m_multiDifficultyList, "m_multiDifficultyList", stageIndex);
    if (table.levels.empty())
        throw Engine::InvalidOperationError("StageDifficultyData " + ListLabel(table) + " has no rows; " +
                                            StageName(stageIndex) + " cannot be generated");
    // Seeding per stage makes the picks repeatable: the same stage, fudge and lists give the same
    // scenes, whatever was generated before. There is one draw per difficulty, in row order, so an
    // extra draw would shift the later picks.
    m_random.InitState(StageSeed(stageIndex, m_randomSeedFudge));
    // Stages past the table reuse its last row: with 5 rows, stage 9 reads row 4. The index is the
    // stage's own number, so with 3 override entries the first generated stage reads row 3, not
    // row 0. An empty table was refused above because size() - 1 would wrap.
    const size_t row = std::min(static_cast<size_t>(stageIndex), table.levels.size() - 1);
    for (int32_t difficulty : table.levels[row].difficulties)
    {
        const std::vector<SceneReference>& scenes = Pool(pools, difficulty, stageIndex);
        AddScene(plan, scenes[static_cast<size_t>(m_random.Range(0, static_cast<int32_t>(scenes.size())))]);
    }
}

void SceneHandler::PlanAutoScale(int32_t stageIndex, StagePlan& plan)
{
    // The sequence is one value, always 0 after the max; it is still drawn and shuffled as designed, so
    // a longer sequence only needs a longer array here.
    std::vector<int32_t> sequence{std::max(m_random.Range(-2, 1), 0)};
    // With one value the loop body never runs. For a longer sequence it swaps each position, from
    // the back, with one at or before it.
    for (size_t i = sequence.size() - 1; i >= 1; --i)
        std::swap(sequence[i], sequence[static_cast<size_t>(m_random.Range(0, static_cast<int32_t>(i) + 1))]);

    // Seeding comes after the draw above, so that draw cannot affect which scenes are picked.
    m_random.InitState(StageSeed(stageIndex, m_randomSeedFudge));
    const MultiSceneListData& pools = Required(m_multiDifficultyList, "m_multiDifficultyList", stageIndex);
    for (size_t k = 0; k < sequence.size(); ++k)
    {
        // The pool with the largest index not above the value.
        int32_t pool = std::min(sequence[k], static_cast<int32_t>(pools.levels.size()) - 1);
        // An empty pool list makes the index -1; Pool tests for the empty list first and so
        // reports that rather than a bad difficulty.
        const std::vector<SceneReference>& scenes = Pool(pools, pool, stageIndex);
        // The last scene of a pool is never picked; a pool of one scene gives that scene.
        const int32_t last = std::max(static_cast<int32_t>(scenes.size()) - 1, 1);
        const SceneReference& picked = scenes[static_cast<size_t>(m_random.Range(0, last))];
        if (k > 0)
            AddScene(plan, m_inbetweenScene);
        AddScene(plan, picked);
        ++plan.size;
    }
    plan.difficultyArray = std::move(sequence);
}

std::vector<std::shared_ptr<Engine::AsyncOperation>>
SceneHandler::RequestLoads(int32_t stage, const std::vector<std::string>& names)
{
    // The entry is created even when there are no names, so a stage with an empty plan still
    // counts as loaded and can be unloaded. Loading the same stage again appends to it.
    std::vector<std::string>& recorded = m_loadedSceneNames[stage];
    std::vector<std::shared_ptr<Engine::AsyncOperation>> operations;
    for (const std::string& name : names)
    {
        recorded.push_back(name);
        operations.push_back(Engine::SceneManager::LoadSceneAsync(name, Engine::LoadSceneMode::Additive));
        m_sceneLoads.push_back({stage, name, operations.back(), nullptr, false});
    }
    return operations;
}

void SceneHandler::MarkStageStart(bool resetPosition)
{
    // Without a reset the position is left where the last registered root ended, and the new stage
    // continues from there.
    if (resetPosition)
        m_nextRootPosition = Engine::Vec3(0.0f);
    m_lastStageStartPosition = m_nextRootPosition;
}

void SceneHandler::LoadStage(int32_t stageIndex, Callback stageLoaded, bool resetPosition)
{
    const int32_t previousStage = m_currentLoadingStage;
    // Set early for AddScene's messages and put back if planning throws, so a refused stage does
    // not collect roots that appear later.
    m_currentLoadingStage = stageIndex; // named by the plan's errors
    StagePlan plan;
    try
    {
        plan = PlanStage(stageIndex);
    }
    catch (...)
    {
        m_currentLoadingStage = previousStage;
        throw;
    }

    m_stageSizes[stageIndex] = plan.size;
    // Only PlanAutoScale fills this; after a stage of another kind the array still holds the last
    // autoscaled one.
    if (plan.difficultyArray)
        m_difficultyArray = std::move(*plan.difficultyArray);
    // The start is noted before the offset is added. With the last exit at z 10 and an offset of z
    // 2, the stage start is 10 and its first root begins at 12.
    MarkStageStart(resetPosition);
    m_nextRootPosition += m_sceneStartOffset;

    StartCoroutine(CallWhenLoaded(RequestLoads(stageIndex, plan.names), std::move(stageLoaded)));
}

void SceneHandler::LoadSceneByName(int32_t scenarioIndex, const std::string& sceneName, Callback sceneLoaded,
                                   bool resetPosition, bool keepSamePos)
{
    if (!Engine::SceneManager::CanLoad(sceneName))
        throw Engine::AssetError("SceneHandler: scene \"" + sceneName + "\" for " + StageName(scenarioIndex) +
                                 " is not listed in Scenes/scenes.json");
    m_currentLoadingStage = scenarioIndex;
    // Keeping the position ignores resetPosition and leaves the recorded start alone, so repeated
    // calls land on the same spot.
    if (keepSamePos)
        m_nextRootPosition = m_lastStageStartPosition;
    else
        MarkStageStart(resetPosition);
    StartCoroutine(CallWhenLoaded(RequestLoads(scenarioIndex, {sceneName}), std::move(sceneLoaded)));
}

void SceneHandler::LoadStageByClientID(int32_t scenarioIndex, const std::string& clientID,
                                       Callback sceneLoaded, bool resetPosition, bool keepSamePos)
{
    if (m_loader != SIMPLE_SCENE)
    {
        Debugger::Warning("LoadSceneByClientID currently only works with SIMPLE_SCENE");
        return;
    }
    // Only the scene name is taken from the entry, so scenarioIndex need not match the entry's
    // place in the list; it is just the key under which the scene is recorded.
    const std::string name = Required(m_simple, "m_simple", scenarioIndex).GetSceneNameFromClientID(clientID);
    if (name.empty())
    {
        Debugger::Warning(Engine::Format::String("No stage could be found with clientID of:{0}", clientID));
        return;
    }
    LoadSceneByName(scenarioIndex, name, std::move(sceneLoaded), resetPosition, keepSamePos);
}

// ---- Roots ----

SceneHandler::SceneLoad* SceneHandler::PendingLoadNamed(const std::string& name)
{
    for (SceneLoad& load : m_sceneLoads)
    {
        // A failed load will never deliver its scene. If it still matched, it would capture the
        // arrival meant for a later request of the same name. Requests marked for unloading do
        // match, so a stage unloaded and asked for again gives up the first arrival and keeps the
        // second.
        const bool failed = load.operation->IsDone() && !load.operation->Succeeded();
        if (!load.scene && !failed && load.name == name)
            return &load;
    }
    return nullptr;
}

void SceneHandler::PlaceRoot(SceneRoot& root)
{
    // A root belongs to the stage whose request its scene answers: loads finish in request order, so
    // that is the earliest one of that name still loading. A scene this handler did not ask for falls
    // to the stage being loaded.
    const Engine::Scene* scene = root.GameObject().GetScene();
    const SceneLoad* load = scene ? PendingLoadNamed(scene->Name()) : nullptr;
    if (load && load->unloadWhenLoaded)
        return;
    const int32_t stage = load ? load->stage : m_currentLoadingStage;

    Engine::Transform& transform = root.Transform();
    if (m_useOrientation)
        transform.SetRotation(Engine::Math::LookRotation(m_nextRootForward));
    transform.SetPosition(m_nextRootPosition - root.StartPoint());

    // RegisterRoot files the root under m_currentLoadingStage, so that is switched for the call.
    // If a scene of stage 2 arrives while stage 3 is current, its root goes under 2 and the value
    // returns to 3.
    const int32_t loading = m_currentLoadingStage;
    m_currentLoadingStage = stage;
    RegisterRoot(root);
    m_currentLoadingStage = loading;
}

void SceneHandler::RegisterRoot(SceneRoot& newSceneRoot)
{
    const Engine::Vec3 forward = newSceneRoot.EndPointForward();
    // Normalizing a zero vector would divide by zero and pass NaN on to the rotation of the next
    // root.
    if (glm::length(forward) > 1e-6f)
        m_nextRootForward = glm::normalize(forward);
    else
        Debugger::Warning("SceneRoot \"" + newSceneRoot.GameObject().Name() +
                          "\": m_endPointForward is zero; the next root keeps the previous direction");
    // StartPoint and EndPoint act as offsets from the root's position. With the next position at z
    // 10, a StartPoint of -2 and an EndPoint of 5, PlaceRoot puts the root at 12, and an offset of
    // 1 makes the next position 18.
    m_nextRootPosition = newSceneRoot.Transform().Position() + newSceneRoot.EndPoint() + m_sceneStartOffset;
    m_loadedSceneRoots[m_currentLoadingStage].push_back(&newSceneRoot);
}

void SceneHandler::HandleSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode)
{
    SceneLoad* load = PendingLoadNamed(scene.Name());
    if (!load)
        return;
    if (load->unloadWhenLoaded)
    {
        Engine::SceneManager::UnloadSceneAsync(scene);
        m_sceneLoads.erase(m_sceneLoads.begin() + (load - m_sceneLoads.data()));
        return;
    }
    // From here on the request is no longer pending, so the next scene of the same name goes to
    // the next request.
    load->scene = &scene;
}

void SceneHandler::HandleSceneUnloaded(Engine::Scene& scene)
{
    // Unloaded by someone else: nothing is left to unload for that load.
    std::erase_if(m_sceneLoads, [&](const SceneLoad& load) { return load.scene == &scene; });
}

// ---- Unloading ----

void SceneHandler::UnloadStageNow(int32_t index)
{
    // A root may have been destroyed since it registered, so each reference is tested before use.
    if (const auto roots = m_loadedSceneRoots.find(index); roots != m_loadedSceneRoots.end())
    {
        for (const Engine::Ref<SceneRoot>& root : roots->second)
            if (root)
                Engine::Object::Destroy(&root->GameObject());
        m_loadedSceneRoots.erase(roots);
    }
    // Every scene asked for goes, roots or not; one still loading goes as soon as it has loaded.
    for (auto it = m_sceneLoads.begin(); it != m_sceneLoads.end();)
    {
        if (it->stage != index || it->unloadWhenLoaded)
        {
            ++it;
            continue;
        }
        // There is no scene to unload yet, so the request stays in the list, marked, and
        // HandleSceneLoaded finishes the job. A failed load is done and has no scene, so it is
        // simply dropped below.
        if (!it->scene && !it->operation->IsDone())
        {
            it->unloadWhenLoaded = true;
            ++it;
            continue;
        }
        if (it->scene)
            Engine::SceneManager::UnloadSceneAsync(*it->scene);
        it = m_sceneLoads.erase(it);
    }
    m_loadedSceneNames.erase(index);
}

void SceneHandler::UnloadStage(int32_t index, Callback callback)
{
    if (!m_loadedSceneNames.contains(index))
        throw std::out_of_range("SceneHandler: " + StageName(index) +
                                " is not loaded; it cannot be unloaded");
    UnloadStageNow(index);
    StartCoroutine(CallAfterAFrame(std::move(callback)));
}

void SceneHandler::UnloadAll(Callback callback)
{
    // The keys are copied first because UnloadStageNow erases from the map, which would break a
    // loop running over it.
    std::vector<int32_t> stages;
    for (const auto& [stage, names] : m_loadedSceneNames)
        stages.push_back(stage);
    for (int32_t stage : stages)
        UnloadStageNow(stage);
    m_loadedSceneNames.clear();
    m_loadedSceneRoots.clear();
    StartCoroutine(CallAfterAFrame(std::move(callback)));
}

Engine::Routine SceneHandler::CallAfterAFrame(Callback callback)
{
    co_await Engine::NextFrame{};
    if (callback)
        callback();
}

// Both parameters are taken by value, so the coroutine keeps the operations and the callback alive
// while it is suspended. The first wait also holds for an empty list, so the callback never runs
// inside the call that requested the loads.
Engine::Routine SceneHandler::CallWhenLoaded(std::vector<std::shared_ptr<Engine::AsyncOperation>> loads,
                                             Callback callback)
{
    co_await Engine::NextFrame{};
    // The wait asks whether each load is done, not whether it succeeded, so a failed load does not
    // hold the callback back.
    while (std::any_of(loads.begin(), loads.end(), [](const auto& load) { return !load->IsDone(); }))
        co_await Engine::NextFrame{};
    if (callback)
        callback();
}

// ---- Queries ----

std::optional<std::string> SceneHandler::GetStageClientId(int32_t stageIndex) const
{
    switch (m_loader)
    {
    case SIMPLE_SCENE:
        return Required(m_simple, "m_simple", stageIndex).GetClientId(stageIndex, m_loopedLevelbuffer);
    case MULTI_SCENE:
        return Required(m_multiOverrideList, "m_multiOverrideList", stageIndex)
            .GetClientId(stageIndex, m_loopedLevelbuffer);
    default:
        return std::nullopt;
    }
}

const std::vector<Engine::Ref<SceneRoot>>& SceneHandler::GetAllRootsForStage(int32_t stageIndex) const
{
    // The reference points into the bookkeeping and ends when the stage is unloaded; entries can
    // be null if a root was destroyed elsewhere.
    const auto it = m_loadedSceneRoots.find(stageIndex);
    if (it == m_loadedSceneRoots.end())
        throw std::out_of_range("SceneHandler: no root registered for " + StageName(stageIndex));
    return it->second;
}

int32_t SceneHandler::GetScenarioSize(int32_t index) const
{
    // Unloading does not remove the size, so a stage that is gone still answers; generating it
    // again overwrites the value.
    const auto it = m_stageSizes.find(index);
    if (it == m_stageSizes.end())
        throw std::out_of_range("SceneHandler: " + StageName(index) + " was never generated; it has no size");
    return it->second;
}

const std::vector<std::string>& SceneHandler::GetLoadedSceneNames(int32_t stageIndex) const
{
    const auto it = m_loadedSceneNames.find(stageIndex);
    if (it == m_loadedSceneNames.end())
        throw std::out_of_range("SceneHandler: " + StageName(stageIndex) +
                                " is not loaded; it has no scenes");
    return it->second;
}
} // namespace PXGameplay
