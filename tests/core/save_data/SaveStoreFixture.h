#pragma once
#include "core/save_data/BucketGameplay.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "core/save_data/SaveDataManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SaveStoreTesting
{
// The game's buckets, as the boot scene's supplier adds them.
class GameBuckets : public PXCore::SaveData::SaveDataManager::IDelegate
{
public:
    void
    CreateProjectBuckets(std::vector<std::unique_ptr<PXCore::SaveData::BucketBase>>& bucketsToAdd) override
    {
        bucketsToAdd.push_back(std::make_unique<BucketGameplaySubmodule>());
        bucketsToAdd.push_back(std::make_unique<BucketGameplay>());
    }
};

// A running engine with a temporary data folder, the store made as at start-up, and the console's
// lines collected (the console itself is silenced).
class SaveStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Log::SetConsoleEnabled(false);
        m_listener = Engine::Log::AddListener(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                m_lines.push_back({type, message});
            });
        MakeStore();
    }

    void TearDown() override
    {
        m_store.reset();
        Engine::Log::RemoveListener(m_listener);
        Engine::Log::SetConsoleEnabled(true);
    }

    void MakeStore()
    {
        m_store = std::make_unique<PXCore::SaveData::SaveDataManager>();
        m_store->Initialise(&m_delegate);
    }

    // A second app run on the same data folder: whatever reached disk is all there is.
    void Relaunch()
    {
        m_store.reset();
        m_world.Restart();
        MakeStore();
    }

    // Save, then a second app run.
    void SaveAndRelaunch()
    {
        m_store->Save();
        Relaunch();
    }

    // The process dies: nothing in memory reaches disk.
    void DieAndRelaunch()
    {
        Engine::Prefs::Reset();
        Relaunch();
    }

    int ErrorsContaining(const std::string& text) const
    {
        int count = 0;
        for (const auto& [type, message] : m_lines)
            if (type == Engine::LogType::Error && message.find(text) != std::string::npos)
                ++count;
        return count;
    }

    PXCore::SaveData::SaveDataManager& Store() { return *m_store; }

    Engine::Testing::World m_world;
    GameBuckets m_delegate;
    std::unique_ptr<PXCore::SaveData::SaveDataManager> m_store;
    std::vector<std::pair<Engine::LogType, std::string>> m_lines;
    int m_listener = 0;
};
} // namespace SaveStoreTesting
