#include "game/ProjectDebugPage.h"
#include "audio/SaveStoreKit.h"
#include "debug_menu/DebugMenuCreatorTool.h"
#include "debug_menu/PellixDebugMenu.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/World.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

TEST(ProjectDebugPage, ClearPlayerPrefsClearsTheSaveStoreToo)
{
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::Log::SetConsoleEnabled(false);
    Engine::Testing::World world;
    auto store = SaveStoreKit::Publish();
    store->SetInt("stats_boot_count", {}, 7);
    Engine::Prefs::SetInt("loose_entry", 3);
    store->Save();

    PXDebug::PellixDebugMenu& menu = PXDebug::DebugMenuCreatorTool::CreateDebugMenu();
    world.Step(3);
    ProjectDebugPage& page = menu.AddPage<ProjectDebugPage>(ProjectDebugPage::PRODUCT_NAME);
    page.ClearPlayerPrefs();
    // The game plays on: a change to the bucket makes the next save write all the bucket holds.
    store->SetInt("stats_session_count", {}, 1);
    store->Save();

    store.reset();
    world.Restart();
    store = SaveStoreKit::Publish();
    EXPECT_EQ(store->GetInt("stats_boot_count"), 0);
    EXPECT_EQ(store->GetInt("stats_session_count"), 1);
    EXPECT_FALSE(Engine::Prefs::HasKey("loose_entry"));
    Engine::Log::SetConsoleEnabled(true);
}
