#pragma once
// A throw-away asset folder of small stage scenes (each one root with its start and end points) and list
// assets written from code, with the engine running on it.
#include "engine/assets/AssetTestKit.h"

#include "engine/assets/Resources.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/testing/World.h"
#include "framework/FrameworkTypes.h"
#include "gameplay/levels/MultiSceneListData.h"
#include "gameplay/levels/SimpleSceneListData.h"
#include "gameplay/levels/StageDifficultyData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace LevelsKit
{
// One stage scene: a root named after the scene with a SceneRoot, or (withRoot false) a bare object.
struct StageScene
{
    std::string name;
    Engine::Vec3 start{0.0f};
    Engine::Vec3 end{0.0f, 0.0f, 1.0f};
    Engine::Vec3 endForward{0.0f, 0.0f, 1.0f};
    bool withRoot = true;
};

inline nlohmann::json Vec(Engine::Vec3 v)
{
    return nlohmann::json::array({v.x, v.y, v.z});
}

// Scenes whose lengths differ, so that a chain built from the wrong point shows. Pool scenes P<d><i>
// are pools of difficulty d.
inline std::vector<StageScene> StandardScenes()
{
    return {
        {"Start", {0, 0, -1}, {0, 0, 1}},
        {"A", {0, 0, -2}, {0, 0, 2}},
        {"B", {1, 0, -3}, {1, 0, 3}},
        {"C", {0, 0, -1}, {0, 0, 4}},
        {"Between", {0, 0, -0.5f}, {0, 0, 0.5f}},
        {"Final", {0, 0, -1}, {0, 0, 1}},
        {"Turn", {0, 0, -1}, {1, 0, 0}, {1, 0, 0}},
        {"Bare", {}, {}, {}, false},
        {"P0a"},
        {"P0b"},
        {"P0c"},
        {"P1a"},
        {"P1b"},
        {"P2a"},
    };
}

class LevelsTest : public ::testing::Test
{
protected:
    LevelsTest()
    {
        PXCore::RegisterFrameworkTypes();
        nlohmann::json names = nlohmann::json::array();
        for (const StageScene& scene : StandardScenes())
        {
            WriteScene(scene);
            names.push_back(scene.name);
        }
        names.push_back("Handler");
        assets.Write("Scenes/scenes.json", nlohmann::json{{"scenes", names}}.dump());
    }

    void WriteScene(const StageScene& scene)
    {
        nlohmann::json root = {{"name", scene.name}};
        if (scene.withRoot)
            root["components"] = nlohmann::json::array({{{"type", "PXGameplay::SceneRoot"},
                                                         {"m_startPosition", Vec(scene.start)},
                                                         {"m_endPosition", Vec(scene.end)},
                                                         {"m_endPointForward", Vec(scene.endForward)}}});
        assets.Write("Scenes/" + scene.name + ".scene.json",
                     nlohmann::json{{"name", scene.name}, {"objects", nlohmann::json::array({root})}}.dump());
    }

    // Writes the asset file Resources/Levels/<name>.asset.json and loads it.
    template <class T> Engine::Ref<T> Asset(const std::string& name, nlohmann::json fields)
    {
        // Loaded assets are cached by path, so a second file of the same name would never be read.
        EXPECT_TRUE(m_assetNames.insert(name).second) << "the asset name " << name << " is used twice";
        fields["type"] = T::StaticType().Name();
        assets.Resource("Levels/" + name + ".asset.json", fields.dump());
        Engine::Ref<T> loaded = Engine::Resources::Load<T>("Levels/" + name);
        EXPECT_TRUE(loaded) << name;
        return loaded;
    }

    static nlohmann::json Refs(const std::vector<std::string>& scenes)
    {
        nlohmann::json out = nlohmann::json::array();
        for (const std::string& scene : scenes)
            out.push_back({{"m_name", scene}});
        return out;
    }

    // A simple list of (clientId, scene) entries.
    Engine::Ref<PXGameplay::SimpleSceneListData>
    Simple(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        nlohmann::json levels = nlohmann::json::array();
        for (const auto& [id, scene] : entries)
            levels.push_back({{"clientId", id}, {"scene", {{"m_name", scene}}}});
        return Asset<PXGameplay::SimpleSceneListData>(name, {{"levels", levels}});
    }

    // A multi-scene list, entry i with client id "<name>_<i>".
    Engine::Ref<PXGameplay::MultiSceneListData> Multi(const std::string& name,
                                                      const std::vector<std::vector<std::string>>& entries)
    {
        nlohmann::json levels = nlohmann::json::array();
        for (size_t i = 0; i < entries.size(); ++i)
            levels.push_back({{"clientId", name + "_" + std::to_string(i)}, {"scenes", Refs(entries[i])}});
        return Asset<PXGameplay::MultiSceneListData>(name, {{"levels", levels}});
    }

    Engine::Ref<PXGameplay::StageDifficultyData> Table(const std::string& name,
                                                       const std::vector<std::vector<int>>& rows)
    {
        nlohmann::json levels = nlohmann::json::array();
        for (const auto& row : rows)
            levels.push_back({{"difficulties", row}});
        return Asset<PXGameplay::StageDifficultyData>(name, {{"levels", levels}});
    }

    std::set<std::string> m_assetNames;
    AssetTestKit::AssetFolder assets;
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}, assets.Path()};
};
} // namespace LevelsKit
