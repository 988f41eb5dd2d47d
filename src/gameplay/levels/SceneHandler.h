#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Types.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/levels/MultiSceneListData.h"
#include "gameplay/levels/SceneReference.h"
#include "gameplay/levels/SimpleSceneListData.h"
#include "gameplay/levels/StageDifficultyData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class AsyncOperation;
class Scene;
} // namespace Engine

namespace PXGameplay
{
class SceneRoot;

// Builds a stage (one playable level) from small scenes loaded additively one after another and chained
// in space by their SceneRoots: a start scene, the list scenes the load type picks for the stage (with an
// in-between scene between two of them) and a final scene. It remembers per stage the scene names it
// loaded, the roots that registered and a size count, so that the stage can be unloaded again.
//
// Every list, table or stage error (a stage past a list with no loop window, an empty list or table, a
// difficulty value with no pool, a stage that was never loaded) throws before anything is loaded:
// std::out_of_range for an index or key, Engine::InvalidOperationError for an empty list,
// Engine::NullReferenceError for a list the load type needs and the designer did not set.
class SceneHandler : public PXCore::Utils::MonoSingleton<SceneHandler>
{
    ENGINE_TYPE(PXGameplay::SceneHandler, PXCore::Utils::MonoSingleton<PXGameplay::SceneHandler>)

public:
    enum LoadType : int32_t
    {
        SIMPLE_SCENE = 0,
        MULTI_SCENE = 1,
        MULTI_SCENE_DIFFICULTY_SCALE = 2,
        MULTI_SCENE_DIFFICULTY_AUTOSCALE = 3,
    };

    using Callback = std::function<void()>;

    // Lowers the loop window to the length of the list the load type counts.
    void Init() override;

    // Generates stage `stageIndex`. `stageLoaded` runs one frame after the loads were asked for (and
    // not before every one of them has finished).
    void LoadStage(int32_t stageIndex, Callback stageLoaded = {}, bool resetPosition = false);
    // Loads one scene as stage `scenarioIndex`; `keepSamePos` places it where the last stage began.
    void LoadSceneByName(int32_t scenarioIndex, const std::string& sceneName, Callback sceneLoaded = {},
                         bool resetPosition = false, bool keepSamePos = false);
    // SIMPLE_SCENE only: the scene of the list entry with that client id, as LoadSceneByName. Another
    // load type or an unknown id drops the request with a warning and calls nothing.
    void LoadStageByClientID(int32_t scenarioIndex, const std::string& clientID, Callback sceneLoaded = {},
                             bool resetPosition = false, bool keepSamePos = false);
    // Destroys the stage's roots and unloads every scene recorded for it (roots or not); the
    // bookkeeping goes at once, `callback` runs one frame later. std::out_of_range for a stage that is
    // not loaded.
    void UnloadStage(int32_t index, Callback callback = {});
    void UnloadAll(Callback callback = {});

    // The client id of the list entry used for the stage: SIMPLE_SCENE from the simple list,
    // MULTI_SCENE from the override list; none for the other types.
    std::optional<std::string> GetStageClientId(int32_t stageIndex) const;
    // std::out_of_range when no root registered for the stage.
    const std::vector<Engine::Ref<SceneRoot>>& GetAllRootsForStage(int32_t stageIndex) const;
    // The list scenes counted for the stage; std::out_of_range when it was never generated.
    int32_t GetScenarioSize(int32_t index) const;
    int32_t GetLevelSize(int32_t scenarioIndex) const { return 1; }
    int32_t GetTotalDifficulty(int32_t scenarioIndex) const { return 0; }
    // The scene names loaded for the stage, in load order; std::out_of_range when it is not loaded.
    const std::vector<std::string>& GetLoadedSceneNames(int32_t stageIndex) const;
    const std::map<int32_t, std::vector<std::string>>& LoadedSceneNames() const { return m_loadedSceneNames; }
    const std::map<int32_t, std::vector<Engine::Ref<SceneRoot>>>& LoadedSceneRoots() const
    {
        return m_loadedSceneRoots;
    }
    const std::vector<int32_t>& DifficultyArray() const { return m_difficultyArray; }
    int32_t CurrentLoadingStage() const { return m_currentLoadingStage; }

    // Called by each root when it is created: turns it to the exit direction of the last root (when
    // the handler uses orientation), moves its start point onto the next position and registers it. A
    // root whose scene belongs to a stage unloaded while it was still loading is left where it is.
    void PlaceRoot(SceneRoot& root);
    // Takes the root's exit as the next root's start and records it under the stage being loaded.
    void RegisterRoot(SceneRoot& newSceneRoot);

    Engine::Vec3 OrientationForNextRoot() const { return m_nextRootForward; }
    Engine::Vec3 PositionForNextRoot() const { return m_nextRootPosition; }
    Engine::Vec3 LastStageStartlPosition() const { return m_lastStageStartPosition; }
    bool IsUsingOrientation() const { return m_useOrientation; }
    LoadType LoadingType() const { return m_loader; }
    int32_t LoopedLevelBuffer() const { return m_loopedLevelbuffer; }

    // For handlers set up in code (tests, tools); call before loading.
    struct Settings
    {
        LoadType loader = SIMPLE_SCENE;
        Engine::Vec3 sceneStartOffset{0.0f};
        int32_t randomSeedFudge = 0;
        int32_t loopedLevelbuffer = 1;
        bool useOrientation = false;
        SceneReference startScene, inbetweenScene, finalScene;
        Engine::Ref<SimpleSceneListData> simple;
        Engine::Ref<MultiSceneListData> multiOverrideList;
        Engine::Ref<MultiSceneListData> multiDifficultyList;
        Engine::Ref<StageDifficultyData> difficultyData;
    };
    // Takes the settings and runs the Init rule on the loop window again.
    void Configure(const Settings& settings);

protected:
    void OnDestroy() override;

private:
    // One scene asked for, in request order; `scene` is known once it has loaded.
    struct SceneLoad
    {
        int32_t stage = 0;
        std::string name;
        std::shared_ptr<Engine::AsyncOperation> operation;
        Engine::Scene* scene = nullptr;
        bool unloadWhenLoaded = false; // its stage was unloaded before it finished loading
    };
    // What LoadStage will load, worked out (and checked) before anything changes.
    struct StagePlan
    {
        std::vector<std::string> names;
        int32_t size = 0;
        std::optional<std::vector<int32_t>> difficultyArray;
    };

    // The next stage begins at the origin (reset) or where the last one ended.
    void MarkStageStart(bool resetPosition);
    StagePlan PlanStage(int32_t stageIndex);
    void PlanMulti(int32_t stageIndex, StagePlan& plan) const;
    void PlanDifficultyScale(int32_t stageIndex, StagePlan& plan);
    void PlanAutoScale(int32_t stageIndex, StagePlan& plan);
    void AddScene(StagePlan& plan, const SceneReference& scene) const;
    std::vector<std::shared_ptr<Engine::AsyncOperation>> RequestLoads(int32_t stage,
                                                                      const std::vector<std::string>& names);
    void UnloadStageNow(int32_t index);
    SceneLoad* PendingLoadNamed(const std::string& name);
    void HandleSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    void HandleSceneUnloaded(Engine::Scene& scene);
    void Subscribe();
    Engine::Routine CallAfterAFrame(Callback callback);
    Engine::Routine CallWhenLoaded(std::vector<std::shared_ptr<Engine::AsyncOperation>> loads,
                                   Callback callback);

    LoadType m_loader = SIMPLE_SCENE;                      // designer-set
    Engine::Vec3 m_sceneStartOffset{0.0f};                 // designer-set
    int32_t m_randomSeedFudge = 0;                         // designer-set
    int32_t m_loopedLevelbuffer = 1;                       // designer-set; 1 ... 99999
    bool m_useOrientation = false;                         // designer-set
    SceneReference m_startScene;                           // designer-set
    SceneReference m_inbetweenScene;                       // designer-set
    SceneReference m_finalScene;                           // designer-set
    Engine::Ref<SimpleSceneListData> m_simple;             // designer-set
    Engine::Ref<MultiSceneListData> m_multiOverrideList;   // designer-set
    Engine::Ref<MultiSceneListData> m_multiDifficultyList; // designer-set
    Engine::Ref<StageDifficultyData> m_difficultyData;     // designer-set

    Engine::Vec3 m_nextRootForward{0.0f, 0.0f, 1.0f};
    Engine::Vec3 m_nextRootPosition{0.0f};
    Engine::Vec3 m_lastStageStartPosition{0.0f};
    std::map<int32_t, std::vector<std::string>> m_loadedSceneNames;
    std::map<int32_t, std::vector<Engine::Ref<SceneRoot>>> m_loadedSceneRoots;
    std::map<int32_t, int32_t> m_stageSizes;
    std::vector<int32_t> m_difficultyArray;
    int32_t m_currentLoadingStage = 0;
    std::vector<SceneLoad> m_sceneLoads;
    bool m_subscribed = false;
    // The stage choices' own stream, seeded per stage, so that they neither move nor follow the shared one.
    Engine::RandomGenerator m_random;

    ENGINE_FIELDS(m_loader, m_sceneStartOffset, m_randomSeedFudge, m_loopedLevelbuffer, m_useOrientation,
                  m_startScene, m_inbetweenScene, m_finalScene, m_simple, m_multiOverrideList,
                  m_multiDifficultyList, m_difficultyData)
    ENGINE_FIELD_RANGES((m_loopedLevelbuffer, 1, 99999))
};
} // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::SceneHandler::LoadType, "SIMPLE_SCENE", "MULTI_SCENE",
                  "MULTI_SCENE_DIFFICULTY_SCALE", "MULTI_SCENE_DIFFICULTY_AUTOSCALE")
